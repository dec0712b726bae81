#pragma once

#include <QImage>
#include <QString>

#include <memory>

class Graphics;

// The framework's picture: an image with alpha. A picture may carry a mask, itself a picture of
// the same size: black shows the picture, white hides it, greys show it in part. Drawing a
// picture applies its mask (the mask is folded into the alpha channel).
class Picture {
public:
    Picture() = default;
    // A transparent picture of that size.
    Picture(int width, int height);
    explicit Picture(QImage image);
    Picture(const Picture &other);
    Picture &operator=(const Picture &other);
    ~Picture();

    // Reads an image file; null if it is missing or not an image.
    static Picture *Open(const QString &path);

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool IsNull() const { return m_image.isNull(); }

    // The picture's own pixels, without its mask.
    const QImage &image() const { return m_image; }
    QImage &image() { return m_image; }

    // The picture as it is drawn: its pixels with the mask folded into their alpha.
    QImage drawable() const;

    // A drawing surface over the picture; each call gives a new one, and what it draws is in the
    // picture once it is destroyed.
    std::unique_ptr<::Graphics> Graphics();

    // The picture's mask; made (black, so everything still shows) if there is none and create is true.
    Picture *Mask(bool create = true);
    bool HasMask() const { return m_mask != nullptr; }

private:
    QImage m_image;
    std::unique_ptr<Picture> m_mask;
    mutable QImage m_composed;
    mutable qint64 m_composedImageKey = 0;
    mutable qint64 m_composedMaskKey = 0;
};

// The framework's NewPicture: a transparent picture, null for a size below 1 by 1. Depth is
// always 32 bits with alpha here.
std::unique_ptr<Picture> NewPicture(int width, int height, int depth = 32);
