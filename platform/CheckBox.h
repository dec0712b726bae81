#pragma once

#include <QCheckBox>

#include <functional>

// The framework's check box; Action is raised whenever Value changes, by a click or from code.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);
    CheckBox(const QString &caption, QWidget *parent);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void setValue(bool value) { setChecked(value); }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled) { QCheckBox::setEnabled(enabled); }

    // The host window's Action handler.
    std::function<void()> Action;
};
