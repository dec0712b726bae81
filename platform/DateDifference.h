#pragma once

#include "platform/Date.h"

// The calendar distance between two dates: whole years, then the whole months left, then the
// days left; all three are 0 or more whichever date is earlier. Times of day are ignored.
struct DateDifference {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

DateDifference DifferenceMBS(const Date &start, const Date &end);
