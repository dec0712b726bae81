#include "TestSupport.h"
#include "platform/PlainArray.h"

#include <QtTest>

#include <cstdint>

// The growable array behind the list's columns, across the step from a malloc'd block to a
// block of its own (a megabyte and more).
class tst_PlainArray : public QObject {
    Q_OBJECT

    static bool holdsCounting(const PlainArray<qint64> &a, size_t count)
    {
        if (a.size() != count)
            return false;
        for (size_t i = 0; i < count; ++i) {
            if (a[i] != qint64(i))
                return false;
        }
        return true;
    }

private slots:
    void valuesSurviveEveryGrowthCopyMoveAndErase()
    {
        // 300,000 eight-byte values: 2.4 MB, past the point where the block is mapped on its own.
        const size_t count = 300000;
        PlainArray<qint64> a;
        for (size_t i = 0; i < count; ++i)
            a.push_back(qint64(i));
        QVERIFY(holdsCounting(a, count));
        // A long block starts on a huge page boundary, where such pages exist.
        QCOMPARE(reinterpret_cast<std::uintptr_t>(a.data()) % (size_t(2) << 20), std::uintptr_t(0));

        PlainArray<qint64> copy(a);
        QVERIFY(holdsCounting(copy, count));
        PlainArray<qint64> moved(std::move(copy));
        QVERIFY(holdsCounting(moved, count));
        PlainArray<qint64> small;
        small.push_back(7);
        small.swap(moved);
        QVERIFY(holdsCounting(small, count));
        QCOMPARE(moved.size(), size_t(1));
        QCOMPARE(moved[0], qint64(7));

        // Cleared and filled again in the same block.
        const qint64 *block = a.data();
        a.clear();
        for (size_t i = 0; i < count; ++i)
            a.push_back(qint64(i));
        QCOMPARE(a.data(), block);
        a.erase(a.begin() + 1, a.end() - 1);
        QCOMPARE(a.size(), size_t(2));
        QCOMPARE(a[1], qint64(count - 1));

        PlainArray<char> text;
        const QByteArray chunk(100000, 'x');
        for (int i = 0; i < 30; ++i)
            text.append(chunk.constData(), size_t(chunk.size()));
        QCOMPARE(text.size(), size_t(3000000));
        QCOMPARE(QByteArray(text.data() + 2999990, 10), QByteArray(10, 'x'));
    }

    // As with std::vector, a value may come from the array itself while the array grows and its
    // block moves: within malloc's blocks, from a malloc'd block to a mapped one, and between
    // mapped blocks.
    void ownValuesSurviveGrowth()
    {
        PlainArray<qint64> a;
        a.push_back(1);
        for (size_t i = 1; i < 600000; ++i)
            a.push_back(a[i - 1] + 1);
        QCOMPARE(a[599999], qint64(600000));

        PlainArray<qint64> b;
        b.push_back(5);
        b.resize(400000, b[0]);
        QCOMPARE(b[399999], qint64(5));

        PlainArray<qint64> c;
        c.push_back(0);
        c.push_back(1);
        while (c.size() < 400000)
            c.append(c.data(), c.size());
        QCOMPARE(c.size(), size_t(524288));
        QCOMPARE(c[524287], qint64(1));
        QCOMPARE(c[524286], qint64(0));
    }
};

VEMMIT_TEST(tst_PlainArray)
#include "tst_PlainArray.moc"
