/*
 * Converts between the files' day-count doubles and QDateTime, and formats and parses the Czech
 * date and time texts. The two conversions mirror each other: both count from the same epoch and
 * treat the fraction as a forward time of day whatever the sign of the whole part. The text
 * functions use fixed format strings. Day and month names come from one Czech locale that is
 * shared by every call.
 */
#include "core/text/datetimeformat.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

constexpr qint64 msPerDay = 86400000;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

const QLocale &czech()
{
    // A function-local static, built on the first call and reused by all the name functions after
    // that.
    static const QLocale locale(QLocale::Czech, QLocale::Czechia);
    return locale;
}

} // namespace

QDateTime dateTimeFromDouble(double days)
{
    // QDate covers far more than this; the bound only keeps garbage out.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    const double whole = std::trunc(days);
    // The fraction's magnitude is rounded to whole milliseconds. For -1.25, whole is -1 and ms is
    // 0.25 * 86400000 = 21600000, so the result is 29.12.1899 6:00.
    qint64 ms = std::llround(std::fabs(days - whole) * msPerDay);
    qint64 dayNumber = qint64(whole);
    // A fraction that rounds up to a full day moves to the next day, away from the epoch. For
    // 2.9999999999, the rounded ms reaches 86400000, so ms becomes 0 and the day number becomes 3.
    if (ms >= msPerDay) {
        ms -= msPerDay;
        dayNumber += days < 0 ? -1 : 1;
    }
    const QDate date = epoch().addDays(dayNumber);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double dateTimeToDouble(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const qint64 days = epoch().daysTo(local.date());
    const double fraction = double(local.time().msecsSinceStartOfDay()) / msPerDay;
    // For days before the epoch the fraction is subtracted. This keeps 29.12.1899 6:00 at -1.25,
    // which is the value dateTimeFromDouble reads back.
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

QString czechShortDate(QDate date)
{
    return date.toString(u"d.M.yyyy"_s);
}

QString czechLongTime(QTime time)
{
    return time.toString(u"H:mm:ss"_s);
}

QString czechShortTime(QTime time)
{
    return time.toString(u"H:mm"_s);
}

QString czechDateTimeText(const QDateTime &dateTime)
{
    const QString date = czechShortDate(dateTime.date());
    // A time of exactly 0 ms after midnight prints the date alone, so "5.3.2024" and "5.3.2024
    // 0:00:00" both write as "5.3.2024".
    if (dateTime.time().msecsSinceStartOfDay() == 0)
        return date;
    return date + u' ' + czechLongTime(dateTime.time());
}

std::optional<QDateTime> parseCzechDateTime(const QString &text)
{
    // simplified() collapses runs of blanks, so a double space between the date and the time still
    // matches.
    const QString trimmed = text.simplified();
    // Each format has to match the whole text. Trying the longest first lets "1.2.2024 8:05" fail
    // the seconds format and then succeed with the minutes one.
    for (const char *format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yyyy"}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, QLatin1String(format));
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

QString czechDayName(int dayOfWeek)
{
    return czech().dayName(dayOfWeek, QLocale::LongFormat);
}

QString czechMonthName(int month)
{
    return czech().standaloneMonthName(month, QLocale::LongFormat);
}

QString czechMonthNameGenitive(int month)
{
    return czech().monthName(month, QLocale::LongFormat);
}

} // namespace Talirex
