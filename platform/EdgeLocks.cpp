/*
 * Positions controls from the rectangles recorded by lock. Margins are worked out afresh from the
 * design size on each call to place, so repeated resizing adds up no drift. The control pointers
 * are not owned and must still be valid when place runs.
 */
#include "platform/EdgeLocks.h"

#include <QWidget>

#include <algorithm>

void EdgeLocks::lock(QWidget *control, const QRect &design, Edges edges)
{
    m_locks.push_back({control, design, edges});
}

void EdgeLocks::place(QSize size)
{
    const int w = size.width() > 0 ? size.width() : m_designSize.width();
    const int h = size.height() > 0 ? size.height() : m_designSize.height();
    for (Lock &lock : m_locks) {
        const QRect &d = lock.design;
        // With a design width of 400, a control at x 300 and 80 wide has a margin of 20. In a
        // width of 500, locked right it moves to x 400; locked left and right it becomes 180 wide.
        const int rightMargin = m_designSize.width() - (d.x() + d.width());
        const int bottomMargin = m_designSize.height() - (d.y() + d.height());
        int x = d.x();
        int width = d.width();
        if (lock.edges.testFlag(Right) && lock.edges.testFlag(Left))
            width = std::max(0, w - rightMargin - d.x());
        else if (lock.edges.testFlag(Right))
            x = w - rightMargin - d.width();
        int y = d.y();
        int height = lock.placed ? lock.control->height() : d.height();
        if (lock.edges.testFlag(Bottom) && lock.edges.testFlag(Top))
            height = std::max(0, h - bottomMargin - d.y());
        else if (lock.edges.testFlag(Bottom))
            y = h - bottomMargin - d.height();
        lock.control->setGeometry(x, y, width, height);
        lock.placed = true;
    }
}
