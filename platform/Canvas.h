#pragma once

#include <QWidget>

class Picture;

// The framework's canvas: a widget that draws its backdrop picture and whatever its owner
// paints. (Events, Graphics and focus handling are added by the controls work.)
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    Picture *Backdrop() const { return m_backdrop; }
    void setBackdrop(Picture *picture);
    void Refresh() { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Picture *m_backdrop = nullptr;
};
