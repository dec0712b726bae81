/*
 * Draws text, shapes and pictures through a QPainter that is either owned, for an image, or
 * borrowed from the caller. Without a painter the drawing calls do nothing, while the text
 * measurements still work because they depend only on the font. Measuring and drawing text both
 * build their font in currentFont, so they agree on sizes. Drawing calls that change the painter's
 * state wrap the change in save and restore, so it does not reach later calls; the clip is meant
 * to last and is set outside them.
 */
#include "platform/Graphics.h"

#include "platform/Picture.h"
#include "platform/WholeLines.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

Graphics::Graphics(QImage *image) : m_width(image->width()), m_height(image->height()), m_baseFont(QApplication::font())
{
    // A null image has nothing to draw on: the surface then only measures.
    if (!image->isNull()) {
        // The image must outlive this painter, which goes on drawing into it.
        m_ownPainter = std::make_unique<QPainter>(image);
        m_painter = m_ownPainter.get();
    }
}

// The painter stays the caller's: it is not deleted here and must outlive the surface.
Graphics::Graphics(QPainter *painter, int width, int height, const QFont &font)
    : m_painter(painter), m_width(width), m_height(height), m_baseFont(font)
{
}

Graphics::~Graphics() = default;

QFont Graphics::currentFont() const
{
    QFont font = m_baseFont;
    // The two system names keep the base font's family; another name replaces it.
    if (!m_textFont.isEmpty() && m_textFont != QLatin1String("System") && m_textFont != QLatin1String("SmallSystem"))
        font.setFamily(m_textFont);
    // Rounded to whole pixels but never below 1, as Qt rejects a pixel size of 0: 0.4 gives 1. A
    // size of 0 or less keeps the base font's own.
    if (m_textSize > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_textSize))));
    font.setBold(m_bold);
    return font;
}

double Graphics::StringWidth(const QString &text) const
{
    CountCharactersLaidOut(text.size());
    return QFontMetricsF(currentFont()).horizontalAdvance(text);
}

namespace {

// Lays the text out in lines no wider than the width; returns the layout's lines' count.
int layoutLines(QTextLayout &layout, double width)
{
    const double spacing = QFontMetricsF(layout.font()).lineSpacing();
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next createLine, since it decides where this line
        // ends and the next begins.
        line.setLineWidth(width);
        // Each line below the one before; unplaced lines would all sit on the first.
        line.setPosition(QPointF(0, lines * spacing));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

double Graphics::StringHeight(const QString &text, double wrapWidth) const
{
    const QFontMetricsF metrics(currentFont());
    if (wrapWidth <= 0)
        return metrics.height();
    QTextLayout layout(text, currentFont());
    // Empty text still takes the height of one line.
    const int lines = std::max(1, layoutLines(layout, wrapWidth));
    return lines * metrics.lineSpacing();
}

int Graphics::TextAscent() const
{
    return QFontMetrics(currentFont()).ascent();
}

int Graphics::TextHeight() const
{
    return QFontMetrics(currentFont()).height();
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (!m_painter || width <= 0 || height <= 0)
        return;
    m_painter->fillRect(QRect(x, y, width, height), m_foreColor);
}

void Graphics::FillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight)
{
    if (!m_painter || width <= 0 || height <= 0)
        return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(m_foreColor);
    // Arc sizes are full widths while Qt takes radii, so an arc of 16 becomes a radius of 8.
    m_painter->drawRoundedRect(QRectF(x, y, width, height), arcWidth / 2.0, arcHeight / 2.0);
    m_painter->restore();
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    if (!m_painter)
        return;
    m_painter->save();
    // A one-pixel line that covers both end points, as the framework draws it.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
    QPen pen(m_foreColor, 0);
    pen.setCapStyle(Qt::SquareCap);
    m_painter->setPen(pen);
    m_painter->drawLine(QPoint(x1, y1), QPoint(x2, y2));
    m_painter->restore();
}

void Graphics::ClipToRect(int x, int y, int width, int height)
{
    // Replaces the earlier clip rather than narrowing it. A negative side is taken as 0.
    if (m_painter)
        m_painter->setClipRect(QRect(x, y, std::max(0, width), std::max(0, height)));
}

void Graphics::ClearClip()
{
    if (m_painter)
        m_painter->setClipping(false);
}

// y is the baseline of the first line, not its top. Condensing matters only with a wrap width;
// without one the text is drawn as a single line of any length.
void Graphics::DrawString(const QString &text, double x, double y, double wrapWidth, bool condense)
{
    if (!m_painter || text.isEmpty())
        return;
    m_painter->save();
    const QFont font = currentFont();
    m_painter->setFont(font);
    m_painter->setPen(m_foreColor);
    auto draw = [&](const QPointF &at, const QString &line) {
        CountCharactersLaidOut(line.size());
        m_painter->drawText(at, line);
    };
    if (wrapWidth > 0 && condense) {
        draw(QPointF(x, y), OneLine(text, font, wrapWidth));
    } else if (wrapWidth > 0) {
        // No line is cut by the bottom edge: the text ends on the last whole line, with "…".
        const QFontMetricsF metrics(font);
        // The room is measured from the top of the first line: with a height of 100, y 20 and an
        // ascent of 15, the text starts at 5 and has 95 pixels.
        const QStringList lines = WholeLines(text, font, wrapWidth, m_height - (y - metrics.ascent()));
        for (int i = 0; i < lines.size(); ++i)
            draw(QPointF(x, y + i * metrics.lineSpacing()), lines[i]);
    } else {
        draw(QPointF(x, y), text);
    }
    m_painter->restore();
}

void Graphics::DrawPicture(const Picture *picture, int x, int y)
{
    DrawPicture(picture, x, y, OwnSize, OwnSize, 0, 0, OwnSize, OwnSize);
}

void Graphics::DrawPicture(const Picture *picture, int x, int y, int width, int height, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight)
{
    if (!m_painter || !picture || picture->IsNull())
        return;
    // OwnSize stands for the picture's own side: a 32 by 16 picture drawn with width 64 and height
    // OwnSize fills 64 by 16.
    auto own = [](int size, int pictureSize) { return size == OwnSize ? pictureSize : size; };
    const QRect target(x, y, own(width, picture->Width()), own(height, picture->Height()));
    const QRect source(sourceX, sourceY, own(sourceWidth, picture->Width()), own(sourceHeight, picture->Height()));
    // A side of 0 or less, in the target or the source, draws nothing.
    if (target.isEmpty() || source.isEmpty())
        return;
    m_painter->save();
    // Stretching repeats pixels rather than blending them, as stretched sprite columns need.
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->drawImage(target, picture->drawable(), source);
    m_painter->restore();
}
