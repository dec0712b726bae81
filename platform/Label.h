#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QSize>
#include <QStringList>

#include <functional>

// The framework's static text: plain text only (markup shows as typed), drawn from the top
// left. Multiline wraps the text at word boundaries inside the label's fixed size; a text that
// does not fit ends on the last whole line with "…" (the text itself, as assistive technology
// reads it, stays whole).
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    Label(const QString &text, QWidget *parent);

    QString Text() const { return text(); }
    void setText(const QString &text) { QLabel::setText(text); }
    bool Multiline() const { return wordWrap(); }
    void setMultiline(bool multiline) { setWordWrap(multiline); }
    // Font by the framework's name ("System", "SmallSystem" or a family) and size in points
    // (0 = that font's own size).
    void setTextFont(const QString &name);
    void setTextSize(int points);
    void setBold(bool bold);
    void setUnderline(bool underline);
    void setTextColor(const QColor &color);
    void setHelpTag(const QString &tip) { setToolTip(tip); }
    // The cursor shown while the mouse is over the label.
    void setMouseCursor(Qt::CursorShape shape) { setCursor(shape); }

    // The host window's handlers: a press inside the label (position from its top left; true
    // takes the mouse until release), and the mouse coming onto and leaving the label.
    std::function<bool(int x, int y)> MouseDown;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyFont();
    QString m_fontName = QStringLiteral("System");
    int m_textSize = 0;
    bool m_bold = false;
    bool m_underline = false;
    // The lines last drawn, and what they were laid out for.
    QStringList m_lines;
    QString m_linesText;
    QFont m_linesFont;
    QSize m_linesSize;
};
