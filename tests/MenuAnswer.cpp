/*
 * Polls every 10 ms from the event loop, from construction on, until the active popup is a visible
 * QMenu. That one poll copies the menu's rows into rows and enabled, index for index, and then
 * answers it with Return or closes it. disabled() and rowsMarkingDisabled() only read those lists,
 * so they are empty until a menu has shown.
 */
#include "MenuAnswer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtTest>

MenuAnswer::MenuAnswer(const QString &choice) : m_choice(choice)
{
    connect(&m_timer, &QTimer::timeout, this, &MenuAnswer::poll);
    m_timer.start(10);
}

MenuAnswer::MenuAnswer(int choice) : m_choice(choice)
{
    connect(&m_timer, &QTimer::timeout, this, &MenuAnswer::poll);
    m_timer.start(10);
}

QStringList MenuAnswer::disabled() const
{
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!enabled[i])
            out << rows[i];
    return out;
}

QStringList MenuAnswer::rowsMarkingDisabled() const
{
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows[i] + (enabled[i] ? QString() : QStringLiteral(" (disabled)"));
    return out;
}

void MenuAnswer::poll()
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return;
    // Stopped before the answer: the chosen action may run an event loop of its own, where another
    // poll would answer a second menu and add its rows to these.
    m_timer.stop();
    shown = true;
    // A row's own text is in its action's data; the shown text has its "&" doubled.
    const QList<QAction *> actions = menu->actions();
    QAction *chosen = nullptr;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction *a = actions[i];
        rows << (a->isSeparator() ? QStringLiteral("<separator>") : a->data().toString());
        enabled << (a->isSeparator() || a->isEnabled());
        const bool picked = std::holds_alternative<int>(m_choice) ? std::get<int>(m_choice) == i
                                                                  : a->data().toString() == std::get<QString>(m_choice);
        // The first match wins among rows of equal text. The index of a separator leaves chosen
        // null, so the menu is closed.
        if (picked && !a->isSeparator() && !chosen)
            chosen = a;
    }
    if (chosen && chosen->isEnabled()) {
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        menu->close();
    }
}
