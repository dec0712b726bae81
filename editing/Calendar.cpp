/*
 * Shows a modal month grid and returns the date picked in it as total seconds. GetDate loads the
 * date, draws the month, blocks in ShowModal and receives the answer through a pointer that
 * Event_Close writes to. The menus and the buttons below the grid lead to update, which redraws
 * the cells from whichDate. While a month is on show whichDate stands on day 1, because the
 * weekday of that day places the whole grid; the day for the keyboard is held apart in m_dayFocus.
 * Picking a day or pressing Escape puts the final date into whichDate just before closing.
 */
#include "editing/Calendar.h"

#include "editing/CalendarAccessible.h"
#include "platform/BevelButton.h"
#include "platform/Fonts.h"
#include "platform/KeyText.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace {

QFont designFont(const QString &family, int size, bool bold = false)
{
    QFont f = Fonts::font(family, size);
    f.setBold(bold);
    return f;
}

} // namespace

Calendar::Calendar()
{
    CalendarAccessible::Install();
    setObjectName(QStringLiteral("Calendar"));
    setTitle(QStringLiteral("Choose a date"));
    setFrame(MovableModalFrame);
    setTitleBarButtons(false, false, false);
    setFixedDesignSize(213, 243);
    CreateControls();
}

void Calendar::CreateControls()
{
    PopupMonth = new PopupMenu(this);
    PopupMonth->setObjectName(QStringLiteral("PopupMonth"));
    PopupMonth->setFont(designFont(QStringLiteral("Geneva"), 10));
    PopupMonth->setGeometry(14, 13, 90, 16);
    for (const char *month : {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                              "October", "November", "December"})
        PopupMonth->AddRow(QString::fromLatin1(month));
    PopupMonth->setListIndex(0);
    PopupMonth->Change = [this] { PopupMonth_Change(); };

    PopupYear = new PopupMenu(this);
    PopupYear->setObjectName(QStringLiteral("PopupYear"));
    PopupYear->setFont(designFont(QStringLiteral("Geneva"), 10));
    PopupYear->setGeometry(112, 13, 79, 16);
    PopupYear->Change = [this] { PopupYear_Change(); };

    // 37 cells are enough for every month: one that starts in the last column skips 6 cells and
    // needs at most 31 more. Cell 8, for instance, falls in column 1 of row 1, at x 40 and y 84.
    for (int i = 0; i < 37; ++i) {
        auto *cell = new BevelButton(this);
        cell->setObjectName(QStringLiteral("BevelButton1_%1").arg(i));
        cell->setFont(designFont(QStringLiteral("Geneva"), 10));
        cell->setGeometry(13 + 27 * (i % 7), 61 + 23 * (i / 7), 24, 22);
        cell->setCaption(QStringLiteral("1"));
        // Cells refuse the focus at first; placeDayFocus later admits one at a time, so the grid
        // acts as a single stop for the Tab key.
        cell->setAcceptFocus(false);
        cell->installEventFilter(this);
        cell->Action = [this, i] { BevelButton1_Action(i); };
        BevelButton1.append(cell);
    }

    auto makeButton = [this](const char *name, const QString &caption, const QString &family, QRect geometry) {
        auto *button = new PushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(designFont(family, 10));
        button->setGeometry(geometry);
        return button;
    };
    PushButton1 = makeButton("PushButton1", QStringLiteral(">"), QStringLiteral("System"), QRect(147, 207, 26, 16));
    PushButton2 = makeButton("PushButton2", QStringLiteral("<"), QStringLiteral("System"), QRect(40, 207, 26, 16));
    PushButton3 = makeButton("PushButton3", QStringLiteral("Today"), QStringLiteral("Geneva"), QRect(79, 207, 55, 16));
    PushButton1->Action = [this] { PushButton1_Action(); };
    PushButton2->Action = [this] { PushButton2_Action(); };
    PushButton3->Action = [this] { PushButton3_Action(); };

    const char *heads[] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int i = 0; i < 7; ++i) {
        auto *head = new Label(QString::fromLatin1(heads[i]), this);
        head->setObjectName(QStringLiteral("StaticText1_%1").arg(i));
        head->setFont(designFont(QStringLiteral("Geneva"), 10, true));
        head->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        head->setGeometry(13 + 27 * i, 41, 24, 16);
        QPalette pal = head->palette();
        pal.setColor(QPalette::WindowText, (i == 0 || i == 6) ? QColor(0xFF, 0x00, 0x02) : QColor(0, 0, 0));
        head->setPalette(pal);
        StaticText1.append(head);
    }
}

void Calendar::Event_Open()
{
    // whichDate does not exist yet: the refill must raise no Change (AddRow raises none).
    PopupYear->DeleteAllRows();
    // Rows go in ascending order without gaps, so a year's row is the year minus FirstYear, which
    // is how update selects it.
    for (int y = FirstYear; y <= LastYear; ++y)
        PopupYear->AddRow(Str(y));
}

