#include "TestSupport.h"

#include "app/Pictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Accessor {
    const char *name;
    Picture *(*get)();
    int width;
    int height;
};

const Accessor kAccessors[] = {
    {"Exclaim48", Exclaim48, 48, 48},
    {"Help48", Help48, 48, 48},
    {"Error48", Error48, 48, 48},
    {"prefs32", prefs32, 32, 32},
    {"PicAdd", PicAdd, 23, 20},
    {"PicAddDisabled", PicAddDisabled, 23, 20},
    {"PicAddPressed", PicAddPressed, 23, 20},
    {"PicRemove", PicRemove, 22, 20},
    {"PicRemoveDisabled", PicRemoveDisabled, 22, 20},
    {"PicRemovePressed", PicRemovePressed, 22, 20},
    {"SearchPulldown", SearchPulldown, 19, 42},
    {"SearchPulldownMask", SearchPulldownMask, 19, 42},
    {"SearchWell", SearchWell, 30, 93},
    {"SearchWellMask", SearchWellMask, 30, 93},
    {"StopIconMask", StopIconMask, 39, 13},
    {"Edit48", Edit48, 48, 48},
    {"SymbolAdd48", SymbolAdd48, 48, 48},
    {"List48", List48, 48, 48},
    {"check32", check32, 32, 32},
    {"app48", app48, 48, 48},
    {"clock18", clock18, 18, 18},
};

// How much of a mask pixel shows: 0 hidden (white) to 255 fully shown (black).
int shown(const Picture *mask, int x, int y)
{
    return 255 - qGray(mask->image().pixel(x, y));
}

} // namespace

class tst_Pictures : public QObject {
    Q_OBJECT

private slots:
    void accessorGivesPictureOfItsSize_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kAccessors)); ++i)
            QTest::newRow(kAccessors[i].name) << i;
    }

    void accessorGivesPictureOfItsSize()
    {
        QFETCH(int, index);
        const Accessor &a = kAccessors[index];
        Picture *pic = a.get();
        QVERIFY(pic);
        QCOMPARE(pic->Width(), a.width);
        QCOMPARE(pic->Height(), a.height);
        // Loaded once and shared: every caller gets the same object.
        QCOMPARE(a.get(), pic);
    }

    void openGivesNullForMissingOrUnreadableFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("035.png"));
        QCOMPARE(Picture::Open(path), nullptr);

        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not an image");
        junk.close();
        QCOMPARE(Picture::Open(path), nullptr);

        // A readable file put in its place later opens.
        QVERIFY(QFile::remove(path));
        QVERIFY(Help48()->image().save(path, "PNG"));
        std::unique_ptr<Picture> pic(Picture::Open(path));
        QVERIFY(pic);
        QCOMPARE(pic->Width(), 48);
    }

    // The search field cuts its parts out of these sheets by fixed coordinates.
    void searchWellRowsAreSeparateAndStretchable()
    {
        const Picture *well = SearchWell();
        const Picture *mask = SearchWellMask();
        QVERIFY(well && mask);
        for (int row : {0, 31, 62}) {
            for (int x = 0; x < 30; ++x) {
                QVERIFY2(shown(mask, x, row) == 0, "a row's top line must be hidden");
                QVERIFY2(shown(mask, x, row + 30) == 0, "a row's bottom line must be hidden");
            }
            // The box is opaque in the middle and hidden outside its rounded corners.
            QCOMPARE(shown(mask, 15, row + 15), 255);
            QCOMPARE(shown(mask, 0, row + 3), 0);
            QCOMPARE(shown(mask, 29, row + 27), 0);
            if (row != 62) { // only the focus ring reaches the sprite's outer columns
                QCOMPARE(shown(mask, 0, row + 15), 0);
                QCOMPARE(shown(mask, 29, row + 15), 0);
            }
            // Column 15 is stretched between the caps, so it must match the caps' inner edges.
            for (int y = row; y < row + 31; ++y) {
                QCOMPARE(shown(mask, 15, y), shown(mask, 13, y));
                QCOMPARE(shown(mask, 15, y), shown(mask, 16, y));
                QCOMPARE(well->image().pixel(15, y), well->image().pixel(16, y));
            }
        }
        // Disabled, enabled and focused rows look different: the fill, then the border.
        QVERIFY(well->image().pixel(15, 15) != well->image().pixel(15, 31 + 15));
        QVERIFY(well->image().pixel(15, 31 + 4) != well->image().pixel(15, 62 + 4));
    }

    void searchPulldownRowsGetDarkerFromDisabledToFocused()
    {
        const Picture *arrow = SearchPulldown();
        const Picture *mask = SearchPulldownMask();
        QVERIFY(arrow && mask);
        int previous = 256;
        for (int row : {0, 14, 28}) {
            // The darkest shown pixel of the row stands for its colour.
            int darkest = 255;
            int shownPixels = 0;
            for (int y = row; y < row + 14; ++y) {
                for (int x = 0; x < 19; ++x) {
                    if (shown(mask, x, y) == 255) {
                        ++shownPixels;
                        darkest = std::min(darkest, qGray(arrow->image().pixel(x, y)));
                    }
                }
            }
            QVERIFY(shownPixels > 10);
            QVERIFY(shown(mask, 0, row) == 0);
            QVERIFY(darkest < previous);
            previous = darkest;
        }
    }

    void stopIconColumnsStrengthenFromNormalToPressed()
    {
        const Picture *mask = StopIconMask();
        QVERIFY(mask);
        int previous = 0;
        for (int col : {0, 13, 26}) {
            QCOMPARE(shown(mask, col + 6, 6), 0); // the "x" is cut out
            QCOMPARE(shown(mask, col, 0), 0);     // round, so the corner is hidden
            const int ring = shown(mask, col + 6, 1);
            QVERIFY(ring > previous);
            previous = ring;
        }
    }
};

VEMMIT_TEST(tst_Pictures)
#include "tst_Pictures.moc"
