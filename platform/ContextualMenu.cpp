#include "platform/ContextualMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>

ContextualMenu::ContextualMenu(QObject *parent) : QObject(parent), m_menu(std::make_unique<QMenu>()) {}

ContextualMenu::~ContextualMenu() = default;

void ContextualMenu::AddRow(const QString &text, bool enabled)
{
    // The row's own text travels in the action's data: the shown text has its "&" doubled so
    // that the menu does not take it for a mnemonic.
    QString shown = text;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction *action = m_menu->addAction(shown);
    action->setData(text);
    action->setEnabled(enabled);
}

void ContextualMenu::AddSeparator()
{
    m_menu->addSeparator();
}

void ContextualMenu::DeleteAllRows()
{
    m_menu->clear();
}

int ContextualMenu::Count() const
{
    return static_cast<int>(m_menu->actions().size());
}

QString ContextualMenu::List(int row) const
{
    const QList<QAction *> actions = m_menu->actions();
    if (row < 0 || row >= actions.size() || actions.at(row)->isSeparator())
        return QString();
    return actions.at(row)->data().toString();
}

void ContextualMenu::Open()
{
    QPointer<ContextualMenu> self(this);
    QAction *chosen = m_menu->exec(QCursor::pos());
    if (self && chosen && !chosen->isSeparator())
        Event_Action(static_cast<int>(m_menu->actions().indexOf(chosen)), chosen->data().toString());
}
