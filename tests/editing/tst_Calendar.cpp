/*
 * Drives the month picker through its own buttons, menus and day cells, and compares what they
 * show with dates worked out by QDate. Tests of the display set whichDate on the shared Calendar
 * instance and call update(), then read the widgets directly. Tests of a choice first queue an
 * answer for the next modal window and then call GetDate(), which blocks until that answer picks a
 * day or presses Escape. Inside such an answer results are mostly stored in locals and compared
 * once GetDate() has returned.
 */
#include "TestSupport.h"

#include "editing/Calendar.h"
#include "platform/BevelButton.h"
#include "platform/Clock.h"
#include "platform/KeyText.h"
#include "platform/PopupMenu.h"
#include "platform/Text.h"

#include <QAccessible>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// The picker showing the month of (year, month), without running it modally.
Calendar *showMonth(int year, int month)
{
    // The instance is kept between calls, so a second call changes the month of a picker that has
    // already shown another one. The callers read captions right after this returns, without an
    // event loop turn, so update() has to fill the grid before it returns.
    Calendar *c = Calendar::Instance();
    c->whichDate = Date::FromFields(year, month, 1, 9, 30, 0);
    c->update();
    return c;
}

// The visibility test matters because a hidden cell keeps the caption of an earlier month. Returns
// null when the day is not on show, which callers also use to prove that a month ends where it
// should.
BevelButton *cellWithDay(Calendar *c, int day)
{
    for (BevelButton *cell : c->BevelButton1)
        if (cell->Visible() && cell->Caption() == Str(day))
            return cell;
    return nullptr;
}

// Reads the two menus and not whichDate, so a test sees the month the user sees, in the form
// "March 2010".
QString shownMonth(Calendar *c)
{
    return c->PopupMonth->Text() + QLatin1Char(' ') + c->PopupYear->Text();
}

} // namespace

// QtTest runs the private slots in order and feeds a test once per row of the slot with the same
// name plus "_data".
class tst_Calendar : public QObject {
    Q_OBJECT

private slots:
    // Runs after a failed test too, so a fixed time set by one test cannot leak into the next.
    void cleanup() { Clock::setFixedNow(std::nullopt); }

    void yearMenuHoldsEveryYearOfTheRange()
    {
        Calendar *c = Calendar::Instance();
        // Both ends count: 2039 - 1904 + 1 = 136. A year's index is therefore the year minus 1904,
        // which the menu test below relies on.
        QCOMPARE(c->PopupYear->ListCount(), 136);
        QCOMPARE(c->PopupYear->List(0), QStringLiteral("1904"));
        QCOMPARE(c->PopupYear->List(135), QStringLiteral("2039"));
        // A month can start up to 6 cells in and last 31 days, so 6 + 31 = 37 cells hold any
        // month.
        QCOMPARE(c->BevelButton1.size(), 37);
        QCOMPARE(c->StaticText1.size(), 7);
    }

    void gridOfEveryMonth_data()
    {
        QTest::addColumn<int>("year");
        // Both ends of the range with their neighbours, leap years (1904, 2000, 2024) and common
        // years, so that February is checked at both lengths.
        for (int year : {1904, 1905, 2000, 2001, 2009, 2010, 2011, 2024, 2038, 2039})
            QTest::newRow(qPrintable(Str(year))) << year;
    }

    void gridOfEveryMonth()
    {
        QFETCH(int, year);
        for (int month = 1; month <= 12; ++month) {
            Calendar *c = showMonth(year, month);
            const QDate first(year, month, 1);
            // QDate counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0 and
            // leaves Saturday at 6, which is the cell index of the 1st.
            const int firstCell = first.dayOfWeek() % 7; // Sunday first
            const int days = first.daysInMonth();
            QCOMPARE(c->PopupMonth->ListIndex(), month - 1);
            QCOMPARE(c->PopupYear->Text(), Str(year));
            for (int i = 0; i < 37; ++i) {
                // March 2010 starts on a Monday, so firstCell is 1: cell 0 gives day 0 and is
                // hidden, cell 1 gives 1, cell 31 gives 31, and cell 32 gives 32 and is hidden
                // again.
                const int day = i - firstCell + 1;
                const bool shown = day >= 1 && day <= days;
                QVERIFY2(c->BevelButton1[i]->Visible() == shown,
                         qPrintable(QStringLiteral("%1-%2 cell %3").arg(year).arg(month).arg(i)));
                // Captions are compared for shown cells only, since hidden ones may hold anything
                // left from before.
                if (shown)
                    QCOMPARE(c->BevelButton1[i]->Caption(), Str(day));
            }
        }
    }

