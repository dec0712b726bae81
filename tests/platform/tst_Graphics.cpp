/*
 * Checks text layout, drawing, masks and colour arithmetic by looking at results, mostly single
 * pixels of small images. The WholeLines tests derive width and height from the metrics of the
 * application font, so they do not depend on which font is installed. The drawing tests paint
 * through a Graphics on a QImage or Picture and then read pixels just inside and just outside the
 * expected area. Graphics objects on an image live in an inner block or a single statement, so
 * they are gone before the pixels are read.
 */
#include "TestSupport.h"

#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/WholeLines.h"

#include <QtTest>

class tst_Graphics : public QObject {
    Q_OBJECT
private slots:
    // A text that does not fit its height ends on its last whole line, which says that more follows.
    void wholeLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("heightInLines");
        QTest::addColumn<QStringList>("expected");
        const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta");
        // A line broken between words keeps the space at its end. A line that is cut short loses
        // that space before the "…", as the next row shows.
        QTest::newRow("fits") << words << 3.0 << QStringList{"alpha beta ", "gamma delta ", "epsilon zeta"};
        QTest::newRow("two of three lines") << words << 2.5 << QStringList{"alpha beta ", "gamma delta…"};
        QTest::newRow("less than a line keeps the first") << words << 0.5 << QStringList{"alpha beta…"};
        // The break ends the line although there is room for more, so the "…" follows "alpha"
        // directly and nothing of "beta" is pulled up.
        QTest::newRow("line break ends the last line") << "alpha\nbeta gamma" << 1.0 << QStringList{"alpha…"};
        // An empty text gives one empty line, not an empty list.
        QTest::newRow("empty") << "" << 1.0 << QStringList{""};
    }
    void wholeLines()
    {
        QFETCH(QString, text);
        QFETCH(double, heightInLines);
        QFETCH(QStringList, expected);
        const QFont font = QApplication::font();
        const QFontMetricsF metrics(font);
        // Room for "gamma delta " but not for "gamma delta epsilon", with or without the ellipsis.
        const double width = metrics.horizontalAdvance(QStringLiteral("gamma delta …")) + 1;
        // The first line needs the font's height and each further one a line spacing, with half a
        // pixel to spare for rounding. At 2.5 this is one and a half spacings plus a line, enough
        // for two lines but not for three.
        const double height = (heightInLines - 1) * metrics.lineSpacing() + metrics.height() + 0.5;
        QCOMPARE(WholeLines(text, font, width, height), expected);
    }

    // A word wider than the line (an address, a text without spaces) is broken where the line
    // ends: no line runs past the width, and a text left over still ends with "…".
    void longWordBreaksWhereTheLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QString word;
        // 200 letters without a space, far more than three lines of this width can hold, so some
        // text is left over in each row.
        for (int i = 0; i < 200; ++i)
            word += QChar(u'a' + i % 26);
        QTest::newRow("one line of a long word") << word << 1;
        QTest::newRow("three lines of a long word") << word << 3;
        QTest::newRow("words, then a long word") << QStringLiteral("see the page ") + word << 3;
        QTest::newRow("a long word after a line break") << QStringLiteral("see\n") + word << 2;
    }
    void longWordBreaksWhereTheLineEnds()
    {
        QFETCH(QString, text);
        // The count sets the height and is also the number of lines expected back.
        QFETCH(int, lines);
        const QFont font = QApplication::font();
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(QStringLiteral("gamma delta …")) + 1;
        const double height = (lines - 1) * metrics.lineSpacing() + metrics.height() + 0.5;
        const QStringList shown = WholeLines(text, font, width, height);
        QCOMPARE(shown.size(), lines);
        for (const QString &line : shown)
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
        QVERIFY2(shown.last().endsWith(QChar(0x2026)), qPrintable(shown.last()));
        // The lines before the last are the text's own, each broken inside the word only where
        // its next character would not fit.
        qsizetype at = 0;
        // The last line is left out, as its "…" is not part of the text. In the loop, at is the
        // index of the first character not yet accounted for.
        for (int i = 0; i + 1 < shown.size(); ++i) {
            const QString &line = shown[i];
            QCOMPARE(text.mid(at, line.size()), line);
            at += line.size();
            // The line break belongs to neither line, so it is stepped over. A line that ends at
            // one may be short, hence no check of its width.
            if (text.at(at) == QLatin1Char('\n')) {
                ++at;
                continue;
            }
            // A line ending in a space was broken between words and may have room left. Any other
            // line must be full: with the next character added it has to exceed the width.
            if (!line.endsWith(QLatin1Char(' ')))
                QVERIFY2(metrics.horizontalAdvance(line + text.at(at)) > width, qPrintable(line));
        }
        // Without its "…" the last line must continue the text exactly where the lines before it
        // stopped.
        QVERIFY(text.mid(at).startsWith(shown.last().chopped(1)));
    }

    void maskFoldsIntoAlpha();
    void maskMadeBlackShowsEverything();
    void drawPictureSourceToDestination();
    void drawLineCoversBothEnds();
    void fillRectIsExact();
    void drawStringSitsOnBaseline();
    void wrappedStringTakesOneRowALine();
    void hsvHalvesGreys_data();
    void hsvHalvesGreys();
    void hsvRoundTrip();
    void newPictureSizes();
};

