#pragma once

#include "platform/BevelButton.h"
#include "platform/Date.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Window.h"

#include <QVector>

#include <optional>

// The date picker: one month as a grid of day buttons, a month and a year menu (1904 to 2039),
// "<", ">" and "Today". A day click closes it with that day; Escape closes it with the date it
// was opened with. From the keyboard, one day of the grid holds the focus: the arrow keys move
// it, Return or Space choose it.
class Calendar : public Window {
    Q_OBJECT
public:
    // The implicit instance: made on first use, and anew after it has been closed.
    static Calendar *Instance() { return Window::Instance<Calendar>(); }

    // Shows the month of d modally and returns the chosen date's TotalSeconds. d is not changed.
    double GetDate(const Date &d);
    // Shows the month of whichDate.
    void update();

    // The month shown (always on its 1st while open); the chosen date after a day click.
    std::optional<Date> whichDate;

    static constexpr int FirstYear = 1904;
    static constexpr int LastYear = 2039;

    PopupMenu *PopupMonth = nullptr;
    PopupMenu *PopupYear = nullptr;
    QVector<BevelButton *> BevelButton1; // the 37 day cells
    PushButton *PushButton1 = nullptr;   // ">"
    PushButton *PushButton2 = nullptr;   // "<"
    PushButton *PushButton3 = nullptr;   // "Today"
    QVector<Label *> StaticText1;        // the 7 weekday headers

    void PopupMonth_Change();
    void PopupYear_Change();
    void BevelButton1_Action(int index);
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    bool Event_KeyDown(const QString &key) override;

protected:
    void Event_Open() override;
    void Event_Close() override;
    // No close box: only a day click or Escape ends the picker.
    void CloseBoxPressed() override {}
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class WindowBase<QDialog>;
    Calendar();
    void CreateControls();
    // The menus hold 1904 to 2039 only: a date outside is moved to the nearest day inside.
    static void KeepInRange(Date &d);

    // The cell that shows a day of the month shown; null if there is none.
    BevelButton *dayCell(int day) const;
    bool dayHasFocus() const;
    // Moves the day focus by a number of days, into the month before or after if need be.
    void moveDayFocus(int days);
    // Lets only the focused day's cell take the keyboard focus, and gives it the focus if asked.
    void placeDayFocus(bool takeFocus);

    // The day of the month shown that the keyboard acts on.
    int m_dayFocus = 1;
    double m_openedWith = 0;
    // Where GetDate waits for the answer; written as the window closes, as the window itself
    // may be gone by the time the modal loop returns.
    double *m_result = nullptr;
};
