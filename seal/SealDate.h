#pragma once

#include "seal/SealDesign.h"

#include <QDate>
#include <QString>

// The date as a date seal writes it, year, month and day apart by full stops, month and day
// without a leading zero: western 2026.12.17, short 26.12.17, era R8.12.17 (the era by its
// initial), era-kanji 令和8.12.17, with the first year of an era written 元 (令和元.5.1). The era
// and its year come from ICU's Japanese calendar.
// Throws std::domain_error for a date the era styles cannot write.
QString dateSealText(const QDate& date, DateStyle style);

// The first day the era styles write: 1873-01-01 (明治6年1月1日), when Japan took up the Gregorian
// calendar. Before it the Japanese calendar was lunisolar, and its eras' years, months and days
// were not the Gregorian ones a date seal prints (the Gregorian 1868-10-23 was 明治元年9月8日).
QDate firstEraDay();

// Whether `style` writes `date`: any valid date in the western styles, from firstEraDay() in the
// era styles.
bool writesDate(DateStyle style, const QDate& date);
