#pragma once

#include <QAccessibleWidget>

class AddRemoveButtons;

// What assistive tools see of the add/remove pair: one named control whose halves are its
// actions "Add" and "Remove", each offered while its half is enabled, so that a screen reader
// can say them and press them.
class AddRemoveButtonsAccessible : public QAccessibleWidget {
public:
    explicit AddRemoveButtonsAccessible(AddRemoveButtons *pair);

    // Registers the factory for every pair; the first pair made calls it.
    static void Install();

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString &actionName) const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    AddRemoveButtons *pair() const;
};
