#include "platform/Picture.h"

#include <QImageReader>

Picture::Picture(int width, int height)
    : m_image(width, height, QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(Qt::transparent);
}

Picture::Picture(QImage image) : m_image(std::move(image)) {}

Picture *Picture::Open(const QString &path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return new Picture(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
