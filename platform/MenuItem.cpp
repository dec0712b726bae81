#include "platform/MenuItem.h"

#include <QKeySequence>
#include <QMenu>

MenuItem::MenuItem(Kind kind, QObject *parent) : QAction(parent), m_kind(kind)
{
    if (kind == QuitMenuItem)
        setMenuRole(QAction::QuitRole);
    else if (kind == AppleMenuItem)
        setMenuRole(QAction::ApplicationSpecificRole);
    else
        setMenuRole(QAction::NoRole);
}

MenuItem::~MenuItem() = default;

void MenuItem::setText(const QString &caption)
{
    m_caption = caption;
    setSeparator(caption == QLatin1String("-"));
    QAction::setText(caption);
    if (m_menu)
        m_menu->setTitle(caption);
}

void MenuItem::setKeyboardShortcut(const QString &keyText)
{
    m_keyText = keyText;
    QString portable = keyText;
    portable.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    setShortcut(QKeySequence::fromString(portable, QKeySequence::PortableText));
}

void MenuItem::setEnabled(bool enabled)
{
    QAction::setEnabled(enabled);
}

void MenuItem::Append(MenuItem *item)
{
    if (!m_menu) {
        m_menu = std::make_unique<QMenu>();
        m_menu->setObjectName(objectName());
        m_menu->setTitle(m_caption);
        QAction::setMenu(m_menu.get());
    }
    item->setParent(this);
    m_items.append(item);
    m_menu->addAction(item);
}

MenuItem *MenuItem::Item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

MenuItem *MenuItem::Child(const QString &name) const
{
    for (MenuItem *item : m_items) {
        if (item->Name() == name)
            return item;
    }
    return nullptr;
}

MenuItem *MenuItem::FindItem(const QString &name) const
{
    for (MenuItem *item : m_items) {
        if (item->Name() == name)
            return item;
        if (MenuItem *found = item->FindItem(name))
            return found;
    }
    return nullptr;
}