    void monthsThatFillTheGridToItsEdges()
    {
        // A 31-day month starting on a Saturday needs the very last cell.
        Calendar *c = showMonth(2011, 1);
        // Saturday is cell 6, so the 31st lands on 6 + 31 - 1 = 36, the last index.
        QCOMPARE(c->BevelButton1[6]->Caption(), QStringLiteral("1"));
        QCOMPARE(c->BevelButton1[36]->Caption(), QStringLiteral("31"));
        QVERIFY(c->BevelButton1[36]->Visible());
        // Moving on hides what the last month showed.
        c = showMonth(2009, 2);
        // February 2009 starts on a Sunday and has 28 days, so it fills cells 0 to 27 exactly and
        // the nine after them must go.
        for (int i = 0; i < 37; ++i)
            QCOMPARE(c->BevelButton1[i]->Visible(), i < 28);
    }

    // Assistive tools are offered the days of the month shown, not the hidden cells around them
    // (which still hold an old caption), also after the month changes.
    void hiddenCellsAreNotOffered()
    {
        // The three months leave different cells hidden: January 2011 the first six, February 2009
        // the last nine, and December 2026, which starts on a Tuesday, some on both sides.
        for (const QDate first : {QDate(2011, 1, 1), QDate(2009, 2, 1), QDate(2026, 12, 1)}) {
            Calendar *c = showMonth(first.year(), first.month());
            QAccessibleInterface *picker = QAccessible::queryAccessibleInterface(c);
            QVERIFY(picker);
            QStringList days;
            for (int i = 0; i < picker->childCount(); ++i) {
                QAccessibleInterface *child = picker->child(i);
                QVERIFY(child);
                // child() and indexOfChild() must agree. If they counted hidden cells differently,
                // a screen reader would get lost between siblings.
                QCOMPARE(picker->indexOfChild(child), i);
                // The picker's other controls are children as well. The cast gives null for
                // anything but a BevelButton, and the list check keeps only day cells.
                if (c->BevelButton1.contains(qobject_cast<BevelButton *>(child->object())))
                    days << child->text(QAccessible::Name);
            }
            QStringList expected;
            for (int day = 1; day <= first.daysInMonth(); ++day)
                expected << Str(day);
            // Comparing whole lists checks the order of the days as well as their number.
            QCOMPARE(days, expected);
            for (BevelButton *cell : c->BevelButton1) {
                // Asking from the cell's side must give the same answer: a hidden cell has no
                // index in the picker.
                if (!cell->Visible())
                    QCOMPARE(picker->indexOfChild(QAccessible::queryAccessibleInterface(cell)), -1);
            }
        }
    }

