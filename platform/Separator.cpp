/*
 * Shows a sunken line that turns upright whenever a resize leaves it taller than wide.
 */
#include "platform/Separator.h"

Separator::Separator(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

void Separator::resizeEvent(QResizeEvent *event)
{
    setFrameShape(height() > width() ? QFrame::VLine : QFrame::HLine);
    QFrame::resizeEvent(event);
}