// In a mask black shows the picture and white hides it, with greys in between. The result is read
// through drawable(), which combines the two.
void tst_Graphics::maskFoldsIntoAlpha()
{
    Picture pic(3, 1);
    pic.image().fill(QColor(200, 0, 0));
    Picture *mask = pic.Mask(true);
    QVERIFY(mask);
    // With false the existing mask is returned, so both calls must give the same object.
    QCOMPARE(pic.Mask(false), mask);
    mask->image().setPixelColor(0, 0, Qt::black);
    mask->image().setPixelColor(1, 0, Qt::white);
    mask->image().setPixelColor(2, 0, QColor(128, 128, 128));
    // This format keeps colour and alpha apart, so the red of 200 can be compared directly.
    const QImage shown = pic.drawable().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 255);
    QCOMPARE(qRed(shown.pixel(0, 0)), 200);
    QCOMPARE(qAlpha(shown.pixel(1, 0)), 0);
    // A mask grey of 128 leaves an alpha of 255 - 128 = 127, give or take one for rounding.
    QVERIFY(qAbs(qAlpha(shown.pixel(2, 0)) - 127) <= 1);

    // Drawing into the mask after a first use is seen at the next use.
    mask->Graphics()->FillRect(0, 0, 3, 1); // foreground black: show everything
    // This pixel was hidden above. It would still be so if drawable() returned the earlier
    // combination without noticing that the mask has changed.
    QCOMPARE(qAlpha(pic.drawable().pixel(1, 0)), 255);
}

// Mask(false) does not create a mask, it gives null while there is none. Mask(true) creates one,
// and a new mask that has not been drawn on hides nothing.
void tst_Graphics::maskMadeBlackShowsEverything()
{
    Picture pic(2, 2);
    pic.image().fill(Qt::blue);
    QVERIFY(!pic.HasMask());
    QVERIFY(pic.Mask(false) == nullptr);
    pic.Mask(true);
    QCOMPARE(pic.drawable().pixelColor(1, 1), QColor(Qt::blue));
}

