#pragma once

#include "platform/Date.h"

#include <QDialog>
#include <QVector>

#include <optional>

class BevelButton;
class PopupMenu;
class QLabel;
class QPushButton;

// The date picker: one month as a grid of day buttons, a month and a year menu (1904 to 2039),
// "<", ">" and "Today". A day click closes it with that day; Escape closes it with the date it
// was opened with.
class Calendar : public QDialog {
    Q_OBJECT
public:
    // The implicit instance: made on first use, and anew after it has been closed.
    static Calendar *Instance();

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
    QVector<BevelButton *> BevelButton1;  // the 37 day cells
    QPushButton *PushButton1 = nullptr;   // ">"
    QPushButton *PushButton2 = nullptr;   // "<"
    QPushButton *PushButton3 = nullptr;   // "Today"
    QVector<QLabel *> StaticText1;        // the 7 weekday headers

    void PopupMonth_Change();
    void PopupYear_Change();
    void BevelButton1_Action(int index);
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    bool Event_KeyDown(const QString &key);

    void Close();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Calendar();
    void CreateControls();
    void Event_Open();
    // The menus hold 1904 to 2039 only: a date outside is moved to the nearest day inside.
    static void KeepInRange(Date &d);

    double m_openedWith = 0;
    bool m_closed = false;
};
