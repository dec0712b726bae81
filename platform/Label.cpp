#include "platform/Label.h"

#include "platform/Fonts.h"

Label::Label(QWidget *parent) : Label(QString(), parent) {}

Label::Label(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QLabel::setText(text);
}

void Label::setTextFont(const QString &name)
{
    m_fontName = name;
    applyFont();
}

void Label::setTextSize(int points)
{
    m_textSize = points;
    applyFont();
}

void Label::applyFont()
{
    setFont(Fonts::font(m_fontName, m_textSize));
}
