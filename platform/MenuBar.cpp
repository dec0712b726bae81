#include "platform/MenuBar.h"

#include "platform/MenuItem.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

QPointer<MenuBar> g_applicationBar;

// True if the key matches the key equivalent of an item at or below `item`.
bool matchesShortcut(const MenuItem *item, const QKeySequence &pressed)
{
    if (!item->shortcut().isEmpty() && item->shortcut().matches(pressed) == QKeySequence::ExactMatch)
        return true;
    for (int i = 0; i < item->Count(); ++i) {
        if (matchesShortcut(item->Item(i), pressed))
            return true;
    }
    return false;
}

} // namespace

MenuBar::MenuBar()
{
    // Key equivalents are matched after the focus widget has seen a ShortcutOverride; the pass
    // runs there so that it decides which items the key may still fire.
    qApp->installEventFilter(this);
}

MenuBar::~MenuBar()
{
    qDeleteAll(m_menus);
}

void MenuBar::Append(MenuItem *menu)
{
    m_menus.append(menu);
}

MenuItem *MenuBar::Item(int index) const
{
    return index >= 0 && index < m_menus.size() ? m_menus.at(index) : nullptr;
}

MenuItem *MenuBar::Child(const QString &name) const
{
    for (MenuItem *menu : m_menus) {
        if (menu->Name() == name)
            return menu;
    }
    return nullptr;
}

MenuItem *MenuBar::FindItem(const QString &name) const
{
    for (MenuItem *menu : m_menus) {
        if (menu->Name() == name)
            return menu;
        if (MenuItem *found = menu->FindItem(name))
            return found;
    }
    return nullptr;
}

void MenuBar::attachTo(QMenuBar *bar)
{
    for (MenuItem *menu : m_menus) {
        // Assistive technology keeps one interface per menu, made for the bar that first showed
        // it; once that bar is gone the menu would be unreadable in this one.
        if (QAccessibleInterface *stale = QAccessible::queryAccessibleInterface(menu))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(stale));
        bar->addAction(menu);
        if (menu->menu())
            connect(menu->menu(), &QMenu::aboutToShow, this, &MenuBar::EnableMenuItems, Qt::UniqueConnection);
    }
}

void MenuBar::EnableMenuItems()
{
    if (m_inPass || !m_enableHook)
        return;
    m_inPass = true;
    m_enableHook();
    m_inPass = false;
}

bool MenuBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The same event climbs from the focus widget towards its window: one pass per key.
        // (A pass more than needed does no harm; it only sets enabled states.)
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool climbing = key == m_lastKey && widget && m_lastWatched && widget != m_lastWatched &&
                              widget->isAncestorOf(m_lastWatched);
        m_lastKey = key;
        m_lastWatched = widget;
        if (climbing)
            return QObject::eventFilter(watched, event);
        const QKeySequence pressed(key->keyCombination());
        for (MenuItem *menu : m_menus) {
            if (matchesShortcut(menu, pressed)) {
                EnableMenuItems();
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

MenuBar *MenuBar::applicationMenuBar()
{
    return g_applicationBar.data();
}

void MenuBar::setApplicationMenuBar(MenuBar *bar)
{
    g_applicationBar = bar;
}