    void navigation_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("expected");
        QTest::newRow("on within a year") << 2010 << 3 << true << QStringLiteral("April 2010");
        QTest::newRow("back within a year") << 2010 << 3 << false << QStringLiteral("February 2010");
        QTest::newRow("on over a year end") << 2038 << 12 << true << QStringLiteral("January 2039");
        QTest::newRow("back over a year end") << 1905 << 1 << false << QStringLiteral("December 1904");
        // At either end of the range the button leaves the month as it is, with no wrap to the
        // other end.
        QTest::newRow("stops at the last month") << 2039 << 12 << true << QStringLiteral("December 2039");
        QTest::newRow("stops at the first month") << 1904 << 1 << false << QStringLiteral("January 1904");
    }

    void navigation()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, forward);
        QFETCH(QString, expected);
        Calendar *c = showMonth(year, month);
        // PushButton1 goes a month on and PushButton2 a month back.
        QTest::mouseClick(forward ? c->PushButton1 : c->PushButton2, Qt::LeftButton);
        QCOMPARE(shownMonth(c), expected);
        // The shown month is what a day click would pick from, and the grid follows it.
        const QDate shown = QDate(c->whichDate->Year(), c->whichDate->Month(), 1);
        // The C locale gives English month names whatever the machine's language, so they can be
        // matched with the expected text.
        QCOMPARE(QLocale::c().standaloneMonthName(shown.month()) + QLatin1Char(' ') + Str(shown.year()), expected);
        QCOMPARE(c->whichDate->Day(), 1);
        // The last day is present and the one after it is not: for April 2010, 30 is found and 31
        // is not.
        QVERIFY(cellWithDay(c, shown.daysInMonth()));
        QVERIFY(!cellWithDay(c, shown.daysInMonth() + 1));
    }

    void menuChoiceShowsThatMonthKeepingTheOther()
    {
        Calendar *c = showMonth(2010, 3);
        c->PopupYear->setCurrentIndex(2000 - 1904); // as the user's choice
        QCOMPARE(shownMonth(c), QStringLiteral("March 2000"));
        // Index 1 is February. Day 29 below shows that the grid was rebuilt for the leap year 2000
        // chosen just before, not for 2010.
        c->PopupMonth->setCurrentIndex(1);
        QCOMPARE(shownMonth(c), QStringLiteral("February 2000"));
        QVERIFY(cellWithDay(c, 29));
        QCOMPARE(c->whichDate->Year(), 2000);
        QCOMPARE(c->whichDate->Month(), 2);
    }

    void todayIsBoldOnlyInItsOwnMonth()
    {
        // Fixing the clock makes "today" the same on any day the test runs. It has to happen
        // before PushButton3 is clicked, which jumps to the current month.
        Clock::setFixedNow(QDateTime(QDate(2026, 12, 17), QTime(10, 15)));
        Calendar *c = showMonth(2010, 3);
        QTest::mouseClick(c->PushButton3, Qt::LeftButton);
        QCOMPARE(shownMonth(c), QStringLiteral("December 2026"));
        for (BevelButton *cell : c->BevelButton1) {
            const bool today = cell->Visible() && cell->Caption() == QStringLiteral("17");
            // All 37 cells are compared, so this also fails when a second cell is bold, or when a
            // hidden one is.
            QCOMPARE(cell->Bold(), today);
            QCOMPARE(cell->TextSize(), today ? 13 : 10);
        }
        // January 2027 has a 17th too, so this shows that month and year count, and that the bold
        // style is taken back when cells are reused.
        QTest::mouseClick(c->PushButton1, Qt::LeftButton);
        QCOMPARE(shownMonth(c), QStringLiteral("January 2027"));
        for (BevelButton *cell : c->BevelButton1)
            QVERIFY(!cell->Bold() && cell->TextSize() == 10);
    }

    void getDate_data()
    {
        QTest::addColumn<QDateTime>("given");
        QTest::addColumn<int>("clickDay"); // 0: press Escape instead
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDateTime>("expected");
        // None of the three fields is zero, so a lost hour, minute or second changes the result.
        const QTime t(14, 30, 5);
        QTest::newRow("day click keeps the time of day")
            << QDateTime(QDate(2010, 3, 15), t) << 22 << QStringLiteral("March 2010")
            << QDateTime(QDate(2010, 3, 22), t);
        QTest::newRow("escape gives back the date given")
            << QDateTime(QDate(2010, 3, 15), t) << 0 << QStringLiteral("March 2010")
            << QDateTime(QDate(2010, 3, 15), t);
        // The menus cannot show it, but Escape still gives back exactly what was given.
        QTest::newRow("before the range shows its first month")
            << QDateTime(QDate(1850, 6, 15), t) << 0 << QStringLiteral("January 1904")
            << QDateTime(QDate(1850, 6, 15), t);
        QTest::newRow("after the range shows its last month")
            << QDateTime(QDate(2050, 6, 15), t) << 0 << QStringLiteral("December 2039")
            << QDateTime(QDate(2050, 6, 15), t);
        // A click combines three sources: the day from the cell, the month and year on show, and
        // the time given. So 2100 is first held to December 2039, and day 5 then gives 5 December
        // 2039 at 14:30:05.
        QTest::newRow("a day after the range is a day of 2039")
            << QDateTime(QDate(2100, 6, 15), t) << 5 << QStringLiteral("December 2039")
            << QDateTime(QDate(2039, 12, 5), t);
    }

    void getDate()
    {
        QFETCH(QDateTime, given);
        QFETCH(int, clickDay);
        QFETCH(QString, shown);
        QFETCH(QDateTime, expected);
        const Date d = Date::FromFields(given.date().year(), given.date().month(), given.date().day(),
                                        given.time().hour(), given.time().minute(), given.time().second());
        const double before = d.TotalSeconds();
        QString seen;
        bool otherKeyIgnored = false;
        // The answer has to be queued before GetDate(), which does not return until the picker
        // closes. A failing QVERIFY inside the lambda leaves only the lambda.
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *c = qobject_cast<Calendar *>(modal);
            QVERIFY(c);
            seen = shownMonth(c);
            // A letter is not the picker's: it neither picks nor closes.
            QTest::keyClick(c, Qt::Key_X);
            otherKeyIgnored = c->isVisible();
            if (clickDay > 0)
                QTest::mouseClick(cellWithDay(c, clickDay), Qt::LeftButton);
            else
                QTest::keyClick(c, Qt::Key_Escape);
        });
        const double result = Calendar::Instance()->GetDate(d);
        QCOMPARE(seen, shown);
        QVERIFY(otherKeyIgnored);
        // The picker changes its own date while in use, and the caller's date must not change with
        // it.
        QCOMPARE(d.TotalSeconds(), before);
        const Date got = Date::FromTotalSeconds(result);
        QCOMPARE(QDateTime(got.toQDate(), QTime(got.Hour(), got.Minute(), got.Second())), expected);
    }

    // The days are reached from the keyboard: the picker opens with the focus on the given day,
    // the arrow keys move it (past the month's ends, showing the month they reach) and Return or
    // Space choose it.
    void keyboardChoosesADay_data()
    {
        QTest::addColumn<QDate>("given");
        QTest::addColumn<QList<int>>("keys"); // the last one chooses
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("return on the given day")
            << QDate(2010, 3, 15) << QList<int>{Qt::Key_Return} << "March 2010" << QDate(2010, 3, 15);
        // Right adds a day and Down a week: 15 + 1 + 7 = 23.
        QTest::newRow("right, down and space")
            << QDate(2010, 3, 15) << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Space} << "March 2010"
            << QDate(2010, 3, 23);
        QTest::newRow("enter on the keypad")
            << QDate(2010, 3, 15) << QList<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Enter} << "March 2010"
            << QDate(2010, 3, 7);
        QTest::newRow("left before the 1st")
            << QDate(2010, 3, 1) << QList<int>{Qt::Key_Left, Qt::Key_Return} << "February 2010" << QDate(2010, 2, 28);
        // A week before 3 March is 24 February, because February 2010 has 28 days.
        QTest::newRow("up into a shorter month")
            << QDate(2010, 3, 3) << QList<int>{Qt::Key_Up, Qt::Key_Return} << "February 2010" << QDate(2010, 2, 24);
        QTest::newRow("down over the year's end")
            << QDate(2010, 12, 29) << QList<int>{Qt::Key_Down, Qt::Key_Return} << "January 2011" << QDate(2011, 1, 5);
        // Right goes to 1 February and Left returns to 31 January, so the month changes twice
        // before the choice.
        QTest::newRow("there and back") << QDate(2010, 1, 31) << QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}
                                        << "January 2010" << QDate(2010, 1, 31);
        // Both moves would leave the range, so both are ignored and Return chooses the day given.
        QTest::newRow("not past the range's last day")
            << QDate(2039, 12, 31) << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Return} << "December 2039"
            << QDate(2039, 12, 31);
        QTest::newRow("not before the range's first day")
            << QDate(1904, 1, 1) << QList<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Return} << "January 1904"
            << QDate(1904, 1, 1);
    }

    void keyboardChoosesADay()
    {
        QFETCH(QDate, given);
        QFETCH(QList<int>, keys);
        QFETCH(QString, shown);
        QFETCH(QDate, expected);
        QString focusAtOpen;
        QString focusBeforeChoice;
        QString seen;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *c = qobject_cast<Calendar *>(modal);
            QVERIFY(c);
            // Gives an empty string when the focus is not on a day, which no expected day equals.
            auto focusedDay = [c] {
                auto *cell = qobject_cast<BevelButton *>(c->focusWidget());
                return cell && c->BevelButton1.contains(cell) ? cell->Caption() : QString();
            };
            focusAtOpen = focusedDay();
            for (int i = 0; i < keys.size(); ++i) {
                // The last key closes the picker, so the month and focus are read just before it
                // is sent.
                if (i == keys.size() - 1) {
                    seen = shownMonth(c);
                    focusBeforeChoice = focusedDay();
                }
                // An arrow key moves the focus to another cell, so the target is looked up again
                // for each key.
                QWidget *to = c->focusWidget() ? c->focusWidget() : c;
                QTest::keyClick(to, Qt::Key(keys[i]));
            }
            if (c->isVisible()) // nothing chosen: end the test's wait
                QTest::keyClick(c, Qt::Key_Escape);
        });
        const Date d = Date::FromFields(given.year(), given.month(), given.day(), 9, 30, 0);
        const Date got = Date::FromTotalSeconds(Calendar::Instance()->GetDate(d));
        QCOMPARE(focusAtOpen, Str(given.day()));
        QCOMPARE(seen, shown);
        QCOMPARE(focusBeforeChoice, Str(expected.day()));
        QCOMPARE(got.toQDate(), expected);
    }

    // The day focus shows, and Tab leaves the grid and comes back to the same day.
    void dayFocusShowsAndTabComesBackToIt()
    {
        bool shown = false;
        QString afterTabs;
        QString next;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *c = qobject_cast<Calendar *>(modal);
            QVERIFY(c);
            // The focus frame follows focus-in events, which come only once the window is active:
            // on a busy machine it may not be yet when it first shows.
            QVERIFY(QTest::qWaitForWindowActive(c));
            BevelButton *fifteen = cellWithDay(c, 15);
            QCOMPARE(c->focusWidget(), fifteen);
            // The same cell is grabbed with the focus and again after Right has moved it to the
            // 16th. If the pictures are equal, the focus cannot be seen.
            const QImage focused = fifteen->grab().toImage();
            QTest::keyClick(fifteen, Qt::Key_Right);
            shown = fifteen->grab().toImage() != focused;
            // One step back from the 16th reaches the year menu and not the 15th: the grid is a
            // single stop in the Tab order.
            QTest::keyClick(c->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(c->focusWidget(), c->PopupYear);
            QTest::keyClick(c->PopupYear, Qt::Key_Tab);
            auto *cell = qobject_cast<BevelButton *>(c->focusWidget());
            afterTabs = cell ? cell->Caption() : QString();
            // Tab from a day skips the remaining days and lands on a button.
            QTest::keyClick(c->focusWidget(), Qt::Key_Tab);
            next = c->focusWidget()->objectName();
            QTest::keyClick(c, Qt::Key_Escape);
        });
        Calendar::Instance()->GetDate(Date::FromFields(2010, 3, 15));
        QVERIFY(shown);
        QCOMPARE(afterTabs, QStringLiteral("16"));
        QVERIFY(next.startsWith(QStringLiteral("PushButton")));
    }

    void newWindowAfterClose()
    {
        // A QPointer turns null if the window is deleted. A raw pointer could compare equal by
        // chance if the new window got the same address.
        QPointer<Calendar> first = Calendar::Instance();
        TestSupport::answerNextModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        first->GetDate(Date::FromFields(2020, 5, 5));
        Calendar *next = Calendar::Instance();
        QVERIFY(next != first.data());
        QCOMPARE(next->PopupYear->ListCount(), 136);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
VEMMIT_TEST(tst_Calendar)
#include "tst_Calendar.moc"
