#pragma once

#include "platform/ContextualMenu.h"

class QxSearchFieldSupportInterface;

// The search field's pop-up search menu: a chosen row goes back to the field.
class QxSearchFieldSupportContextualMenu : public ContextualMenu {
    Q_OBJECT
public:
    explicit QxSearchFieldSupportContextualMenu(QxSearchFieldSupportInterface *caller, QObject *parent = nullptr);

protected:
    void Event_Action(int row, const QString &item) override;

private:
    QxSearchFieldSupportInterface *caller; // the field that owns the menu
};
