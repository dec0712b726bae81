// Draws the program's pictures. Icons are drawn on a 48-unit (or 32-, 18-unit) design grid and
// scaled, so the 128-pixel program icon is the same drawing as the 48-pixel one.
//
// The search field's pictures are sprite sheets whose geometry the field reads by fixed numbers:
//   SearchWell      30 x 93: rows at y 0 (disabled), 31 (enabled), 62 (focused); left cap x 0-13,
//                   one middle column x 15 that is stretched, right cap x 16-29
//   SearchPulldown  19 x 42: rows at y 0, 14, 28 (disabled, enabled, focused)
//   StopIconMask    39 x 13: columns at x 0, 13, 26 (normal, hover, pressed)
// Each "...Mask" picture is greyscale: black shows the pixel, white hides it, grey shows it partly.
#include "Generators.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter &)>;

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Renders a drawing made for a design grid of `unit` pixels at `size` pixels.
QImage render(int size, qreal unit, const Drawing &draw)
{
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / unit, size / unit);
    draw(p);
    return image;
}

// The colour half of a sprite: opaque, each pixel at its full (unpremultiplied) colour, so the
// mask alone decides how much of it shows; fully hidden pixels are white.
QImage colourOf(const QImage &image)
{
    QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < straight.width(); ++x)
            dst[x] = qAlpha(src[x]) == 0 ? qRgb(255, 255, 255) : (src[x] | 0xff000000u);
    }
    return out;
}

// The mask half: black where the drawing is opaque, white where it is transparent.
QImage maskOf(const QImage &image)
{
    QImage out(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            dst[x] = static_cast<uchar>(255 - qAlpha(src[x]));
    }
    return out;
}

QPainterPath roundedRectPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A glyph of the bold system font, centred on `centre` with the given cap height.
QPainterPath glyphPath(const QString &text, QPointF centre, qreal height)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    const qreal scale = height / box.height();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(path);
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor &from, const QColor &to)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

// --- Message icons (48) ---------------------------------------------------------------------

void drawWarning(QPainter &p)
{
    const QPolygonF triangle({QPointF(24, 6.5), QPointF(43, 40), QPointF(5, 40)});
    // A wide round-joined outline under a narrower fill gives the triangle soft corners.
    p.setPen(QPen(QColor(0x9a, 0x6a, 0x00), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0x9a, 0x6a, 0x00));
    p.drawPolygon(triangle);
    const QLinearGradient fill = vertical(4, 44, QColor(0xff, 0xe2, 0x5a), QColor(0xf2, 0xae, 0x00));
    p.setPen(QPen(QBrush(fill), 4.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPolygon(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRoundedRect(QRectF(21.8, 15, 4.4, 15.5), 2, 2);
    p.drawEllipse(QPointF(24, 35), 2.5, 2.5);
}

// The round badge of the question, error and add icons: a disc lit from the top left, light to
// dark, in a thin border.
void drawRoundBadge(QPainter &p, const QColor &light, const QColor &dark, const QColor &border)
{
    QRadialGradient fill(QPointF(20, 16), 26);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setPen(QPen(border, 1.2));
    p.setBrush(fill);
    p.drawEllipse(QPointF(24, 24), 20.5, 20.5);
}

void drawQuestion(QPainter &p)
{
    drawRoundBadge(p, QColor(0x7c, 0xb8, 0xff), QColor(0x1c, 0x5c, 0xc4), QColor(0x15, 0x45, 0x96));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(glyphPath(QStringLiteral("?"), QPointF(24, 24.5), 25));
}

void drawError(QPainter &p)
{
    drawRoundBadge(p, QColor(0xff, 0x7a, 0x66), QColor(0xc0, 0x16, 0x16), QColor(0x85, 0x0c, 0x0c));
    p.setPen(QPen(Qt::white, 5.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16.5, 16.5), QPointF(31.5, 31.5));
    p.drawLine(QPointF(31.5, 16.5), QPointF(16.5, 31.5));
}

// --- Preferences gear (32) ------------------------------------------------------------------

void drawGear(QPainter &p)
{
    QPainterPath gear;
    gear.addEllipse(QPointF(16, 16), 10.5, 10.5);
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-2.6, -15, 5.2, 8), 1.2, 1.2);
        QTransform t;
        t.translate(16, 16);
        t.rotate(i * 360.0 / teeth);
        gear = gear.united(t.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 4.3, 4.3);
    gear = gear.subtracted(hole);
    p.setPen(QPen(QColor(0x45, 0x49, 0x50), 1));
    p.setBrush(vertical(1, 31, QColor(0xd2, 0xd6, 0xdc), QColor(0x6c, 0x72, 0x7c)));
    p.drawPath(gear);
    // An inner ring gives the wheel some depth.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
    p.drawEllipse(QPointF(16, 16), 7.2, 7.2);
}

// --- Window icons (48) ----------------------------------------------------------------------

void drawPencil(QPainter &p)
{
    // A sheet of paper behind the pencil.
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6.5, 4.5, 28, 36), 2, 2);
    p.setPen(QPen(QColor(0xb8, 0xc8, 0xe0), 1.4));
    for (qreal y = 12; y < 36; y += 5.5)
        p.drawLine(QPointF(11, y), QPointF(30, y));

    p.save();
    p.translate(29, 27);
    p.rotate(-45);
    const QColor outline(0x4a, 0x3c, 0x18);
    p.setPen(QPen(outline, 0.9));
    // Eraser, ferrule, body, sharpened wood and lead, from the back to the tip.
    p.setBrush(QColor(0xf2, 0x8a, 0xa0));
    p.drawRoundedRect(QRectF(12, -4.5, 7, 9), 2, 2);
    p.setBrush(vertical(-4.5, 4.5, QColor(0xe8, 0xe8, 0xe8), QColor(0x90, 0x90, 0x90)));
    p.drawRect(QRectF(8, -4.5, 4.5, 9));
    p.setBrush(vertical(-4.5, 4.5, QColor(0xff, 0xd8, 0x40), QColor(0xe0, 0x9a, 0x00)));
    p.drawRect(QRectF(-12, -4.5, 20, 9));
    p.setBrush(QColor(0xf3, 0xd6, 0xa4));
    p.drawPolygon(QPolygonF({QPointF(-12, -4.5), QPointF(-12, 4.5), QPointF(-21, 0)}));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawPolygon(QPolygonF({QPointF(-18, -1.5), QPointF(-18, 1.5), QPointF(-21, 0)}));
    p.restore();
}

