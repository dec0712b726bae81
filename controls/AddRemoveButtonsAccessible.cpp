/*
 * Presents the add/remove pair to assistive tools as one grouping, whose actions are worked out
 * from the pair's enabled states at each query and carried out as simulated clicks.
 */
#include "controls/AddRemoveButtonsAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/AddRemoveButtons.h"

#include <QAccessible>

namespace {

const QString kAdd = QStringLiteral("Add");
const QString kRemove = QStringLiteral("Remove");

} // namespace

AddRemoveButtonsAccessible::AddRemoveButtonsAccessible(AddRemoveButtons *p)
    : QAccessibleWidget(p, QAccessible::Grouping, QStringLiteral("Add or remove"))
{
}

void AddRemoveButtonsAccessible::Install()
{
    // Every pair's constructor comes here; the static inside the template lets only the first call
    // register.
    InstallAccessibleFactory<AddRemoveButtons, AddRemoveButtonsAccessible>();
}

AddRemoveButtons *AddRemoveButtonsAccessible::pair() const
{
    // The constructor takes only an AddRemoveButtons, so this downcast holds.
    return static_cast<AddRemoveButtons *>(widget());
}

QStringList AddRemoveButtonsAccessible::actionNames() const
{
    // A disabled half is left out, as its picture shows it cannot be pressed.
    QStringList names;
    if (pair()->AddEnabled())
        names << kAdd;
    if (pair()->RemoveEnabled())
        names << kRemove;
    return names;
}

QString AddRemoveButtonsAccessible::localizedActionDescription(const QString &actionName) const
{
    if (actionName == kAdd || actionName == kRemove)
        return actionName;
    return QAccessibleWidget::localizedActionDescription(actionName);
}

void AddRemoveButtonsAccessible::doAction(const QString &actionName)
{
    // Enabled states need no check here, since the press and release behind Click ignore a
    // disabled half. The release is queued, so this returns before the host's handler runs.
    if (actionName == kAdd)
        pair()->Click(AddRemoveButtons::AddHalf);
    else if (actionName == kRemove)
        pair()->Click(AddRemoveButtons::RemoveHalf);
}

QStringList AddRemoveButtonsAccessible::keyBindingsForAction(const QString &) const
{
    // The pair's Event_KeyDown acts on no key, so there is no shortcut to announce.
    return {};
}
