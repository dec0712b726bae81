#include "platform/DesktopLaunch.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace DesktopLaunch {

namespace {

// Splits an Exec value into words: double quotes group, and inside them a backslash escapes
// `"`, `` ` ``, `$` and `\`. Returns false on an unterminated quote.
bool splitExec(const QString &exec, QStringList &words, QList<bool> &quoted)
{
    QString current;
    bool inWord = false;
    bool inQuotes = false;
    bool wasQuoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            inWord = true;
            wasQuoted = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord) {
                words << current;
                quoted << wasQuoted;
            }
            current.clear();
            inWord = false;
            wasQuoted = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inQuotes)
        return false;
    if (inWord) {
        words << current;
        quoted << wasQuoted;
    }
    return true;
}

QString entryValue(const QString &entryPath, const QString &key)
{
    QFile f(entryPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace

QString DefaultEntryFor(const QString &mimeType)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return {};
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (entry.isEmpty() || entry.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
}

QStringList ExecArguments(const QString &exec, const QString &file, const QString &name, const QString &entryPath)
{
    QStringList words;
    QList<bool> quoted;
    if (!splitExec(exec, words, quoted) || words.isEmpty())
        return {};
    QStringList args;
    bool fileGiven = false;
    for (int w = 0; w < words.size(); ++w) {
        const QString &word = words.at(w);
        if (!quoted.at(w)) {
            // A field code standing alone becomes its own argument (or none).
            if (word == QLatin1String("%f") || word == QLatin1String("%F")) {
                args << file;
                fileGiven = true;
                continue;
            }
            if (word == QLatin1String("%u") || word == QLatin1String("%U")) {
                args << QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
                fileGiven = true;
                continue;
            }
            if (word == QLatin1String("%i") || word == QLatin1String("%d") || word == QLatin1String("%D") ||
                word == QLatin1String("%n") || word == QLatin1String("%N") || word == QLatin1String("%v") ||
                word == QLatin1String("%m"))
                continue;
        }
        QString expanded;
        for (int i = 0; i < word.size(); ++i) {
            const QChar c = word.at(i);
            if (c != QLatin1Char('%') || i + 1 >= word.size()) {
                expanded += c;
                continue;
            }
            const QChar code = word.at(++i);
            if (code == QLatin1Char('%'))
                expanded += QLatin1Char('%');
            else if (code == QLatin1Char('c'))
                expanded += name;
            else if (code == QLatin1Char('k'))
                expanded += entryPath;
            else if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
                expanded += file;
                fileGiven = true;
            } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
                expanded += QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
                fileGiven = true;
            }
        }
        args << expanded;
    }
    if (!fileGiven)
        args << file;
    return args;
}

bool LaunchEntry(const QString &entryPath, const QString &file)
{
    const QString exec = entryValue(entryPath, QStringLiteral("Exec"));
    QStringList args = ExecArguments(exec, QFileInfo(file).absoluteFilePath(),
                                     entryValue(entryPath, QStringLiteral("Name")), entryPath);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args);
}

} // namespace DesktopLaunch