void drawAddSymbol(QPainter &p)
{
    drawRoundBadge(p, QColor(0x84, 0xe0, 0x88), QColor(0x1c, 0x96, 0x2c), QColor(0x13, 0x6a, 0x22));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(12, 21, 24, 6), 1.5, 1.5);
    p.drawRoundedRect(QRectF(21, 12, 6, 24), 1.5, 1.5);
}

void drawList(QPainter &p)
{
    p.setPen(QPen(QColor(0x8a, 0x8a, 0x8a), 1));
    p.setBrush(vertical(4, 44, Qt::white, QColor(0xee, 0xee, 0xee)));
    p.drawRoundedRect(QRectF(7.5, 3.5, 33, 41), 3, 3);
    const QColor bullets[] = {QColor(0xe0, 0x40, 0x30), QColor(0x2c, 0x8c, 0xe0), QColor(0x30, 0xb0, 0x40),
                              QColor(0xf0, 0xa0, 0x10)};
    for (int i = 0; i < 4; ++i) {
        const qreal y = 12 + i * 8.5;
        p.setPen(Qt::NoPen);
        p.setBrush(bullets[i]);
        p.drawEllipse(QPointF(14.5, y), 2.6, 2.6);
        p.setBrush(QColor(0x70, 0x70, 0x70));
        p.drawRoundedRect(QRectF(20, y - 1.3, i % 2 ? 11 : 15, 2.6), 1.3, 1.3);
    }
}

// --- List row pictures -----------------------------------------------------------------------

void drawCheck(QPainter &p)
{
    QPainterPath tick;
    tick.moveTo(6, 17);
    tick.lineTo(13, 24.5);
    tick.lineTo(26.5, 7.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x12, 0x6a, 0x20), 6.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(0x3c, 0xc0, 0x4c), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

// A clock face of radius `r`; the hands stand at ten past ten, which reads as a clock at a glance.
void drawClockFace(QPainter &p, QPointF c, qreal r)
{
    p.setPen(QPen(QColor(0x2a, 0x4e, 0x8c), r * 0.18));
    p.setBrush(vertical(c.y() - r, c.y() + r, Qt::white, QColor(0xe4, 0xea, 0xf2)));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(0x25, 0x25, 0x25), r * 0.17, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(-r * 0.45, -r * 0.26));
    p.drawLine(c, c + QPointF(r * 0.6, -r * 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x20, 0x20));
    p.drawEllipse(c, r * 0.12, r * 0.12);
}

void drawClock(QPainter &p)
{
    drawClockFace(p, QPointF(9, 9), 7.6);
}

// --- The program's icon: a calendar page with a clock --------------------------------------

