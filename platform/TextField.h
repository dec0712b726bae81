#pragma once

#include <QLineEdit>

#include <functional>
#include <limits>

// The framework's one-line text field (plain text).
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString &text) { QLineEdit::setText(text); }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled) { QLineEdit::setEnabled(enabled); }
    // Most characters the field takes; 0 = no limit.
    void setLimitText(int count) { setMaxLength(count > 0 ? count : NoLimit); }
    // The line edit's own default would cut a long text at 32,767 characters without a word.
    static constexpr int NoLimit = std::numeric_limits<int>::max();
    void SelectAll() { selectAll(); }

    // The host window's TextChange handler: the text changed, by the user or from code.
    std::function<void()> TextChange;
};
