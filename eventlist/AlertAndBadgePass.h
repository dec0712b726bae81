#pragma once

#include "eventlist/EventRows.h"

class Date;

// The pass an armed refresh runs after the list: every event not yet alerted whose alert lead has
// come gets its sound and alert window and is marked alerted; then the badge shows the count of
// events due within the badge's days. It clears the window's flag that armed it before the
// badge is drawn. Returns the count shown.
int AlertAndBadgePass(const Date &today, bool &checkForAlerts);

// The events the pass reads: every event, whatever the list shows, that could be counted or
// alerted today with the badge's days.
EventQuery AlertPassQuery(double todaySecs, int badgeDays);
