#pragma once

#include <QByteArray>
#include <QString>

// Reading a small file of the program's own (its settings) when anything may stand at its name:
// a pipe, a device, a link to one, a file grown huge. Only a regular file is read, without ever
// waiting for a writer, and only up to a size that the program's own files never come near.
namespace SmallFile {

// The largest file that Read reads.
constexpr qint64 MaxSize = 1024 * 1024;

// The whole of `path` (a link is followed) into `bytes`; false, with `bytes` as they were, if it
// is not a regular file, cannot be read or holds more than MaxSize bytes, and then `reason` (if
// given) says which.
bool Read(const QString &path, QByteArray &bytes, QString *reason = nullptr);

} // namespace SmallFile
