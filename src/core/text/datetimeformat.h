#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Talirex {

// Date-times in files are doubles: whole days since 30 December 1899, the
// fraction the time of day, local time. Before that day the whole part
// counts back and the fraction still runs forward ( -1.25 = 29.12.1899 6:00).
QDateTime dateTimeFromDouble(double days);
double dateTimeToDouble(const QDateTime &dateTime);

// The Czech workstation formats, fixed by the suite.
QString czechShortDate(QDate date); // 12.12.2026
QString czechLongTime(QTime time); // 18:30:05
QString czechShortTime(QTime time); // 18:30
// Short date and long time; the time is left out at midnight.
QString czechDateTimeText(const QDateTime &dateTime);
// Reads the text of CzechDateTimeText back (with or without the time).
std::optional<QDateTime> parseCzechDateTime(const QString &text);

QString czechDayName(int dayOfWeek); // 1 = pondělí ... 7 = neděle
QString czechMonthName(int month); // 1 = leden (nominative)
QString czechMonthNameGenitive(int month); // 1 = ledna

} // namespace Talirex