void drawAppIcon(QPainter &p)
{
    const QRectF page(4.5, 8.5, 37, 35);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(vertical(page.top(), page.bottom(), Qt::white, QColor(0xea, 0xea, 0xea)));
    p.drawRoundedRect(page, 4, 4);
    // The red band along the top of the page, clipped to the page's rounded corners.
    p.save();
    p.setClipPath(roundedRectPath(page, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(page.top(), page.top() + 10, QColor(0xf0, 0x50, 0x44), QColor(0xc0, 0x1c, 0x1c)));
    p.drawRect(QRectF(page.left(), page.top(), page.width(), 10));
    p.restore();
    // Binder rings.
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 0.8));
    p.setBrush(vertical(4, 13, QColor(0xf4, 0xf4, 0xf4), QColor(0xa0, 0xa0, 0xa0)));
    p.drawRoundedRect(QRectF(12, 4.5, 3.5, 8.5), 1.6, 1.6);
    p.drawRoundedRect(QRectF(30.5, 4.5, 3.5, 8.5), 1.6, 1.6);
    // Days of the month.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col) {
            p.setBrush(row == 1 && col == 2 ? QColor(0xd0, 0x28, 0x20) : QColor(0xb4, 0xb4, 0xb4));
            p.drawRoundedRect(QRectF(9 + col * 6.2, 23 + row * 6.2, 4, 4), 0.8, 0.8);
        }
    }
    drawClockFace(p, QPointF(35.5, 35.5), 10);
}

// --- Add/remove pair ------------------------------------------------------------------------
// The pair is 23 pixels of "+" at x 0 and the "-" half from x 23 to the control's right edge;
// in the main window that is 45 by 20, so the halves are 23 x 20 and 22 x 20. The "+" half's
// right border doubles as the divider, so the "-" half has no left border.

enum class SegmentState { Normal, Disabled, Pressed };

QImage segment(bool add, SegmentState state)
{
    const int w = add ? 23 : 22;
    const int h = 20;
    QColor top, bottom, border, glyph;
    switch (state) {
    case SegmentState::Normal:
        top = QColor(0xfe, 0xfe, 0xfe), bottom = QColor(0xe2, 0xe2, 0xe2);
        border = QColor(0x94, 0x94, 0x94), glyph = QColor(0x3a, 0x3a, 0x3a);
        break;
    case SegmentState::Disabled:
        top = QColor(0xfa, 0xfa, 0xfa), bottom = QColor(0xf0, 0xf0, 0xf0);
        border = QColor(0xc6, 0xc6, 0xc6), glyph = QColor(0xb8, 0xb8, 0xb8);
        break;
    case SegmentState::Pressed:
        top = QColor(0xbe, 0xbe, 0xbe), bottom = QColor(0xd2, 0xd2, 0xd2);
        border = QColor(0x7a, 0x7a, 0x7a), glyph = QColor(0x15, 0x15, 0x15);
        break;
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(image.rect(), vertical(0, h, top, bottom));
    p.setPen(border);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    if (add)
        p.drawLine(0, 0, 0, h - 1);
    // Glyphs of whole pixels stay crisp at this size.
    if (add) {
        p.fillRect(8, 9, 8, 2, glyph);
        p.fillRect(11, 6, 2, 8, glyph);
    } else {
        p.fillRect(7, 9, 8, 2, glyph);
    }
    return image;
}

// --- Search field sprites -------------------------------------------------------------------

enum class Strip { Rows, Columns };

// A sprite sheet of three states, each drawn by `draw` at the origin of its own cell: the cells
// below one another (Rows) or side by side (Columns).
QImage threeStates(QSize cell, Strip strip, const std::function<void(QPainter &, int)> &draw)
{
    const bool rows = strip == Strip::Rows;
    QImage image = transparentImage(rows ? cell.width() : 3 * cell.width(), rows ? 3 * cell.height() : cell.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int state = 0; state < 3; ++state) {
        p.save();
        p.translate(rows ? 0 : state * cell.width(), rows ? state * cell.height() : 0);
        draw(p, state);
        p.restore();
    }
    return image;
}

// One 30 x 31 row of the well: a pill-shaped box whose straight part covers x 13 to 17,
// so column 15 can be stretched between the caps without a seam.
void drawWellRow(QPainter &p, int row)
{
    const QRectF pill(2.5, 4.5, 25, 22);
    const qreal radius = 10.5;
    if (row == 2) {
        // The focus ring: a soft blue halo round the box.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x5a, 0x9a, 0xe6, 120), 4.2));
        p.drawRoundedRect(pill, radius, radius);
    }
    const QColor fill = row == 0 ? QColor(0xf3, 0xf3, 0xf3) : QColor(Qt::white);
    const QColor border = row == 0   ? QColor(0xc2, 0xc2, 0xc2)
                          : row == 1 ? QColor(0x8c, 0x8c, 0x8c)
                                     : QColor(0x3d, 0x7f, 0xd6);
    p.setBrush(fill);
    p.setPen(QPen(border, 1));
    p.drawRoundedRect(pill, radius, radius);
    if (row != 0) {
        // A faint inner shadow under the top edge makes the box read as sunken.
        p.save();
        p.setClipPath(roundedRectPath(pill.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
        p.setPen(QPen(QColor(0, 0, 0, 38), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pill.translated(0, 1), radius, radius);
        p.restore();
    }
}

QImage searchWell()
{
    return threeStates(QSize(30, 31), Strip::Rows, [](QPainter &p, int row) {
        p.setClipRect(0, 0, 30, 31);
        drawWellRow(p, row);
    });
}

// The menu arrow: a small magnifier with a down arrow, 19 x 14 per row.
QImage searchPulldown()
{
    const QColor colours[] = {QColor(0xa8, 0xa8, 0xa8), QColor(0x55, 0x55, 0x55), QColor(0x2a, 0x2a, 0x2a)};
    return threeStates(QSize(19, 14), Strip::Rows, [&colours](QPainter &p, int row) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colours[row], 1.6));
        p.drawEllipse(QPointF(6.5, 6.2), 3.9, 3.9);
        p.setPen(QPen(colours[row], 2.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.6, 9.3), QPointF(12.2, 11.9));
        p.setPen(Qt::NoPen);
        p.setBrush(colours[row]);
        p.drawPolygon(QPolygonF({QPointF(13.5, 6), QPointF(18.5, 6), QPointF(16, 9.2)}));
    });
}

// The cancel button's shape: a round button with an "x" cut out; it is drawn black through
// this mask, so the three columns' strengths give the normal, hover and pressed greys.
QImage stopIcon()
{
    const qreal strength[] = {0.45, 0.62, 0.82};
    return threeStates(QSize(13, 13), Strip::Columns, [&strength](QPainter &p, int col) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, qRound(255 * strength[col])));
        p.drawEllipse(QPointF(6.5, 6.5), 6.2, 6.2);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, 1.7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.3, 4.3), QPointF(8.7, 8.7));
        p.drawLine(QPointF(8.7, 4.3), QPointF(4.3, 8.7));
    });
}

