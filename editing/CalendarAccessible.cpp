/*
 * Answers each question about the picker's children from a list built afresh for that call, so an
 * index holds only until a control is shown or hidden.
 */
#include "editing/CalendarAccessible.h"

#include "controls/AccessibleFactory.h"
#include "editing/Calendar.h"

CalendarAccessible::CalendarAccessible(Calendar *picker) : QAccessibleWidget(picker, QAccessible::Dialog) {}

void CalendarAccessible::Install()
{
    InstallAccessibleFactory<Calendar, CalendarAccessible>();
}

QList<QWidget *> CalendarAccessible::shownControls() const
{
    QList<QWidget *> controls;
    for (QObject *child : widget()->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        // Hiding the picker itself does not set isHidden() on its controls, so the list survives
        // that.
        if (control && !control->isWindow() && !control->isHidden())
            controls << control;
    }
    return controls;
}

int CalendarAccessible::childCount() const
{
    return int(shownControls().size());
}

QAccessibleInterface *CalendarAccessible::child(int index) const
{
    const QList<QWidget *> controls = shownControls();
    if (index < 0 || index >= controls.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(controls.at(index));
}

int CalendarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // The list holds no null, so an object that is not a widget gives -1.
    return int(shownControls().indexOf(qobject_cast<QWidget *>(child->object())));
}
