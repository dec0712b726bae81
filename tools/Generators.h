#pragma once

#include <QString>

// Build-time resource generators; each writes its files into the given folder and returns
// false (after printing why) if a file could not be written.
namespace Generators {

bool WritePictures(const QString &folder);
bool WriteSounds(const QString &folder);
bool WriteHelp(const QString &htmlSource, const QString &pdfPath);

} // namespace Generators
