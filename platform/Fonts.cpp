#include "platform/Fonts.h"

#include <QApplication>
#include <QFontInfo>

#include <algorithm>

namespace Fonts {

QFont font(const QString &name, int size)
{
    QFont f = QApplication::font();
    if (name == QLatin1String("SmallSystem")) {
        // The small system font is about 11/13 of the system one on the original platform.
        // (The platform's "smallest readable" font is no guide: some themes make it larger
        // than the system font.)
        const int base = QFontInfo(f).pixelSize();
        f.setPixelSize(std::max(base * 11 / 13, 9));
    } else if (!name.isEmpty() && name != QLatin1String("System")) {
        f.setFamily(name);
    }
    if (size > 0)
        f.setPixelSize(size);
    return f;
}

} // namespace Fonts
