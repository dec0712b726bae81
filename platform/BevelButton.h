#pragma once

#include <QToolButton>

#include <functional>

// The framework's bevel button: a caption drawn on a flat-bevelled button. Its Action runs on
// a click; the caption is shown as plain text.
class BevelButton : public QToolButton {
    Q_OBJECT
public:
    explicit BevelButton(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void setBold(bool bold);
    bool Bold() const { return font().bold(); }
    // Sizes are pixels, as the framework's points at 72 dpi.
    void setTextSize(int size);
    int TextSize() const { return font().pixelSize(); }
    void setAcceptFocus(bool accept);
    void setVisible(bool visible) override { QToolButton::setVisible(visible); }
    bool Visible() const { return !isHidden(); }

    // Raises Action as a click would.
    void Push() { click(); }

    std::function<void()> Action;

private:
    QString m_caption;
};