// Moves a date outside the offered years to the nearest end: January 1 of FirstYear or December 31
// of LastYear. Without this the year menu would have no row for it.
void Calendar::KeepInRange(Date &d)
{
    if (d.Year() < FirstYear) {
        d.setYear(FirstYear);
        d.setMonth(1);
        d.setDay(1);
    } else if (d.Year() > LastYear) {
        d.setYear(LastYear);
        d.setMonth(12);
        d.setDay(31);
    }
}

double Calendar::GetDate(const Date &d)
{
    whichDate = Date();
    whichDate->setTotalSeconds(d.TotalSeconds());
    // Escape gives this back exactly, also for a date the menus cannot show.
    m_openedWith = d.TotalSeconds();
    KeepInRange(*whichDate);
    // The day is saved before the date moves to the 1st: a date on the 15th opens with cell 15
    // focused and whichDate on day 1.
    m_dayFocus = whichDate->Day();
    whichDate->setDay(1);
    whichDate->setTotalSeconds(whichDate->TotalSeconds());
    update();
    placeDayFocus(true);
    double result = whichDate->TotalSeconds();
    m_result = &result;
    // Closing may destroy the window inside ShowModal, so members are touched afterwards only if
    // it still exists. The answer sits in a local variable, which outlives the window.
    QPointer<Calendar> alive = this;
    ShowModal();
    if (alive) {
        // Cleared first, so that the Close below cannot make Event_Close write the result again.
        m_result = nullptr;
        // The window goes once its answer has been read; the next call makes a new one.
        Close();
    }
    return result;
}

void Calendar::update()
{
    if (!whichDate)
        return;
    // Read before a cell is hidden: hiding the focused one moves the focus on.
    const bool gridFocused = dayHasFocus();
    const Date today;
    // Each of these may raise the menu's Change, which runs update again, nested.
    PopupMonth->setListIndex(whichDate->Month() - 1);
    PopupYear->setListIndex(whichDate->Year() - FirstYear);

    const int year = whichDate->Year();
    int days = 31;
    switch (whichDate->Month()) {
    case 4:
    case 6:
    case 9:
    case 11:
        days = 30;
        break;
    case 2:
        days = (year % 4 == 0) ? 29 : 28;
        break;
    default:
        break;
    }
    const int first = whichDate->DayOfWeek();

    for (int i = 0; i < BevelButton1.size(); ++i) {
        BevelButton *cell = BevelButton1[i];
        cell->setBold(false);
        cell->setTextSize(10);
        // DayOfWeek counts from 1 for the first column. If the 1st falls on 4, cell 3 gives 3 + 2
        // - 4 = 1, while cells 0 to 2 give -2 to 0 and are hidden.
        const int n = i + 2 - first;
        if (n >= 1 && n <= days) {
            cell->setCaption(Str(n));
            if (n == today.Day() && PopupMonth->ListIndex() + 1 == today.Month() &&
                ToInteger(Val(PopupYear->Text())) == today.Year()) {
                cell->setBold(true);
                cell->setTextSize(13);
            }
            cell->setVisible(true);
        } else {
            cell->setVisible(false);
        }
    }
    // A shorter month pulls the day focus back: 31 becomes 30 in April.
    m_dayFocus = std::clamp(m_dayFocus, 1, days);
    placeDayFocus(gridFocused);
}

BevelButton *Calendar::dayCell(int day) const
{
    if (!whichDate)
        return nullptr;
    // The inverse of the sum in update: day 1 with DayOfWeek 4 gives cell 3. A day past the
    // month's end lands on a hidden cell or beyond the array and yields null.
    const int i = day + whichDate->DayOfWeek() - 2;
    if (i < 0 || i >= BevelButton1.size() || !BevelButton1[i]->Visible())
        return nullptr;
    return BevelButton1[i];
}

bool Calendar::dayHasFocus() const
{
    auto *focused = qobject_cast<BevelButton *>(focusWidget());
    return focused && BevelButton1.contains(focused);
}

// Lets just the cell of m_dayFocus accept the focus and shuts out the rest. With takeFocus false
// the focus is not requested, so a redraw caused by a menu does not pull it into the grid.
void Calendar::placeDayFocus(bool takeFocus)
{
    BevelButton *focused = dayCell(m_dayFocus);
    if (focused) {
        focused->setAcceptFocus(true);
        if (takeFocus)
            focused->setFocus(Qt::OtherFocusReason);
    }
    for (BevelButton *cell : BevelButton1) {
        if (cell != focused)
            cell->setAcceptFocus(false);
    }
}

void Calendar::moveDayFocus(int days)
{
    if (!whichDate)
        return;
    auto daysShown = [this] {
        return static_cast<int>(std::count_if(BevelButton1.begin(), BevelButton1.end(),
                                              [](const BevelButton *cell) { return cell->Visible(); }));
    };
    const int month = whichDate->Month();
    const int year = whichDate->Year();
    const int lastDay = daysShown();
    int day = m_dayFocus + days;
    if (day < 1 || day > lastDay) {
        // The month changes as "<" and ">" change it, and not beyond the years offered.
        if (day < 1)
            PushButton2_Action();
        else
            PushButton1_Action();
        // Still the same month means the first or last offered month was reached, and the day
        // focus stays put.
        if (whichDate->Month() == month && whichDate->Year() == year)
            return;
        // Going back adds the length of the new month, going on subtracts that of the old one.
        // From the 3rd, Up gives -4, which becomes 26 in a 30-day month; from the 28th of a 31-day
        // month, Down gives 35, then 4.
        day += day < 1 ? daysShown() : -lastDay;
    }
    m_dayFocus = day;
    placeDayFocus(true);
}