bool save(const QImage &image, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "vemmit_resgen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

namespace Generators {

bool WritePictures(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "vemmit_resgen: cannot make %s\n", qPrintable(folder));
        return false;
    }
    const QImage well = searchWell();
    const QImage pulldown = searchPulldown();
    const struct {
        const char *name;
        QImage image;
    } pictures[] = {
        {"006.png", render(48, 48, drawWarning)},
        {"035.png", render(48, 48, drawQuestion)},
        {"058.png", render(48, 48, drawError)},
        {"121.png", render(32, 32, drawGear)},
        {"PicAdd.png", segment(true, SegmentState::Normal)},
        {"PicAddDisabled.png", segment(true, SegmentState::Disabled)},
        {"PicAddPressed.png", segment(true, SegmentState::Pressed)},
        {"PicRemove.png", segment(false, SegmentState::Normal)},
        {"PicRemoveDisabled.png", segment(false, SegmentState::Disabled)},
        {"PicRemovePressed.png", segment(false, SegmentState::Pressed)},
        {"SearchPulldown.png", colourOf(pulldown)},
        {"SearchPulldownMask.png", maskOf(pulldown)},
        {"SearchWell.png", colourOf(well)},
        {"SearchWellMask.png", maskOf(well)},
        {"StopIconMask.png", maskOf(stopIcon())},
        {"Edit48.png", render(48, 48, drawPencil)},
        {"Symbol - Add48.png", render(48, 48, drawAddSymbol)},
        {"47.png", render(48, 48, drawList)},
        {"check32.png", render(32, 32, drawCheck)},
        {"app48.png", render(48, 48, drawAppIcon)},
        {"clock18.png", render(18, 18, drawClock)},
        // The desktop entry's and the windows' icon.
        {"vemmit.png", render(128, 48, drawAppIcon)},
    };
    bool ok = true;
    for (const auto &picture : pictures)
        ok = save(picture.image, folder, QString::fromUtf8(picture.name)) && ok;
    return ok;
}

} // namespace Generators
