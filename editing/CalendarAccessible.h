#pragma once

#include <QAccessibleWidget>

class Calendar;

// What assistive tools see of the date picker: its controls as a user sees them. The day cells
// the month shown leaves hidden (still captioned with an old day) are not among its children.
class CalendarAccessible : public QAccessibleWidget {
public:
    explicit CalendarAccessible(Calendar *picker);

    // Registers the factory for the picker; the first picker made calls it.
    static void Install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    // The picker's controls that are not hidden, in the order they were made.
    QList<QWidget *> shownControls() const;
};
