/*
 * Turns a QDate into a date seal's text. The western and short styles format the year with Qt
 * alone, while the era styles take the era and its year from ICU's Japanese calendar. writesDate
 * keeps the era styles to dates from firstEraDay() on, and dateSealText throws std::domain_error
 * for earlier ones. A failing ICU call throws std::runtime_error.
 */
#include "seal/SealDate.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <stdexcept>

namespace {

// Both sides hold UTF-16, so the buffer is copied into the QString without conversion.
QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The era and its year of `date` in ICU's Japanese calendar: pattern "GGGGG" gives the era's
// initial, "GGGG" its name, and "y" with the Japanese year numbering writes the first year 元.
QString japaneseEraYear(const QDate& date, bool kanji) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar=japanese keyword makes ICU count years by era rather than by the Gregorian
    // year.
    const icu::Locale japanese("ja_JP@calendar=japanese");
    // GMT keeps the midnight set below on the same day when it is read back. The zone is cloned
    // because createInstance adopts the one it is given.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), japanese, status));
    if (U_FAILURE(status))
        throw std::runtime_error("和暦を使えません");
    // Clearing first keeps the current time's fields out of the moment computed below.
    calendar->clear();
    // The extended year is the plain Gregorian number, whatever the era. ICU's months count from
    // 0, so December is 11.
    calendar->set(UCAL_EXTENDED_YEAR, date.year());
    calendar->set(UCAL_MONTH, date.month() - 1);
    calendar->set(UCAL_DATE, date.day());
    const UDate when = calendar->getTime(status);
    // Setting the moment back recomputes the fields in the Japanese calendar, so UCAL_YEAR reads
    // the year within the era (2026-12-17 gives 8).
    calendar->setTime(when, status);
    const int year = calendar->get(UCAL_YEAR, status);
    if (U_FAILURE(status))
        throw std::runtime_error("和暦を使えません");
    const icu::UnicodeString pattern(kanji ? u"GGGGy" : u"GGGGG");
    icu::SimpleDateFormat format(pattern, icu::UnicodeString(u"y=jpanyear"), japanese, status);
    if (U_FAILURE(status))
        throw std::runtime_error("和暦を使えません");
    // The format takes ownership of the calendar; releasing it keeps the unique_ptr from deleting
    // it a second time.
    format.adoptCalendar(calendar.release());
    icu::UnicodeString text;
    format.format(when, text);
    if (kanji)
        return fromIcu(text);
    // The initial alone; the year in digits, since only long forms write 元.
    return fromIcu(text) + QString::number(year);
}

} // namespace

QDate firstEraDay() {
    return QDate(1873, 1, 1);
}

bool writesDate(DateStyle style, const QDate& date) {
    if (!date.isValid())
        return false;
    // The era styles need the date on or after firstEraDay(); any other style takes any valid
    // date.
    return (style != DateStyle::Era && style != DateStyle::EraKanji) || date >= firstEraDay();
}

QString dateSealText(const QDate& date, DateStyle style) {
    // An invalid date skips this check and is formatted as it stands.
    if (date.isValid() && !writesDate(style, date))
        throw std::domain_error("和暦で書けない日付です");
    QString year;
    switch (style) {
    case DateStyle::Western:
        year = QString::number(date.year());
        break;
    case DateStyle::Short:
        // The last two digits of the year, zero-padded: 2005 gives "05".
        year = QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
        break;
    case DateStyle::Era:
        year = japaneseEraYear(date, false);
        break;
    case DateStyle::EraKanji:
        year = japaneseEraYear(date, true);
        break;
    }
    // Month and day are not padded: 2026-05-01 gives "2026.5.1".
    return QStringLiteral("%1.%2.%3").arg(year).arg(date.month()).arg(date.day());
}
