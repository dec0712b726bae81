/*
 * Checks how EdgeLocks places child widgets when their container differs from its design size.
 * Each case locks a control with its design rectangle and a set of edges, calls place() with a
 * container size and compares the resulting geometry. The containers are never shown, as the
 * geometry is set without that. A second test places the same controls twice to see which heights
 * survive a change made in between.
 */
#include "TestSupport.h"

#include "platform/EdgeLocks.h"

#include <QWidget>
#include <QtTest>

namespace {

// The container size that the design rectangles belong to. Growth or shrinkage is counted from
// here: 600 x 500 is 150 wider and 136 higher, 260 x 160 is 190 narrower and 204 lower.
const QSize kDesign(450, 364);

} // namespace

class tst_EdgeLocks : public QObject {
    Q_OBJECT
private slots:
    // Rectangles of the main window's controls at its design size of 450 x 364.
    void place_data()
    {
        QTest::addColumn<QRect>("design");
        QTest::addColumn<int>("edges");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        using E = EdgeLocks;
        QTest::newRow("left only stays") << QRect(8, 10, 248, 20) << int(E::Left | E::Top) << QSize(600, 500)
                                         << QRect(8, 10, 248, 20);
        // The left edge moves by the extra width, 282 + 150 = 432. Neither top nor bottom is
        // locked, and the control then keeps its design y and height.
        QTest::newRow("right only moves")
            << QRect(282, 10, 145, 20) << int(E::Right) << QSize(600, 500) << QRect(432, 10, 145, 20);
        // Both sides keep their distance, so the width takes up the change: 172 + 150 = 322.
        QTest::newRow("left and right stretch")
            << QRect(268, 6, 172, 26) << int(E::Left | E::Right) << QSize(600, 500) << QRect(268, 6, 322, 26);
        QTest::newRow("top and bottom stretch")
            << QRect(0, 42, 450, 281) << int(E::Left | E::Top | E::Right | E::Bottom) << QSize(600, 500)
            << QRect(0, 42, 600, 417);
        // 333 + 136 = 469, while the height stays 20.
        QTest::newRow("bottom only moves")
            << QRect(8, 333, 45, 20) << int(E::Left | E::Bottom) << QSize(600, 500) << QRect(8, 469, 45, 20);
        // 450 - 190 = 260 and 281 - 204 = 77.
        QTest::newRow("smaller: stretched shrinks")
            << QRect(0, 42, 450, 281) << int(E::Left | E::Top | E::Right | E::Bottom) << QSize(260, 160)
            << QRect(0, 42, 260, 77);
        // 172 - 190 would be -18, and the width is held at 0 instead. The left edge stays at 268
        // although that lies outside the container.
        QTest::newRow("smaller: stretch stops at 0")
            << QRect(268, 6, 172, 26) << int(E::Left | E::Right) << QSize(260, 160) << QRect(268, 6, 0, 26);
        // 282 - 190 = 92 and 333 - 204 = 129. The size of a moved control does not change.
        QTest::newRow("smaller: right and bottom move")
            << QRect(282, 333, 145, 20) << int(E::Right | E::Bottom) << QSize(260, 160) << QRect(92, 129, 145, 20);
        QTest::newRow("no size: the design size")
            << QRect(282, 333, 145, 20) << int(E::Right | E::Bottom) << QSize(0, 0) << QRect(282, 333, 145, 20);
    }
    void place()
    {
        QFETCH(QRect, design);
        QFETCH(int, edges);
        QFETCH(QSize, size);
        QWidget container;
        auto *control = new QWidget(&container);
        EdgeLocks locks(kDesign);
        locks.lock(control, design, EdgeLocks::Edges(edges));
        locks.place(size);
        QTEST(control->geometry(), "expected");
    }

    // A control that sets its own height after the first placement keeps it, unless it is
    // locked top and bottom.
    void keepsOwnHeight()
    {
        QWidget container;
        auto *field = new QWidget(&container);
        auto *list = new QWidget(&container);
        EdgeLocks locks(kDesign);
        locks.lock(field, QRect(268, 6, 172, 26), EdgeLocks::Left | EdgeLocks::Right);
        locks.lock(list, QRect(0, 42, 450, 281),
                   EdgeLocks::Left | EdgeLocks::Top | EdgeLocks::Right | EdgeLocks::Bottom);
        // This first placement gives both controls their design rectangles. The heights set
        // afterwards count as the controls' own.
        locks.place(kDesign);
        field->resize(field->width(), 31);
        list->resize(list->width(), 31);
        locks.place(QSize(600, 500));
        // The width still follows the lock, 172 + 150 = 322, but the height of 31 is kept. The
        // list is locked top and bottom, so its 31 is overwritten with 281 + 136 = 417.
        QCOMPARE(field->geometry(), QRect(268, 6, 322, 31));
        QCOMPARE(list->geometry(), QRect(0, 42, 600, 417));
    }
};

VEMMIT_TEST(tst_EdgeLocks)
#include "tst_EdgeLocks.moc"