void tst_Graphics::drawPictureSourceToDestination()
{
    // A sprite of three one-pixel columns, red, green, blue; the middle one stretched over 5 pixels.
    Picture sprite(3, 2);
    sprite.image().setPixelColor(0, 0, Qt::red);
    sprite.image().setPixelColor(1, 0, Qt::green);
    sprite.image().setPixelColor(2, 0, Qt::blue);
    // The pixels (0, 1) and (2, 1) are never set. The last part of the test needs them to be
    // transparent from the start.
    sprite.image().setPixelColor(1, 1, Qt::yellow);

    QImage target(10, 3, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        Graphics g(&target);
        // Own size: the yellow pixel stretched over the picture's 3 by 2 pixels.
        g.DrawPicture(&sprite, 0, 0, Graphics::OwnSize, Graphics::OwnSize, 1, 1, 1, 1);
        // The green pixel at (1, 0) of the sprite is stretched to 5 by 1 at (2, 1), covering x
        // from 2 to 6. It comes second, so it replaces the yellow already at (2, 1).
        g.DrawPicture(&sprite, 2, 1, 5, 1, 1, 0, 1, 1);
        // A null picture is accepted and draws nothing.
        g.DrawPicture(nullptr, 0, 0);
    }
    for (int x = 2; x < 7; ++x)
        QCOMPARE(target.pixelColor(x, 1), QColor(Qt::green));
    QCOMPARE(target.pixelColor(7, 1), QColor(Qt::white));
    // The yellow area covers x from 0 to 2 and y from 0 to 1. The points (3, 0) and (0, 2) checked
    // below lie just outside it.
    QCOMPARE(target.pixelColor(0, 0), QColor(Qt::yellow));
    QCOMPARE(target.pixelColor(2, 0), QColor(Qt::yellow));
    QCOMPARE(target.pixelColor(1, 1), QColor(Qt::yellow));
    QCOMPARE(target.pixelColor(3, 0), QColor(Qt::white));
    QCOMPARE(target.pixelColor(0, 2), QColor(Qt::white));

    // The sprite's transparent pixels leave the target alone.
    QImage clear(3, 2, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::white);
    Graphics(&clear).DrawPicture(&sprite, 0, 0);
    QCOMPARE(clear.pixelColor(0, 1), QColor(Qt::white));
    QCOMPARE(clear.pixelColor(0, 0), QColor(Qt::red));
}

// Both end points are painted, so a line from y 1 to y 8 covers eight pixels. The white neighbours
// at x 1 and x 3 show that it is one pixel wide and not blurred across columns.
void tst_Graphics::drawLineCoversBothEnds()
{
    QImage target(5, 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        Graphics g(&target);
        g.setForeColor(RGB(0, 0, 0));
        g.DrawLine(2, 1, 2, 8);
    }
    QCOMPARE(target.pixelColor(2, 0), QColor(Qt::white));
    QCOMPARE(target.pixelColor(2, 1), QColor(Qt::black));
    QCOMPARE(target.pixelColor(2, 8), QColor(Qt::black));
    QCOMPARE(target.pixelColor(2, 9), QColor(Qt::white));
    QCOMPARE(target.pixelColor(1, 4), QColor(Qt::white));
    QCOMPARE(target.pixelColor(3, 4), QColor(Qt::white));
}

void tst_Graphics::fillRectIsExact()
{
    QImage target(6, 6, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        Graphics g(&target);
        g.setForeColor(RGB(10, 20, 30));
        // Covers x from 1 to 3 and y from 2 to 3. The checks take two opposite corners inside and
        // the first pixel beyond the right and the lower side.
        g.FillRect(1, 2, 3, 2);
        g.FillRect(0, 0, 0, 5); // empty: nothing
    }
    QCOMPARE(target.pixelColor(1, 2), QColor(10, 20, 30));
    QCOMPARE(target.pixelColor(3, 3), QColor(10, 20, 30));
    QCOMPARE(target.pixelColor(4, 3), QColor(Qt::white));
    QCOMPARE(target.pixelColor(1, 4), QColor(Qt::white));
    QCOMPARE(target.pixelColor(0, 0), QColor(Qt::white));
}

