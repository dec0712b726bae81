/*
 * Turns a count of seconds since 1904 into calendar fields and back. Reading a field goes through
 * fields(), which first brings the count into the supported years; changing one splits the count,
 * replaces that field and rebuilds the count in setFields. So a setter called on an out-of-range
 * value continues from the nearest end of the range. Both directions go through day numbers
 * counted from 1970, shifted by kEpochDays.
 */
#include "platform/Date.h"

#include "platform/Clock.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the year's end.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the truncating division round down for negative years: -1 gives era
    // -1, not 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, with the same March-based year: mp 0 is March, and mp 10 and 11
// are January and February of the next calendar year.
void civilFromDays(qint64 z, int &year, int &month, int &day)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 y = yoe + era * 400;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

// Negative (-24107), since 1904 lies before 1970. Subtracting it turns a 1970 day number into a
// 1904 one.
const qint64 kEpochDays = daysFromCivil(1904, 1, 1);

// Years 1 to 9999: every field, weekday and distance of a date in that range is an ordinary
// number. A value beyond it (a damaged or hand-edited file: 1e300, infinity, NaN) is read as the
// nearest end of the range, never pushed through a conversion that cannot hold it.
const double kFirstSecond = static_cast<double>(daysFromCivil(1, 1, 1) - kEpochDays) * kSecondsPerDay;
const double kLastSecond = static_cast<double>(daysFromCivil(10000, 1, 1) - kEpochDays) * kSecondsPerDay - 1.0;

double representable(double seconds)
{
    // Tested first because clamp would let NaN through. It becomes 0, which is 1904-01-01 00:00.
    if (std::isnan(seconds))
        return 0.0;
    return std::clamp(seconds, kFirstSecond, kLastSecond);
}

// Division rounded down, where C++ rounds towards zero: -1 by 12 gives -1, so the remainder taken
// from it is never negative for a positive divisor.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has 0 days, which also keeps the table index in range.
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

Date::Date()
{
    // The clock is read once, so the date and the time cannot come from different sides of
    // midnight.
    const QDateTime now = Clock::now();
    const QDate d = now.date();
    const QTime t = now.time();
    m_seconds = 0;
    setFields(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

Date Date::FromTotalSeconds(double seconds)
{
    return Date(seconds);
}

Date Date::FromFields(int year, int month, int day, int hour, int minute, int second)
{
    Date d(0.0);
    d.setFields(year, month, day, hour, minute, second);
    return d;
}

Date::Fields Date::fields() const
{
    const double seconds = representable(m_seconds);
    // Rounding down keeps the rest of the day positive before 1904: -1 second is day -1 with 86399
    // seconds left, or 1903-12-31 23:59:59.
    const double days = std::floor(seconds / kSecondsPerDay);
    double rest = seconds - days * kSecondsPerDay;
    Fields f{};
    civilFromDays(static_cast<qint64>(days) + kEpochDays, f.year, f.month, f.day);
    f.hour = static_cast<int>(rest / 3600.0);
    rest -= f.hour * 3600.0;
    f.minute = static_cast<int>(rest / 60.0);
    // The fraction of a second is kept, so changing another field does not lose it.
    f.second = rest - f.minute * 60.0;
    return f;
}

void Date::setFields(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, double second)
{
    // Carry months into years first, then let the day count run over month ends.
    const qint64 monthIndex = year * 12 + (month - 1);
    // Month 13 of 2023 has index 24288, which gives year 2024 and month 1.
    const qint64 y = floorDiv(monthIndex, 12);
    const qint64 m = monthIndex - y * 12 + 1;
    // Counting from the first of the month lets any day number run on: 31 February 2023 becomes 3
    // March, and day 0 the last day of the month before.
    const qint64 days = daysFromCivil(y, m, 1) + (day - 1) - kEpochDays;
    m_seconds = static_cast<double>(days) * kSecondsPerDay + static_cast<double>(hour * 3600 + minute * 60) + second;
}

int Date::Year() const
{
    return fields().year;
}
int Date::Month() const
{
    return fields().month;
}
int Date::Day() const
{
    return fields().day;
}
int Date::Hour() const
{
    return fields().hour;
}
int Date::Minute() const
{
    return fields().minute;
}
int Date::Second() const
{
    return static_cast<int>(fields().second);
}

int Date::DayOfWeek() const
{
    // 1904-01-01 was a Friday (6 when Sunday is 1).
    const qint64 days = static_cast<qint64>(std::floor(representable(m_seconds) / kSecondsPerDay));
    // Day 0 gives 5, returned as 6 for Friday. Day -6 gives -1, which is lifted to 6 and returned
    // as 7 for Saturday.
    qint64 w = (days + 5) % 7;
    if (w < 0)
        w += 7;
    return static_cast<int>(w) + 1;
}

int Date::DayOfYear() const
{
    const Fields f = fields();
    return static_cast<int>(daysFromCivil(f.year, f.month, f.day) - daysFromCivil(f.year, 1, 1)) + 1;
}

void Date::setYear(int year)
{
    const Fields f = fields();
    setFields(year, f.month, f.day, f.hour, f.minute, f.second);
}

// A day the new month lacks runs into the next one: 31 January 2023 set to month 2 becomes 3
// March.
void Date::setMonth(int month)
{
    const Fields f = fields();
    setFields(f.year, month, f.day, f.hour, f.minute, f.second);
}

void Date::setDay(int day)
{
    const Fields f = fields();
    setFields(f.year, f.month, day, f.hour, f.minute, f.second);
}

void Date::setHour(int hour)
{
    const Fields f = fields();
    setFields(f.year, f.month, f.day, hour, f.minute, f.second);
}

void Date::setMinute(int minute)
{
    const Fields f = fields();
    setFields(f.year, f.month, f.day, f.hour, minute, f.second);
}

void Date::setSecond(int second)
{
    const Fields f = fields();
    setFields(f.year, f.month, f.day, f.hour, f.minute, second);
}

QDate Date::toQDate() const
{
    const Fields f = fields();
    return QDate(f.year, f.month, f.day);
}

QString Date::LongDate() const
{
    return QLocale().toString(toQDate(), QLocale::LongFormat);
}

QString Date::ShortDate() const
{
    return QLocale().toString(toQDate(), QLocale::ShortFormat);
}

bool ParseDate(const QString &text, Date &date)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QLocale locale;
    // The locale's own forms come before ISO, so text that fits both is read the locale's way.
    QDate parsed = locale.toDate(trimmed, QLocale::LongFormat);
    if (!parsed.isValid())
        parsed = locale.toDate(trimmed, QLocale::ShortFormat);
    if (!parsed.isValid())
        parsed = QDate::fromString(trimmed, Qt::ISODate);
    if (!parsed.isValid())
        return false;
    date = Date::FromFields(parsed.year(), parsed.month(), parsed.day());
    return true;
}
