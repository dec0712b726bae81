#pragma once

#include <QLabel>

// The framework's static text: plain text only (markup shows as typed), drawn from the top
// left. Multiline wraps the text at word boundaries inside the label's fixed size.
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

private:
    void applyFont();
    QString m_fontName = QStringLiteral("System");
    int m_textSize = 0;
};