void tst_Graphics::drawStringSitsOnBaseline()
{
    QImage target(60, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    int ascent = 0;
    {
        Graphics g(&target);
        g.setTextSize(20);
        // The ascent belongs to the current text size, so it is read after setTextSize() and kept
        // for the check after the block.
        ascent = g.TextAscent();
        QVERIFY(ascent > 10);
        QVERIFY(g.StringWidth(QStringLiteral("HH")) > g.StringWidth(QStringLiteral("H")));
        g.DrawString(QStringLiteral("H"), 5, 30);
    }
    // "H" stands on the baseline: ink on the row above it, none below it.
    auto inkOnRow = [&](int y) {
        // Only pixels darker than middle grey count as ink, so faint smoothing at the edge of the
        // letter is ignored.
        for (int x = 0; x < target.width(); ++x)
            if (qGray(target.pixel(x, y)) < 128)
                return true;
        return false;
    };
    // The baseline is at y 30, so row 29 is the last one above it. Row 30 itself is left
    // unchecked.
    QVERIFY(inkOnRow(29));
    QVERIFY(!inkOnRow(31));
    // Nothing may reach higher than the ascent above the baseline.
    QVERIFY(!inkOnRow(30 - ascent - 1));
}

void tst_Graphics::wrappedStringTakesOneRowALine()
{
    QImage target(80, 120, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    double height = 0;
    {
        Graphics g(&target);
        g.setTextSize(12);
        const QString text = QStringLiteral("one two three four five six");
        // Measured with the same width of 60 that the text is then drawn with, so both must wrap
        // at the same words.
        height = g.StringHeight(text, 60);
        g.DrawString(text, 0, 12, 60);
    }
    QVERIFY(height > 40); // several lines
    // Ink on the last line's rows, not only on the first line's.
    bool inkLow = false;
    // For a height of 45 this looks at rows 33 to 52, around the last line. The bound on the image
    // height keeps pixel() within the image.
    for (int y = static_cast<int>(height) - 12; y < static_cast<int>(height) + 8 && y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            inkLow = inkLow || qGray(target.pixel(x, y)) < 128;
    QVERIFY(inkLow);
}

void tst_Graphics::hsvHalvesGreys_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("half");
    QTest::newRow("text grey") << 112 << 56;
    QTest::newRow("placeholder grey") << 208 << 104;
    QTest::newRow("black") << 0 << 0;
    // Half of 255 is 127.5, and the expected 127 settles that the fraction is dropped.
    QTest::newRow("white") << 255 << 127;
}

void tst_Graphics::hsvHalvesGreys()
{
    QFETCH(int, grey);
    QFETCH(int, half);
    const QColor c = RGB(grey, grey, grey);
    // A grey has neither hue nor saturation. Both are exactly 0, so halving the value alone must
    // give a grey again, without a tint.
    QCOMPARE(ColorHue(c), 0.0);
    QCOMPARE(ColorSaturation(c), 0.0);
    QCOMPARE(HSV(ColorHue(c), ColorSaturation(c), ColorValue(c) / 2), RGB(half, half, half));
}

void tst_Graphics::hsvRoundTrip()
{
    const QColor c = RGB(48, 140, 198);
    const QColor back = HSV(ColorHue(c), ColorSaturation(c), ColorValue(c));
    // Red and green are recalculated from hue and saturation and may be off by one. Blue is the
    // largest component and so sets the value itself, which is why it must come back exactly.
    QVERIFY(qAbs(back.red() - 48) <= 1);
    QVERIFY(qAbs(back.green() - 140) <= 1);
    QCOMPARE(back.blue(), 198);
    // Components outside the range are clamped: 300 becomes 255 and -5 becomes 0.
    QCOMPARE(RGB(300, -5, 7), QColor(255, 0, 7));
}

void tst_Graphics::newPictureSizes()
{
    std::unique_ptr<Picture> p = NewPicture(19, 42, 32);
    QVERIFY(p);
    QCOMPARE(p->Width(), 19);
    QCOMPARE(p->Height(), 42);
    // A new picture starts out transparent.
    QCOMPARE(qAlpha(p->image().pixel(3, 3)), 0);
    // A width of 0 gives a null pointer, not an empty picture.
    QVERIFY(!NewPicture(0, 5, 32));

    // A null picture has nothing to draw on, but still measures.
    Picture empty;
    // From here on any Qt warning fails the test, such as the one QPainter prints when it is
    // started on a null image.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    std::unique_ptr<Graphics> g = empty.Graphics();
    g->FillRect(0, 0, 5, 5);
    QVERIFY(g->StringWidth(QStringLiteral("abc")) > 0);
}

VEMMIT_TEST(tst_Graphics)
#include "tst_Graphics.moc"
