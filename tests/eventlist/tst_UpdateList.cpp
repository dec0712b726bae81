/*
 * Drives the main window's list through UpdateList() against a SQLite file and reads the result
 * back from cells, row pictures, selection and menu items. init() gives each test, and each data
 * row, a new database, filled categories and cleared filters; cleanup() takes them down again. A
 * test fixes today's date first, then adds events, sets filters if it needs them and refreshes,
 * because the expected texts, pictures and periods depend on that date. The failure tests lock,
 * drop or damage the data before the refresh under test and collect the text of the message box it
 * opens.
 */
#include "TestSupport.h"

#include "EventDb.h"
#include "SecondConnection.h"
#include "app/NotifyBoxWindow.h"
#include "app/Pictures.h"
#include "eventlist/MainWindow.h"
#include "platform/Label.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/Text.h"

#include <QAction>
#include <QFile>
#include <QtTest>

#include <ctime>

// The list refresh: distance texts, pictures, order, filters, search and selection.
class tst_UpdateList : public QObject {
    Q_OBJECT

    std::unique_ptr<EventDb> m_db;
    // Set once in initTestCase() and read by distanceText(): true only if 29 March 2026 lasts 23
    // hours here, which shows that the zone's data was found.
    bool m_summerTime = false;
    // Fetched again by init() before each test, since cleanup() closes the window. The fixture
    // does not delete it.
    MainWindow *w = nullptr;

    // Reads column c from the top row down, so one comparison with a list of names checks which
    // rows are shown, how many and in what order.
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->Listbox1->ListCount(); ++i)
            out << w->Listbox1->Cell(i, c);
        return out;
    }
    // Sets the three filters without the refreshes their change handlers start.
    void setFilters(int period, int category, const QString &search)
    {
        w->pmFuturePast->setListIndex(period);
        w->pmFilter->setListIndex(category);
        w->QxSearchField1->setText(search);
    }

