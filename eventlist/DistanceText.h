#pragma once

#include <QString>

class Date;

// How far an event lies from today, as the list shows it: "2 years 3 months 4 days ", "Today",
// or the same words followed by "ago" for a past event.
QString DistanceText(const Date &today, const Date &eventDate);
