#pragma once

#include <QString>

// What the search field's menu and caret timer call back into; they hold their field through it.
class QxSearchFieldSupportInterface {
public:
    virtual void MenuAction(const QString &item) = 0;
    virtual void ToggleChariot() = 0;

protected:
    ~QxSearchFieldSupportInterface() = default;
};
