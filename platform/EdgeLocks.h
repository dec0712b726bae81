#pragma once

#include <QFlags>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// A window's controls laid out by the edges they are locked to: each keeps the distance it has
// at the design size to every edge it is locked to. Locked left and right it stretches, locked
// top and bottom it grows; locked to one edge of a pair it keeps its size and moves with that edge.
class EdgeLocks {
public:
    enum Edge { Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    explicit EdgeLocks(QSize designSize) : m_designSize(designSize) {}

    // Records a control's rectangle at the design size and the edges it keeps its distance to.
    void lock(QWidget *control, const QRect &design, Edges edges);

    // Places every control recorded for a container of this size (a side of 0 or less: the design
    // size's). A control's first placement gives it its design height; later ones keep the height
    // it has since set itself (as it opens, say) unless it is locked top and bottom. A stretched
    // side never goes below 0.
    void place(QSize size);

private:
    struct Lock {
        QWidget *control;
        QRect design;
        Edges edges;
        bool placed = false;
    };
    QSize m_designSize;
    std::vector<Lock> m_locks;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EdgeLocks::Edges)
