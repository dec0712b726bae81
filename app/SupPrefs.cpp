#include "app/SupPrefs.h"

#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/SmallFile.h"
#include "platform/Text.h"

#include <QFileInfo>

namespace SupPrefs {

namespace {

// A settings file kept elsewhere through a link (with the user's other dotfiles) stays so: the
// file it leads to is the one that changes.
constexpr SafeFile::Link kLink = SafeFile::Link::Follow;

// The lines of the file as they stand; false if it cannot be read. Whatever else stands at its
// name (a pipe, a device, a file far too large to be ours) reads as no file: a launch neither
// waits on it nor fills the memory with it, and no store replaces it. `reason` (if given) says
// why a read failed.
bool readLines(const QString &path, QStringList &lines, QString *reason = nullptr)
{
    QByteArray bytes;
    if (!SmallFile::Read(path, bytes, reason))
        return false;
    // Every carriage return goes, as it did when the file was read as text: lines ended CR LF by
    // an editor elsewhere read as ours.
    const QString all = QString::fromUtf8(bytes).remove(QLatin1Char('\r'));
    lines = all.split(QLatin1Char('\n'));
    // The last line ends with a line end, which leaves one empty field after the split.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

} // namespace

QString PrefFileNameFor(const QString &executableName)
{
    QString name = ReplaceAll(executableName, QStringLiteral(".EXE"), QString());
    name = ReplaceAll(name, QStringLiteral(".exe"), QString());
    name = ReplaceAll(name, QStringLiteral(".Debug"), QString());
    return name + QStringLiteral(".prefs");
}

QString PrefFilePath()
{
    const QString folder = Folders::Preferences() + QStringLiteral("/Quembravolt");
    Folders::CreateAsFolder(folder);
    return folder + QLatin1Char('/') + PrefFileNameFor(Folders::ExecutableName());
}

QString PrefFileName()
{
    const QString path = PrefFilePath();
    return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

namespace {

QList<std::pair<QString, QString>> &valuesForThisRun()
{
    static QList<std::pair<QString, QString>> values;
    return values;
}

} // namespace

void UseForThisRun(const QList<std::pair<QString, QString>> &pairs)
{
    valuesForThisRun() = pairs;
}

QString GetPref(const QString &key)
{
    QStringList lines;
    if (!readLines(PrefFilePath(), lines)) {
        for (const auto &[storedKey, value] : valuesForThisRun()) {
            if (storedKey == key)
                return value;
        }
        return QString();
    }
    for (const QString &line : lines) {
        const QStringList fields = Split(line, QStringLiteral("="));
        if (fields.at(0) == key)
            return fields.size() >= 2 ? fields.at(1) : QString();
    }
    return QString();
}

bool PutPref(const QString &key, const QString &value, QString *reason)
{
    return PutPrefs({{key, value}}, reason);
}

bool PutPrefs(const QList<std::pair<QString, QString>> &pairs, QString *reason)
{
    const QString path = PrefFilePath();
    QStringList lines;
    if (QFileInfo::exists(path) && !readLines(path, lines, reason))
        return false;
    for (const auto &[key, value] : pairs) {
        bool stored = false;
        for (QString &line : lines) {
            // The key's first line takes the value, even a bare key without "=", so that a read
            // finds what was stored; any other line without "=" is kept as it stands.
            if (Split(line, QStringLiteral("=")).at(0) == key) {
                line = key + QLatin1Char('=') + value;
                stored = true;
                break;
            }
        }
        if (!stored)
            lines << key + QLatin1Char('=') + value;
    }
    // Other lines keep only their key and first value, as a rewrite always did.
    for (QString &line : lines) {
        const QStringList fields = Split(line, QStringLiteral("="));
        if (fields.size() > 2)
            line = fields.at(0) + QLatin1Char('=') + fields.at(1);
    }

    // Written beside the old file and renamed over it once it is whole on disk, so a crash or a
    // full disk leaves the settings exactly as they were.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return SafeFile::Write(path, bytes, kLink, reason);
}

void RemoveLeftovers()
{
    SafeFile::RemoveLeftovers(PrefFilePath(), kLink);
}

} // namespace SupPrefs
