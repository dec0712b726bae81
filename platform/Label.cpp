/*
 * Shows plain text through QLabel, taking over the painting only when word wrap is on. The font
 * setters store their value and rebuild the whole font, while the painting code keeps its wrapped
 * lines until the text, font or size differs. Mouse events go to optional handlers as well as to
 * QLabel, except a press that a handler takes.
 */
#include "platform/Label.h"

#include "platform/Fonts.h"
#include "platform/WholeLines.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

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

void Label::setBold(bool bold)
{
    m_bold = bold;
    applyFont();
}

void Label::setUnderline(bool underline)
{
    m_underline = underline;
    applyFont();
}

void Label::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

// Builds the font afresh from the stored settings, so the setters can be called in any order
// without undoing one another.
void Label::applyFont()
{
    QFont f = Fonts::font(m_fontName, m_textSize);
    f.setBold(m_bold);
    f.setUnderline(m_underline);
    setFont(f);
}

void Label::paintEvent(QPaintEvent *event)
{
    // Unwrapped text is left wholly to QLabel; the stored lines are neither read nor renewed.
    if (!wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    const double spacing = QFontMetricsF(font()).lineSpacing();
    const int lineHeight = fontMetrics().height();
    // Laid out once for each text, font and size, not at every paint (a caret blinking elsewhere
    // in the window repaints the label).
    if (m_lines.isEmpty() || m_linesText != text() || m_linesFont != font() || m_linesSize != area.size()) {
        m_lines = WholeLines(text(), font(), area.width(), area.height());
        m_linesText = text();
        m_linesFont = font();
        m_linesSize = area.size();
    }
    const QStringList &lines = m_lines;
    // Not clipped to the line's box: some glyphs (an underscore) reach below the font's descent.
    const int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextDontClip;
    for (int i = 0; i < lines.size(); ++i) {
        const QRect line(area.left(), area.top() + qRound(i * spacing), area.width(), lineHeight);
        style()->drawItemText(&painter, line, flags, palette(), isEnabled(), lines[i], foregroundRole());
    }
}

void Label::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Without a handler, or when it returns false, the press goes on to QLabel.
    if (MouseDown && MouseDown(at.x(), at.y()))
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void Label::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (MouseEnter)
        MouseEnter();
}

void Label::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (MouseExit)
        MouseExit();
}
