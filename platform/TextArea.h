#pragma once

#include <QPlainTextEdit>

#include <functional>

// The framework's multi-line text area: plain text only, wrapped at word boundaries.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled) { QPlainTextEdit::setEnabled(enabled); }
    void SelectAll() { selectAll(); }

    // The host window's TextChange handler: the text changed, by the user or from code.
    std::function<void()> TextChange;
};
