#pragma once

#include <QString>

// What the search field's menu and caret timer call back into; they hold their field through it.
class QxSearchFieldSupportInterface {
public:
    // row: the chosen row's place in the menu, separators counted.
    virtual void MenuAction(int row, const QString &item) = 0;
    virtual void ToggleChariot() = 0;

protected:
    ~QxSearchFieldSupportInterface() = default;
};
