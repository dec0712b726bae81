#pragma once

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>

#include <memory>

// Holds the image and its painter so that they outlive the Graphics that draws with them.
struct RecordingSurface {
    RecordingSurface(int width, int height)
        : image(std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied))
    {
        image->fill(Qt::white);
        surfacePainter = std::make_unique<QPainter>(image.get());
    }
    std::unique_ptr<QImage> image;
    std::unique_ptr<QPainter> surfacePainter;
};

// A drawing surface that draws into an image and keeps a list of what it was asked to draw.
class RecordingGraphics : private RecordingSurface, public Graphics {
public:
    struct Op {
        QString kind; // "FillRect", "DrawLine", "DrawString", "DrawPicture"
        QRect rect;   // destination (a line's x1, y1, x2, y2 in left, top, right, bottom)
        QRect source;
        const Picture *picture = nullptr;
        QString text;
        QColor colour;
    };

    RecordingGraphics(int width, int height, const QFont &font)
        : RecordingSurface(width, height), Graphics(surfacePainter.get(), width, height, font)
    {
    }
    ~RecordingGraphics() override { surfacePainter->end(); }

    QList<Op> ops;

    // What has been drawn so far.
    const QImage &drawn() const { return *image; }

    QList<Op> of(const QString &kind) const
    {
        QList<Op> out;
        for (const Op &op : ops)
            if (op.kind == kind)
                out << op;
        return out;
    }

    void FillRect(int x, int y, int w, int h) override
    {
        ops << Op{QStringLiteral("FillRect"), QRect(x, y, w, h), {}, nullptr, {}, ForeColor()};
        Graphics::FillRect(x, y, w, h);
    }
    void DrawLine(int x1, int y1, int x2, int y2) override
    {
        ops << Op{QStringLiteral("DrawLine"), QRect(QPoint(x1, y1), QPoint(x2, y2)), {}, nullptr, {}, ForeColor()};
        Graphics::DrawLine(x1, y1, x2, y2);
    }
    void DrawString(const QString &text, double x, double y, double wrap, bool condense) override
    {
        ops << Op{QStringLiteral("DrawString"), QRect(int(x), int(y), 0, 0), {}, nullptr, text, ForeColor()};
        Graphics::DrawString(text, x, y, wrap, condense);
    }
    using Graphics::DrawPicture;
    void DrawPicture(const Picture *p, int x, int y, int w, int h, int sx, int sy, int sw, int sh) override
    {
        ops << Op{QStringLiteral("DrawPicture"), QRect(x, y, w, h), QRect(sx, sy, sw, sh), p, {}, ForeColor()};
        Graphics::DrawPicture(p, x, y, w, h, sx, sy, sw, sh);
    }
};
