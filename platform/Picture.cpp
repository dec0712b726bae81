/*
 * Holds an image and an optional mask, and joins the two only when the drawn form is asked for.
 * That result is cached under the keys of both images, so drawing into either makes the next
 * drawable call compose afresh.
 */
#include "platform/Picture.h"

#include "platform/Graphics.h"

#include <QImageReader>
#include <QPainter>

Picture::Picture(int width, int height) : m_image(width, height, QImage::Format_ARGB32_Premultiplied)
{
    // A new QImage's pixels are uninitialised until filled.
    m_image.fill(Qt::transparent);
}

Picture::Picture(QImage image) : m_image(std::move(image)) {}

// The mask is copied as a picture of its own, so drawing into one copy's mask leaves the other's
// alone. The composed image is not copied; drawable makes it when needed.
Picture::Picture(const Picture &other)
    : m_image(other.m_image), m_mask(other.m_mask ? std::make_unique<Picture>(*other.m_mask) : nullptr)
{
}

Picture &Picture::operator=(const Picture &other)
{
    if (this != &other) {
        m_image = other.m_image;
        m_mask = other.m_mask ? std::make_unique<Picture>(*other.m_mask) : nullptr;
        m_composed = QImage();
    }
    return *this;
}

Picture::~Picture() = default;

Picture *Picture::Open(const QString &path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    // The caller owns the picture returned.
    return new Picture(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QImage Picture::drawable() const
{
    if (!m_mask || m_image.isNull())
        return m_image;
    const QImage &mask = m_mask->m_image;
    // Cached until either image changes (a QImage's key changes with every modification).
    if (!m_composed.isNull() && m_composedImageKey == m_image.cacheKey() && m_composedMaskKey == mask.cacheKey())
        return m_composed;

    QImage out = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The mask as grey levels over black, so parts of the mask never drawn into count as black.
    QImage grey(out.size(), QImage::Format_ARGB32_Premultiplied);
    grey.fill(Qt::black);
    {
        QPainter p(&grey);
        p.drawImage(0, 0, mask);
    }
    for (int y = 0; y < out.height(); ++y) {
        auto *px = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *mk = reinterpret_cast<const QRgb *>(grey.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Black gives 255 (kept), white 0 (hidden). A grey of 55 gives 200, so a channel of
            // 128 becomes 128 * 200 / 255 = 100. Colours are scaled along with alpha because the
            // pixels are premultiplied.
            const int shown = 255 - qGray(mk[x]);
            const QRgb c = px[x];
            px[x] =
                qRgba(qRed(c) * shown / 255, qGreen(c) * shown / 255, qBlue(c) * shown / 255, qAlpha(c) * shown / 255);
        }
    }
    m_composed = out;
    m_composedImageKey = m_image.cacheKey();
    m_composedMaskKey = mask.cacheKey();
    return m_composed;
}

std::unique_ptr<Graphics> Picture::Graphics()
{
    // The leading :: is needed, as the method's name hides the class here.
    return std::make_unique<::Graphics>(&m_image);
}

Picture *Picture::Mask(bool create)
{
    // A null image gets no mask even when create is true, so the result can be null. The picture
    // keeps ownership, and assigning to it replaces the mask, leaving earlier pointers invalid.
    if (!m_mask && create && !m_image.isNull()) {
        m_mask = std::make_unique<Picture>(m_image.width(), m_image.height());
        m_mask->m_image.fill(Qt::black);
    }
    return m_mask.get();
}

std::unique_ptr<Picture> NewPicture(int width, int height, int /*depth*/)
{
    if (width < 1 || height < 1)
        return nullptr;
    return std::make_unique<Picture>(width, height);
}
