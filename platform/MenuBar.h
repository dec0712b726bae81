#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class MenuItem;
class QMenuBar;
class QWidget;

// The framework's menu bar: its menus (MenuItem objects with items below them), shown in any
// number of QMenuBar widgets. Before a menu opens and before one of its key equivalents is
// matched, the EnableMenuItems pass runs, so its hook can set the items' enabled states.
class MenuBar : public QObject {
    Q_OBJECT
public:
    MenuBar();
    ~MenuBar() override;

    void Append(MenuItem *menu);
    int Count() const { return int(m_menus.size()); }
    MenuItem *Item(int index) const;
    // The menu of that name on the bar, or null.
    MenuItem *Child(const QString &name) const;
    // The menu or item of that name anywhere on the bar, or null.
    MenuItem *FindItem(const QString &name) const;

    // Puts the bar's menus, in order, into a window's QMenuBar.
    void attachTo(QMenuBar *bar);

    // The EnableMenuItems pass: set by the window that shows the bar.
    void setEnableMenuItemsHook(std::function<void()> hook) { m_enableHook = std::move(hook); }
    void EnableMenuItems();

    // The application's menu bar (Application.MenuBar).
    static MenuBar *applicationMenuBar();
    static void setApplicationMenuBar(MenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<MenuItem *> m_menus;
    std::function<void()> m_enableHook;
    bool m_inPass = false;
    const QEvent *m_lastKey = nullptr;
    QPointer<QWidget> m_lastWatched;
};
