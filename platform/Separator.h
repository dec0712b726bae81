#pragma once

#include <QFrame>

// The framework's separator: a sunken line across the control's width (or height, if it is
// taller than wide).
class Separator : public QFrame {
    Q_OBJECT
public:
    explicit Separator(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
