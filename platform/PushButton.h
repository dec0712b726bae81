#pragma once

#include <QPushButton>

#include <functional>

// The framework's push button. It is never a default button unless Default is set, so Return
// pushes it only then; a click (or Space while it has the focus) raises Action.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);
    PushButton(const QString &caption, QWidget *parent);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    bool Default() const { return isDefault(); }
    void setDefault(bool isDefaultButton) { QPushButton::setDefault(isDefaultButton); }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled) { QPushButton::setEnabled(enabled); }

    // Pushes the button from code, as a click would.
    void Push() { click(); }

    // The host window's Action handler.
    std::function<void()> Action;
};
