#pragma once

#include <QImage>
#include <QString>

// The framework's picture: an image with alpha (a mask is folded into the alpha channel).
class Picture {
public:
    Picture() = default;
    // NewPicture: a transparent picture of that size.
    Picture(int width, int height);
    explicit Picture(QImage image);

    // Reads an image file; null if it is missing or not an image.
    static Picture *Open(const QString &path);

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool IsNull() const { return m_image.isNull(); }

    const QImage &image() const { return m_image; }
    QImage &image() { return m_image; }

private:
    QImage m_image;
};
