#pragma once

#include <QFont>
#include <QString>

// The framework's font names: "System" is the desktop's font, "SmallSystem" a smaller one
// (never below 9 pixels); any other name is a family for fontconfig.
// Sizes are points at 72 dpi, i.e. pixels; 0 keeps the named font's own size.
namespace Fonts {

QFont font(const QString &name, int size);

} // namespace Fonts