void Calendar::PopupMonth_Change()
{
    if (!whichDate || PopupMonth->ListIndex() < 0)
        return;
    whichDate->setMonth(PopupMonth->ListIndex() + 1);
    whichDate->setTotalSeconds(whichDate->TotalSeconds());
    update();
}

void Calendar::PopupYear_Change()
{
    if (!whichDate || PopupYear->ListIndex() < 0)
        return;
    whichDate->setYear(ToInteger(Val(PopupYear->Text())));
    whichDate->setTotalSeconds(whichDate->TotalSeconds());
    update();
}

// The caption supplies the day, and whichDate already holds the month and year. It may leave day 1
// here because the window closes at once and Event_Close passes the date on.
void Calendar::BevelButton1_Action(int index)
{
    if (!whichDate)
        return;
    whichDate->setDay(ToInteger(Val(BevelButton1[index]->Caption())));
    whichDate->setTotalSeconds(whichDate->TotalSeconds());
    Close();
}

// Works through the menus: selecting a row raises Change, which updates whichDate and the grid.
// December moves to January of the next year, but December of LastYear stays.
void Calendar::PushButton1_Action()
{
    const int m = PopupMonth->ListIndex() + 1;
    const int y = ToInteger(Val(PopupYear->Text()));
    if (m == 12 && y < LastYear) {
        PopupYear->setListIndex(PopupYear->ListIndex() + 1);
        PopupMonth->setListIndex(0);
    } else if (m < 12) {
        PopupMonth->setListIndex(PopupMonth->ListIndex() + 1);
    }
}

void Calendar::PushButton2_Action()
{
    const int m = PopupMonth->ListIndex() + 1;
    const int y = ToInteger(Val(PopupYear->Text()));
    if (m == 1 && y > FirstYear) {
        PopupYear->setListIndex(PopupYear->ListIndex() - 1);
        PopupMonth->setListIndex(11);
    } else if (m > 1) {
        PopupMonth->setListIndex(PopupMonth->ListIndex() - 1);
    }
}

// Shows the current month and moves the day focus to today, but picks nothing and leaves the
// window open.
void Calendar::PushButton3_Action()
{
    whichDate = Date();
    KeepInRange(*whichDate);
    m_dayFocus = whichDate->Day();
    whichDate->setDay(1);
    whichDate->setTotalSeconds(whichDate->TotalSeconds());
    update();
}

// Returns true for a key it has used, which makes eventFilter hold that key back from the cell.
bool Calendar::Event_KeyDown(const QString &key)
{
    if (Asc(key) == 27) {
        // Escape picks nothing: the caller gets back the date it passed in.
        if (whichDate)
            whichDate->setTotalSeconds(m_openedWith);
        Close();
        return true;
    }
    // The day grid's keys, while one of its days has the keyboard focus.
    if (dayHasFocus()) {
        switch (Asc(key)) {
        case 28: // Left
            moveDayFocus(-1);
            return true;
        case 29: // Right
            moveDayFocus(1);
            return true;
        case 30: // Up
            moveDayFocus(-7);
            return true;
        case 31: // Down
            moveDayFocus(7);
            return true;
        case 3:  // Enter
        case 13: // Return
        case 32: // Space
            if (BevelButton *cell = dayCell(m_dayFocus))
                BevelButton1_Action(static_cast<int>(BevelButton1.indexOf(cell)));
            return true;
        default:
            break;
        }
    }
    return false;
}

bool Calendar::eventFilter(QObject *watched, QEvent *event)
{
    // The style draws a focus only once the keyboard has moved it; the day focus is the
    // keyboard's however it arrives (the picker opening, an arrow key), and always shows.
    if (event->type() == QEvent::FocusIn && BevelButton1.contains(qobject_cast<BevelButton *>(watched)))
        setAttribute(Qt::WA_KeyboardFocusChange);
    // A focused day's keys are the window's, before the button takes Space or the arrows.
    if (event->type() == QEvent::KeyPress && BevelButton1.contains(qobject_cast<BevelButton *>(watched))) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Keyboard::EventScope keyboard(key->modifiers());
        const QString text = KeyText(key);
        if (!text.isEmpty() && Event_KeyDown(text))
            return true;
    }
    return Window::eventFilter(watched, event);
}

void Calendar::Event_Close()
{
    // GetDate sets m_result just before it waits, so a close without a waiting call writes
    // nothing.
    if (m_result && whichDate)
        *m_result = whichDate->TotalSeconds();
}

// The move comes before the base class handles the event; with no other window active the position
// is left alone.
void Calendar::showEvent(QShowEvent *event)
{
    // Centred over the window that opened it.
    if (QWidget *parent = QApplication::activeWindow(); parent && parent != this)
        move(parent->frameGeometry().center() - rect().center());
    Window::showEvent(event);
}