private slots:
    void initTestCase()
    {
        // A zone with daylight saving, so that a 23-hour day exists.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take up the TZ value just set, before the first local time is worked
        // out.
        tzset();
        // Without the zone's data the C library falls back to UTC, quietly.
        m_summerTime = QDate(2026, 3, 29).startOfDay().secsTo(QDate(2026, 3, 30).startOfDay()) == 23 * 3600;
    }
    // Qt Test calls this before each data row too, so no row sees another's events. The database
    // has to come first, because the categories are read from it.
    void init()
    {
        m_db = std::make_unique<EventDb>();
        w = MainWindow::Instance();
        w->PopulateCategories();
        setFilters(0, 0, QString());
    }
    // Runs after a failed check as well, so a fixed date does not leak into the next test. The
    // window is closed while the database still exists; where a test has already reset m_db, the
    // second reset does nothing.
    void cleanup()
    {
        w->Close();
        m_db.reset();
        Clock::setFixedNow(std::nullopt);
    }

    // Whole months count from the earlier date, then come the days left over. The text for a
    // coming event ends in a space, for a past one in "ago". The last column picks the picture and
    // is false for today too, which shares the past events' picture.
    void distanceText_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("event");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("future");
        const QDate t(2026, 12, 17);
        QTest::newRow("today") << t << t << "Today" << false;
        QTest::newRow("tomorrow") << t << t.addDays(1) << "1 day " << true;
        QTest::newRow("yesterday") << t << t.addDays(-1) << "1 day ago" << false;
        QTest::newRow("12 days") << t << t.addDays(12) << "12 days " << true;
        QTest::newRow("1 month 3 days") << t << QDate(2027, 1, 20) << "1 month 3 days " << true;
        QTest::newRow("1 month 3 days back") << t << QDate(2026, 11, 14) << "1 month 3 days ago" << false;
        QTest::newRow("2 years 1 day") << t << QDate(2028, 12, 18) << "2 years 1 day " << true;
        QTest::newRow("a year ahead") << t << QDate(2027, 12, 17) << "1 year 0 days " << true;
        QTest::newRow("a year back says ago") << t << QDate(2025, 12, 17) << "1 year 0 days ago" << false;
        QTest::newRow("2 months back says ago") << t << QDate(2026, 10, 17) << "2 months 0 days ago" << false;
        // 31 January to 28 February is short of a whole month, so the days stand alone with no "0
        // months" before them.
        QTest::newRow("month end short month") << QDate(2025, 1, 31) << QDate(2025, 2, 28) << "28 days " << true;
        QTest::newRow("month end to month end")
            << QDate(2025, 1, 31) << QDate(2025, 3, 31) << "2 months 0 days " << true;
        // Eleven months from 29 February 2024 reach 29 January 2025, and 30 days more reach 28
        // February.
        QTest::newRow("leap day to next february")
            << QDate(2024, 2, 29) << QDate(2025, 2, 28) << "11 months 30 days " << true;
        QTest::newRow("leap day to leap day") << QDate(2024, 2, 29) << QDate(2028, 2, 29) << "4 years 0 days " << true;
        // The same two dates seen from the later one must give the same numbers. Counting back
        // from 28 February 2025 would reach 28 March 2024 after eleven months and leave 28 days,
        // not 30.
        QTest::newRow("leap day back") << QDate(2025, 2, 28) << QDate(2024, 2, 29) << "11 months 30 days ago" << false;
        // Only 47 hours lie between these two midnights, so dividing the seconds by 86,400 and
        // dropping the rest would give 1 day.
        QTest::newRow("summer time: over the spring change")
            << QDate(2026, 3, 28) << QDate(2026, 3, 30) << "2 days " << true;
        QTest::newRow("summer time: spring change day") << QDate(2026, 3, 29) << QDate(2026, 3, 29) << "Today" << false;
        // 25 October 2026 has 25 hours in this zone, and is still one day back.
        QTest::newRow("summer time: back over the autumn change")
            << QDate(2026, 10, 26) << QDate(2026, 10, 25) << "1 day ago" << false;
    }
    void distanceText()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, event);
        QFETCH(QString, text);
        QFETCH(bool, future);
        // Only the rows tagged "summer time" depend on the zone's data; the others run without it.
        if (QByteArray(QTest::currentDataTag()).startsWith("summer time") && !m_summerTime)
            VEMMIT_SKIP_OR_FAIL_UNDER_CI("no zone data for Europe/Berlin (package tzdata)");
        EventDb::setToday(today.year(), today.month(), today.day());
        const Date date = Date::FromFields(event.year(), event.month(), event.day());
        const int id = EventDb::add(date, QStringLiteral("Event"));
        w->UpdateList(-1);
        QCOMPARE(w->Listbox1->ListCount(), 1);
        QCOMPARE(w->Listbox1->Cell(0, 0), QStringLiteral("Event"));
        QCOMPARE(w->Listbox1->Cell(0, 1), text);
        QCOMPARE(w->Listbox1->Cell(0, 2), date.LongDate());
        // The event was added without naming a category, so this also pins the default one.
        QCOMPARE(w->Listbox1->Cell(0, 3), QStringLiteral("Miscellaneous"));
        QCOMPARE(w->Listbox1->Cell(0, 4), Str(date.TotalSeconds()));
        QCOMPARE(w->Listbox1->Cell(0, 5), Str(id));
        // Without this check, two pictures that failed to load would both be null and the
        // comparison below could pass with no picture at all.
        QVERIFY(check32() && clock18());
        QCOMPARE(w->Listbox1->RowPicture(0), future ? clock18() : check32());
    }

    void rowsComeInDateOrderByNumber()
    {
        EventDb::setToday(2026, 12, 17);
        // 1920 has a nine-digit seconds count: as text it would sort after the others.
        EventDb::add(Date::FromFields(2030, 1, 1), QStringLiteral("c"));
        EventDb::add(Date::FromFields(1920, 5, 1), QStringLiteral("a"));
        EventDb::add(Date::FromFields(2026, 12, 17), QStringLiteral("b1"));
        // Events on the same day are expected in the order they were added.
        EventDb::add(Date::FromFields(2026, 12, 17), QStringLiteral("b2"));
        w->UpdateList(-1);
        QCOMPARE(column(0), (QStringList{"a", "b1", "b2", "c"}));
        // That is 5,965 days of 86,400 seconds, counted from 1 January 1904. The 2026 and 2030
        // counts have ten digits and begin with 3, so in a text sort this 5 would come last.
        QCOMPARE(w->Listbox1->Cell(0, 4), QStringLiteral("515376000"));
    }

    // Period 0 shows all events, 1 those from today on, 2 those before today. Category 0 shows
    // all, 1 is Miscellaneous and 2 the category the test adds. An event must pass all three
    // filters; the search covers description and notes and ignores the case of plain letters.
    void periodCategoryAndSearchCombine_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("everything") << 0 << 0 << "" << QStringList{"old", "now", "soon", "work"};
        QTest::newRow("future keeps today") << 1 << 0 << "" << QStringList{"now", "soon", "work"};
        QTest::newRow("past only") << 2 << 0 << "" << QStringList{"old"};
        QTest::newRow("category") << 0 << 2 << "" << QStringList{"work"};
        QTest::newRow("search in notes") << 0 << 0 << "PARTY" << QStringList{"soon"};
        QTest::newRow("search in description") << 0 << 0 << "o" << QStringList{"old", "now", "soon", "work"};
        QTest::newRow("category and search") << 0 << 1 << "o" << QStringList{"old", "now", "soon"};
        QTest::newRow("category, search, period") << 2 << 1 << "o" << QStringList{"old"};
        // Finds the note "room 5120", with the percent sign standing for "12".
        QTest::newRow("percent is a wildcard") << 0 << 0 << "5%0" << QStringList{"work"};
        QTest::newRow("underscore is a wildcard") << 0 << 0 << "n_w" << QStringList{"now"};
        // Quotes have to reach the query as plain characters; taken as SQL they could end the
        // string early and turn the search into an error.
        QTest::newRow("single quote as typed") << 0 << 0 << "it's" << QStringList{"old"};
        QTest::newRow("double quote as typed") << 0 << 0 << "\"big\"" << QStringList{"now"};
        QTest::newRow("nothing matches") << 0 << 0 << "zzz" << QStringList{};
    }
    void periodCategoryAndSearchCombine()
    {
        QFETCH(int, period);
        QFETCH(int, category);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        EventDb::setToday(2026, 12, 17);
        // The doubled '' is one quote in SQL, so the name is Bob's "work" and puts both kinds of
        // quote through the category filter.
        Globals::DB->SQLExecute(QStringLiteral("insert into List (Name, ID) values ('Bob''s \"work\"', 2)"));
        Globals::DB->Commit();
        // init() filled the menu before this category existed. Filling it again gives the new one
        // index 2, which the "category" row relies on.
        w->PopulateCategories();
        EventDb::add(Date::FromFields(2026, 1, 1), QStringLiteral("old"), QStringLiteral("Miscellaneous"),
                     QStringLiteral("it's over"));
        EventDb::add(Date::FromFields(2026, 12, 17), QStringLiteral("now"), QStringLiteral("Miscellaneous"),
                     QStringLiteral("the \"big\" day"));
        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("soon"), QStringLiteral("Miscellaneous"),
                     QStringLiteral("party"));
        EventDb::add(Date::FromFields(2027, 2, 1), QStringLiteral("work"), QStringLiteral("Bob's \"work\""),
                     QStringLiteral("room 5120"));
        QCOMPARE(w->pmFilter->ListCount(), 3);
        setFilters(period, category, search);
        w->UpdateList(-1);
        QCOMPARE(column(0), shown);
    }

    // Only -1 means no selection. Any other index outside 0 to 9, the range of the ten rows, falls
    // back to the first row: -5 and 10 both give 0.
    void selectionFollowsTheIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selected");
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("below range") << -5 << 0;
        QTest::newRow("past the end") << 10 << 0;
        QTest::newRow("third row") << 2 << 2;
        QTest::newRow("last row") << 9 << 9;
    }
    void selectionFollowsTheIndex()
    {
        QFETCH(int, index);
        QFETCH(int, selected);
        EventDb::setToday(2026, 12, 17);
        for (int i = 0; i < 10; ++i)
            EventDb::add(Date::FromFields(2027, 1, 1 + i), QString::number(i));
        w->Listbox1->setListIndex(7);
        w->UpdateList(index);
        QCOMPARE(w->Listbox1->ListIndex(), selected);
        // ListIndex() alone would not reveal a second row left selected.
        QCOMPARE(w->Listbox1->SelCount(), selected < 0 ? 0 : 1);
        if (selected < 0)
            QCOMPARE(w->Listbox1->ScrollPosition(), 0);
    }

    void menuStatesFollowListAndSelection()
    {
        EventDb::setToday(2026, 12, 17);
        auto enabled = [this](const char *name) { return w->menuItem(QString::fromUtf8(name))->isEnabled(); };
        w->UpdateList(-1);
        QVERIFY(enabled("miNew"));
        QVERIFY(enabled("miRefresh")); // an empty list can be refreshed too
        QVERIFY(!enabled("miEdit"));
        QVERIFY(!enabled("miDelete"));
        QVERIFY(w->btnAddRemove->AddEnabled());
        QVERIFY(!w->btnAddRemove->RemoveEnabled());

        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("a"));
        EventDb::add(Date::FromFields(2027, 1, 2), QStringLiteral("b"));
        w->UpdateList(-1);
        QVERIFY(enabled("miRefresh"));
        QVERIFY(!enabled("miEdit"));
        w->Listbox1->setSelected(1, true); // the list's Change keeps them in step
        // Waits with the event loop running, so the menu may catch up after setSelected() has
        // returned.
        QTRY_VERIFY(enabled("miEdit"));
        QVERIFY(enabled("miDelete"));
        QVERIFY(w->btnAddRemove->RemoveEnabled());

        // No database: the list stays empty, the armed pass is cleared, nothing can be made.
        m_db.reset();
        // Armed by hand, so that the check below can see the refresh clear it.
        w->CheckForAlerts = true;
        w->UpdateList(0);
        // The two rows shown before must go, although index 0 was asked for. A failed query on an
        // open database with unchanged filters keeps them instead.
        QCOMPARE(w->Listbox1->ListCount(), 0);
        QVERIFY(!w->CheckForAlerts);
        QVERIFY(!enabled("miNew"));
        QVERIFY(!enabled("miRefresh"));
        QVERIFY(!enabled("miEdit"));
    }

    // Another program holding the file, or a table that is gone: the refresh says so, the list
    // keeps what it showed, and Refresh stays there to try again.
    void failedQueryIsReportedAndTheListKept_data()
    {
        // 5 and 1 are SQLite's result codes for a busy database and for a general error. The box
        // shows the code, then SQLite's own text on the next line.
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("message");
        QTest::newRow("locked by another program") << true << "Database error: 5\ndatabase is locked";
        QTest::newRow("table gone") << false << "Database error: 1\nno such table: Dates";
    }
    void failedQueryIsReportedAndTheListKept()
    {
        QFETCH(bool, locked);
        QFETCH(QString, message);
        EventDb::setToday(2026, 12, 17);
        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("a"));
        EventDb::add(Date::FromFields(2027, 1, 2), QStringLiteral("b"));
        // Selects the second row, so that a kept list can be told from one filled again by
        // UpdateList(0), which would select the first.
        w->UpdateList(1);
        SecondConnection other(Globals::DB->DatabaseFile());
        if (locked) {
            other.holdExclusive();
        } else {
            Globals::DB->SQLExecute(QStringLiteral("drop table Dates"));
            Globals::DB->Commit();
        }
        QString shown;
        // Must be in place before the refresh, because the modal box opens and is answered inside
        // UpdateList(). The callback writes to shown, which is declared first and so outlives it.
        TestSupport::ModalAnswer answer([&](QWidget *modal) {
            if (auto *box = qobject_cast<NotifyBoxWindow *>(modal)) {
                shown = box->stMsg->text();
                box->btnOk->click();
            }
        });
        w->CheckForAlerts = true;
        w->UpdateList(0);
        QVERIFY(answer.answered());
        QCOMPARE(shown, message);
        QCOMPARE(column(0), (QStringList{"a", "b"}));
        QCOMPARE(w->Listbox1->ListIndex(), 1);
        // A failed refresh uses up the armed pass, just as one without a database does.
        QVERIFY(!w->CheckForAlerts);
        QVERIFY(w->menuItem(QStringLiteral("miRefresh"))->isEnabled());
        if (locked)
            other.release();
    }
    // Rows read for another search or period do not answer what is asked now: a failed read
    // empties the list (with the same filters it keeps the rows, above).
    void failedQueryForOtherFiltersEmptiesTheList_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("search");
        // The old list does hold a row "b", but it must go as well: the rows are not filtered
        // again from what was shown.
        QTest::newRow("another search") << 0 << "b";
        QTest::newRow("another period") << 2 << "";
    }
    void failedQueryForOtherFiltersEmptiesTheList()
    {
        QFETCH(int, period);
        QFETCH(QString, search);
        EventDb::setToday(2026, 12, 17);
        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("a"));
        EventDb::add(Date::FromFields(2027, 1, 2), QStringLiteral("b"));
        // A good read with the filters from init(), so there are rows to lose when the next read
        // fails under other filters.
        w->UpdateList(1);
        QCOMPARE(column(0), (QStringList{"a", "b"}));
        SecondConnection other(Globals::DB->DatabaseFile());
        other.holdExclusive();
        QStringList shown;
        const auto answering = TestSupport::answerEveryMessage(shown);
        setFilters(period, 0, search);
        w->UpdateList(1);
        // Checked first because last() must not be called on an empty list.
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.last().contains(QStringLiteral("database is locked")), qPrintable(shown.join(u'|')));
        QCOMPARE(w->Listbox1->ListCount(), 0);
        QVERIFY(!w->menuItem(QStringLiteral("miEdit"))->isEnabled());
        other.release();
    }

    // A search text longer than SQLite's own LIKE takes (50,000 bytes) means what a short one
    // does: the events that hold it, as a rule none, and no error.
    void longSearchText_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        const QString part = QStringLiteral("abc de ").repeated(9000); // 63,000 characters
        QTest::newRow("held by a long note") << part << QStringList{"long"};
        QTest::newRow("in other case") << part.toUpper() << QStringList{"long"};
        // Replaces "ab" with "_%", so the text must match as a pattern and not only as a plain
        // substring.
        QTest::newRow("with wildcards") << QString(part).replace(0, 2, QStringLiteral("_%")) << QStringList{"long"};
        QTest::newRow("held by none") << QLatin1Char('x') + part << QStringList{};
        // One letter more than the run of 70,000 in the long note, so the nearest candidate just
        // fails.
        QTest::newRow("longer than any note") << QString(70001, QChar(0x00e9)) << QStringList{};
        // The note has enough of the small letter, so this would match if case were ignored beyond
        // A to Z.
        QTest::newRow("accented letters keep their case") << QString(60000, QChar(0x00c9)) << QStringList{};
    }
    void longSearchText()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        EventDb::setToday(2026, 12, 17);
        EventDb::add(Date::FromFields(2027, 1, 1), QStringLiteral("short"), QStringLiteral("Miscellaneous"),
                     QStringLiteral("abc de"));
        // Holds the seven-character part 9,500 times, more than the 9,000 searched for. No "x"
        // stands before the run, which is why the "held by none" row finds nothing.
        EventDb::add(Date::FromFields(2027, 1, 2), QStringLiteral("long"), QStringLiteral("Miscellaneous"),
                     QStringLiteral("start ") + QStringLiteral("abc de ").repeated(9500) +
                         QString(70000, QChar(0x00e9)));
        w->UpdateList(-1);
        QCOMPARE(w->Listbox1->ListCount(), 2);
        QStringList messages;
        const auto answering = TestSupport::answerEveryMessage(messages);
        setFilters(0, 0, search);
        w->UpdateList(-1);
        // An empty list alone would not prove success, since a failed read under new filters
        // empties it too.
        QCOMPARE(messages, QStringList());
        QCOMPARE(column(0), shown);
    }

    void readBrokenOffPartWayIsReported()
    {
        EventDb::setToday(2026, 12, 17);
        // 2,000 rows of 200 characters come to over 400,000 bytes, so the table spans many pages
        // and the last one is reached late in the read.
        const QString padding(200, QLatin1Char('x'));
        for (int i = 0; i < 2000; ++i)
            Globals::DB->SQLExecute(QStringLiteral("insert into Dates (TotalSecs, Description, Notes, List, Alert, "
                                                   "WasAlerted) values (?, ?, '', 'Miscellaneous', -1, 0)"),
                                    {Date::FromFields(2027, 1, 1).TotalSeconds(), padding});
        Globals::DB->Commit();
        const QString file = Globals::DB->DatabaseFile();
        // Closed before the damage and connected again after it, so that the refresh reads the
        // changed file and not pages still held in memory.
        Globals::DB->Close();
        // Damage the last page, which holds the table's last rows: the walk fails well after its
        // first rows.
        {
            // The block ends the QFile's life, which writes out and closes the file before
            // Connect() opens it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(f.size() - 4096));
            f.write(QByteArray(4096, '\xff'));
        }
        QVERIFY(Globals::DB->Connect());
        QString shown;
        TestSupport::ModalAnswer answer([&](QWidget *modal) {
            if (auto *box = qobject_cast<NotifyBoxWindow *>(modal)) {
                shown = box->stMsg->text();
                box->btnOk->click();
            }
        });
        w->UpdateList(0);
        QVERIFY(answer.answered());
        // 11 is SQLite's code for a malformed database. Only the code is compared, not the wording
        // after it.
        QVERIFY2(shown.startsWith(QStringLiteral("Database error: 11\n")), qPrintable(shown));
    }
};

VEMMIT_TEST(tst_UpdateList)
#include "tst_UpdateList.moc"
