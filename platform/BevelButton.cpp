/*
 * Keeps the caption as given, hands Qt an escaped copy to draw, and forwards clicks to Action.
 */
#include "platform/BevelButton.h"

BevelButton::BevelButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, [this] {
        // Looked up at each click, so the host may attach Action later; calling an empty
        // std::function would throw.
        if (Action)
            Action();
    });
}

void BevelButton::setCaption(const QString &caption)
{
    m_caption = caption;
    // A lone "&" would otherwise become a mnemonic and vanish from the caption.
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    setText(shown);
}

void BevelButton::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void BevelButton::setTextSize(int size)
{
    QFont f = font();
    // QFont rejects pixel sizes of zero or less, so such a size changes nothing.
    if (size > 0)
        f.setPixelSize(size);
    setFont(f);
}

void BevelButton::setAcceptFocus(bool accept)
{
    setFocusPolicy(accept ? Qt::StrongFocus : Qt::NoFocus);
}
