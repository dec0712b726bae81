#include "platform/DateDifference.h"

#include <algorithm>

DateDifference DifferenceMBS(const Date &start, const Date &end)
{
    QDate from = start.toQDate();
    QDate to = end.toQDate();
    if (to < from)
        std::swap(from, to);

    int months = (to.year() * 12 + to.month()) - (from.year() * 12 + from.month());
    if (to.day() < from.day())
        --months;
    // The anchor is `from` moved on by whole months, its day held at the month's end when the
    // month is shorter (31 January + 1 month = 28 or 29 February).
    const QDate anchor = from.addMonths(months);

    DateDifference diff;
    diff.Year = months / 12;
    diff.Month = months % 12;
    diff.Day = static_cast<int>(anchor.daysTo(to));
    return diff;
}
