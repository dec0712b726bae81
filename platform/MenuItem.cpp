/*
 * Keeps a menu item's caption and key text as the framework wrote them, and passes on to QAction
 * the form Qt needs. The first Append turns the item into a submenu; from then on the item list,
 * which the lookups walk, and the QMenu, which shows the items, grow together.
 */
#include "platform/MenuItem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

MenuItem::MenuItem(Kind kind, QObject *parent) : QAction(parent), m_kind(kind)
{
    // A role is always set, because Qt's default lets it guess one from the caption.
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
    const bool separator = caption == QLatin1String("-");
    setSeparator(separator);
    // The style would draw a separator's text on its line.
    QAction::setText(separator ? QString() : caption);
    if (m_menu)
        m_menu->setTitle(caption);
}

void MenuItem::setKeyboardShortcut(const QString &keyText)
{
    m_keyText = keyText;
    QString portable = keyText;
    // "Cmd+Shift+S" is parsed as "Ctrl+Shift+S", while KeyboardShortcut still returns the text
    // with Cmd.
    portable.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    setShortcut(QKeySequence::fromString(portable, QKeySequence::PortableText));
}

void MenuItem::SendKeyTo(QWidget *control) const
{
    if (!control || shortcut().isEmpty())
        return;
    // Only the first key combination of the shortcut is sent.
    const QKeyCombination key = shortcut()[0];
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(control, &press);
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(control, &release);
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
    // The parent deletes its items, so an item must be on the heap; QMenu's addAction takes no
    // ownership.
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
    // Depth first: everything below one item is searched before its next sibling, which decides
    // between items of equal name.
    for (MenuItem *item : m_items) {
        if (item->Name() == name)
            return item;
        if (MenuItem *found = item->FindItem(name))
            return found;
    }
    return nullptr;
}
