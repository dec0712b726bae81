/*
 * Passes the clicks of two buttons to callbacks the owner assigns; the enabled state lives in the
 * buttons themselves, and a disabled one emits no click.
 */
#include "eventlist/AddRemoveStandIn.h"

#include <QHBoxLayout>
#include <QToolButton>

AddRemoveStandIn::AddRemoveStandIn(QWidget *parent)
    : QWidget(parent), m_add(new QToolButton(this)), m_remove(new QToolButton(this))
{
    m_add->setText(QStringLiteral("+"));
    m_remove->setText(QStringLiteral("-"));
    m_add->setObjectName(QStringLiteral("add"));
    m_remove->setObjectName(QStringLiteral("remove"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *b : {m_add, m_remove}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Tool buttons keep a fixed size by default; expanding lets the pair fill the widget.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    setFocusPolicy(Qt::NoFocus);
    connect(m_add, &QToolButton::clicked, this, [this] {
        // Add is read at click time, so it may be assigned later; calling it empty would throw.
        if (Add)
            Add();
    });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (Remove)
            Remove();
    });
}

bool AddRemoveStandIn::AddEnabled() const
{
    // Also false while this whole widget is disabled, whatever setAddEnabled() was given.
    return m_add->isEnabled();
}

void AddRemoveStandIn::setAddEnabled(bool enabled)
{
    m_add->setEnabled(enabled);
}

bool AddRemoveStandIn::RemoveEnabled() const
{
    return m_remove->isEnabled();
}

void AddRemoveStandIn::setRemoveEnabled(bool enabled)
{
    m_remove->setEnabled(enabled);
}
