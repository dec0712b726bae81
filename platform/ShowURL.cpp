#include "platform/ShowURL.h"

#include <QDesktopServices>
#include <QRegularExpression>

QUrl ShowURLTarget(const QString &url)
{
    const QString text = url.trimmed();
    // A scheme is letters, digits, "+", "-" or "." before a colon, but "host:8080" is a port.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression hostAndPort(QStringLiteral("^[^/:]+:[0-9]+([/?#]|$)"));
    if (scheme.match(text).hasMatch() && !hostAndPort.match(text).hasMatch())
        return QUrl(text, QUrl::TolerantMode);
    return QUrl(QStringLiteral("https://") + text, QUrl::TolerantMode);
}

void ShowURL(const QString &url)
{
    QDesktopServices::openUrl(ShowURLTarget(url));
}
