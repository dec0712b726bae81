// The event list's refresh from the database, and the category menu's fill.
#include "eventlist/MainWindow.h"

#include "app/Categories.h"
#include "app/Globals.h"
#include "eventlist/AlertAndBadgePass.h"
#include "eventlist/DistanceText.h"
#include "eventlist/EventRows.h"
#include "platform/Date.h"

void MainWindow::UpdateList(int index)
{
    if (m_refreshesHeld > 0)
        return;
    // 1. Today's midnight.
    const Date today = StartOfToday();
    const double todaySecs = today.TotalSeconds();

    // 3. The query, for the category filter and the search.
    const EventQuery query = EventListQuery(pmFilter->ListIndex() > 0 ? std::optional(pmFilter->Text()) : std::nullopt,
                                            QxSearchField1->Text());
    const int period = pmFuturePast->ListIndex();

    // Read the matching events. A read that fails is reported, and the list keeps what it
    // showed rather than look as if every event were gone: as long as those rows answer the same
    // question. Rows read for another search, category or period would not match what is asked
    // now, and the list is emptied instead.
    ListboxRows rows;
    bool read = false;
    bool brokeOff = false;
    if (Globals::DB) {
        if (auto rs = Globals::DB->SQLSelect(query.sql, query.params)) {
            // 6. One row per kept event, in date order (7).
            rows = Listbox1->takeRows();
            AddEventRows(*rs, period, todaySecs, rows);
            brokeOff = Globals::DB->Error();
            read = true;
        } else {
            if (query != m_shownQuery || period != m_shownPeriod)
                Listbox1->DeleteAllRows();
            Globals::DisplayDatabaseError(false);
        }
    }
    if (!Globals::DB)
        Listbox1->DeleteAllRows();
    m_shownQuery = query;
    m_shownPeriod = period;

    if (read) {
        Filled = true;
        // The distance and the long date are made from the row's date when a row is drawn or
        // read, not for every row.
        Listbox1->setColumnText(DistanceColumn, [this, today](int row) {
            return DistanceText(today, Date::FromTotalSeconds(Listbox1->CellNumber(row, DateColumn)));
        });
        Listbox1->setColumnText(LongDateColumn, [this](int row) {
            return Date::FromTotalSeconds(Listbox1->CellNumber(row, DateColumn)).LongDate();
        });
        Listbox1->setRows(std::move(rows));
        Listbox1->setSortedColumn(DateColumn);

        // 7. The asked-for row position.
        if (Listbox1->ListCount() > 0) {
            Listbox1->setScrollPosition(0);
            if (index != -1) {
                if (index < 0 || index > Listbox1->ListCount() - 1)
                    index = 0;
                for (int i = 0; i < Listbox1->ListCount(); ++i) {
                    if (i == index) {
                        Listbox1->setSelected(i, true);
                        Listbox1->setScrollPosition(i);
                    } else {
                        Listbox1->setSelected(i, false);
                    }
                }
            }
        }
        // A read that broke off part of the way (a damaged file) says so; the rows read stay.
        if (brokeOff)
            Globals::DisplayDatabaseError(false);
    }

    // An armed refresh also alerts and sets the badge.
    if (CheckForAlerts)
        AlertAndBadgePass(today, CheckForAlerts);

    // The menus follow the new selection.
    HandleMenuStatus();
}

void MainWindow::PopulateCategories()
{
    pmFilter->DeleteAllRows();
    pmFilter->AddRow(QStringLiteral("All"));
    m_categoriesFilled = false;
    if (!Globals::DB)
        return;
    // A list that cannot be read (another program holds the file) is reported as a failed read
    // of the events is; the menu then holds "All" and what was read.
    const CategoryRead read = ReadCategories(*Globals::DB);
    for (const QString &name : read.names)
        pmFilter->AddRow(name);
    if (!read.whole) {
        Globals::DisplayDatabaseError(false);
        return;
    }
    m_categoriesFilled = true;
}
