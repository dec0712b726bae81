#include "platform/Canvas.h"

#include "platform/Picture.h"

#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent) {}

void Canvas::setBackdrop(Picture *picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backdrop && !m_backdrop->IsNull())
        painter.drawImage(0, 0, m_backdrop->image());
}
