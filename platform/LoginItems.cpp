#include "platform/LoginItems.h"

#include "platform/Folders.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace {

// The entry is the program's own file at its path. A link there (to a menu entry, say) is
// replaced by it, never written through: what the link leads to is the user's or the system's.
constexpr SafeFile::Link kEntryLink = SafeFile::Link::Replace;

// Newlines and tabs cannot stand in a desktop entry line as they are.
QString escapeStringValue(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString LoginItems::EntryPath(const QString &executablePath)
{
    return Folders::Preferences() + QStringLiteral("/autostart/") + QFileInfo(executablePath).fileName() +
           QStringLiteral(".desktop");
}

QString LoginItems::ExecValue(const QString &executablePath)
{
    // Always quoted, so blanks and the shell's reserved characters need no case of their own;
    // inside the quotes ", `, $ and \ take a backslash, and % is the field code escape.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : executablePath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The string escapes are undone before the quoting, so they go on last.
    return escapeStringValue(quoted);
}

bool LoginItems::AddFile(const QString &executablePath, const QString &name, QString *reason)
{
    const QString path = EntryPath(executablePath);
    // A folder that cannot be made fails the write below, which says why.
    Folders::CreateAsFolder(QFileInfo(path).absolutePath());

    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=") +
                          escapeStringValue(name.isEmpty() ? QFileInfo(executablePath).fileName() : name) +
                          QStringLiteral("\nExec=") + ExecValue(executablePath) +
                          QStringLiteral("\nTerminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n");
    // Written whole or not at all: a half-written entry could start something else at login.
    return SafeFile::Write(path, entry.toUtf8(), kEntryLink, reason);
}

bool LoginItems::RemoveFile(const QString &executablePath, QString *reason)
{
    // A link at the path goes itself; what it leads to stays.
    const QByteArray path = QFile::encodeName(EntryPath(executablePath));
    if (::unlink(path.constData()) == 0 || errno == ENOENT)
        return true;
    if (reason)
        *reason = SafeFile::ErrorText(errno);
    return false;
}

void LoginItems::RemoveLeftovers(const QString &executablePath)
{
    SafeFile::RemoveLeftovers(EntryPath(executablePath), kEntryLink);
}
