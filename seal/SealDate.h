#pragma once

#include "seal/SealDesign.h"

#include <QDate>
#include <QString>

// The date as a date seal writes it, year, month and day apart by full stops, month and day
// without a leading zero: western 2026.12.17, short 26.12.17, era R8.12.17 (the era by its
// initial), era-kanji 令和8.12.17, with the first year of an era written 元 (令和元.5.1). The era
// and its year come from ICU's Japanese calendar.
QString dateSealText(const QDate& date, DateStyle style);
