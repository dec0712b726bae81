#include "app/SupPrefs.h"

#include "platform/Folders.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SupPrefs {

namespace {

// The lines of the file as they stand; false if it cannot be read.
bool readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString all = QString::fromUtf8(file.readAll());
    if (file.error() != QFile::NoError)
        return false;
    lines = all.split(QLatin1Char('\n'));
    // The last line ends with a line end, which leaves one empty field after the split.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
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

QString GetPref(const QString &key)
{
    QStringList lines;
    if (!readLines(PrefFilePath(), lines))
        return QString();
    for (const QString &line : lines) {
        const QStringList fields = Split(line, QStringLiteral("="));
        if (fields.at(0) == key)
            return fields.size() >= 2 ? fields.at(1) : QString();
    }
    return QString();
}

void PutPref(const QString &key, const QString &value)
{
    const QString path = PrefFilePath();
    QStringList lines;
    if (QFileInfo::exists(path)) {
        if (!readLines(path, lines))
            return;
        bool stored = false;
        for (QString &line : lines) {
            const QStringList fields = Split(line, QStringLiteral("="));
            // The key's first line takes the value, even a bare key without "=", so that a read
            // finds what was stored; any other line without "=" is kept as it stands.
            if (fields.at(0) == key) {
                line = key + QLatin1Char('=') + value;
                stored = true;
                break;
            }
        }
        if (!stored)
            lines << key + QLatin1Char('=') + value;
        // Other lines keep only their key and first value, as a rewrite always did.
        for (QString &line : lines) {
            const QStringList fields = Split(line, QStringLiteral("="));
            if (fields.size() > 2)
                line = fields.at(0) + QLatin1Char('=') + fields.at(1);
        }
    } else {
        lines << key + QLatin1Char('=') + value;
    }

    // Written beside the old file and renamed over it, so a crash or a full disk never leaves
    // the settings cut short.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace SupPrefs
