#include "eventlist/AlertAndBadgePass.h"

#include "app/Globals.h"
#include "app/SupPrefs.h"
#include "platform/Application.h"
#include "platform/Database.h"
#include "platform/Date.h"
#include "platform/Text.h"
#include "platform/Transaction.h"

#include <cmath>
#include <memory>

namespace {

bool inAlertPass = false;

// What the number written with no decimals (Format with "0", halves away from zero) reads back
// as, without making the text: this runs for every event to come.
int nearestWholeNumber(double value)
{
    return std::isfinite(value) ? ToInteger(std::round(value)) : 0;
}

} // namespace

EventQuery AlertPassQuery(double todaySecs, int badgeDays)
{
    // From today on, and within the badge's days or the event's own alert lead (with a day to
    // spare for the rounding below). A date or lead stored as anything but a number comes too:
    // SQL cannot compare it, so the loop below judges it as the field reads give it.
    return {QStringLiteral("SELECT TotalSecs, Alert, WasAlerted, Description, Notes, ID FROM Dates "
                           "WHERE typeof(TotalSecs) NOT IN ('integer', 'real') OR (TotalSecs >= ?1 AND "
                           "(TotalSecs < ?2 OR typeof(Alert) NOT IN ('integer', 'real') OR "
                           "TotalSecs < ?1 + (Alert + 1) * 86400.0))"),
            {todaySecs, todaySecs + (badgeDays + 1.0) * 86400.0}};
}

int AlertAndBadgePass(const Date &today, bool &checkForAlerts)
{
    // An alert window runs a modal loop; a refresh started from there (a reopen, say) must not
    // start a second pass that would alert the same events again before this one marks them.
    if (inAlertPass)
        return 0;
    inAlertPass = true;

    // The badge counts events up to this many days ahead.
    int count = 0;
    const int badgeDays = ToInteger(Val(SupPrefs::GetPref(QStringLiteral("BadgeDays"))));

    // Every event, whatever the list shows, that could be counted or alerted.
    std::unique_ptr<RecordSet> rs;
    QString soundName;
    const double todaySecs = today.TotalSeconds();
    if (Globals::DB) {
        soundName = SupPrefs::GetPref(QStringLiteral("Sound"));
        const EventQuery query = AlertPassQuery(todaySecs, badgeDays);
        rs = Globals::DB->SQLSelect(query.sql, query.params);
    }

    // Count, and alert what is due and not yet alerted.
    if (rs) {
        Date eventDate;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            eventDate.setTotalSeconds(rs->Field(QStringLiteral("TotalSecs")).DoubleValue());
            const double eventSecs = eventDate.TotalSeconds();
            // The nearest whole number of days, so a 23- or 25-hour day still counts as one.
            const int dayCount = nearestWholeNumber((eventSecs - todaySecs) / 86400.0);

            if (dayCount <= badgeDays && eventSecs >= todaySecs)
                ++count;

            const int alertLead = rs->Field(QStringLiteral("Alert")).IntegerValue();
            const bool alerted = rs->Field(QStringLiteral("WasAlerted")).BooleanValue();
            if (!alerted && dayCount <= alertLead && alertLead >= 0 && eventSecs >= todaySecs) {
                Globals::PlaySound(soundName, 100);
                Globals::EventBox(rs->Field(QStringLiteral("Description")).StringValue(),
                                  rs->Field(QStringLiteral("Notes")).StringValue());
                // Quitting closed the alert and the database: stop rather than alert the rest.
                if (Application::instance() && Application::instance()->IsQuitting())
                    break;
                rs->Edit();
                if (!Globals::DB->Error()) {
                    Transaction mark(Globals::DB.get());
                    rs->Field(QStringLiteral("WasAlerted")).setBooleanValue(true);
                    rs->Update();
                    mark.Commit();
                    // A mark that cannot be committed (another program reading the file) is
                    // dropped as the scope ends: left pending it would keep every other program
                    // out of the file until some later command commits. The event alerts again
                    // next time.
                }
            }
        }
        rs->Close();
    }

    // Disarm, then show the count.
    checkForAlerts = false;
    inAlertPass = false;
    Globals::ShowBadge(count);
    return count;
}
