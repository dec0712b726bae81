/*
 * Words the gap between today and an event from the calendar difference DifferenceMBS gives,
 * leaving out zero years and zero months and adding "ago" for an earlier date.
 */
#include "eventlist/DistanceText.h"

#include "platform/Date.h"
#include "platform/DateDifference.h"
#include "platform/Text.h"

QString DistanceText(const Date &today, const Date &eventDate)
{
    const DateDifference diff = DifferenceMBS(today, eventDate);
    QString distance;
    if (diff.Year > 0)
        distance += Str(diff.Year) + QStringLiteral(" year") + (diff.Year == 1 ? "" : "s") + QLatin1Char(' ');
    if (diff.Month > 0)
        distance += Str(diff.Month) + QStringLiteral(" month") + (diff.Month == 1 ? "" : "s") + QLatin1Char(' ');
    // Once a year or month is written, the day count follows even at zero: 1 year, 0 months and 0
    // days gives "1 year 0 days ".
    if (distance.isEmpty() && diff.Day == 0)
        distance = QStringLiteral("Today");
    else
        distance += Str(diff.Day) + QStringLiteral(" day") + (diff.Day == 1 ? "" : "s") + QLatin1Char(' ');
    // Every past event says so, whole months and years included.
    if (eventDate.TotalSeconds() < today.TotalSeconds())
        distance += QStringLiteral("ago");
    return distance;
}
