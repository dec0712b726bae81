#pragma once

#include "eventlist/EventRows.h"

class Date;
class StartUpRead;

// The pass an armed refresh runs after the list: every event not yet alerted whose alert lead has
// come gets its sound and alert window and is marked alerted; then the badge shows the count of
// events due within the badge's days. It clears the window's flag that armed it before the
// badge is drawn. Returns the count shown. At launch it takes the events the start-up read has
// read for it, if that read was the same.
int AlertAndBadgePass(const Date &today, bool &checkForAlerts, StartUpRead *startUpRead = nullptr);

// The events the pass reads: every event, whatever the list shows, that could be counted or
// alerted today with the badge's days.
EventQuery AlertPassQuery(double todaySecs, int badgeDays);
