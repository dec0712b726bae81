#include "app/SupMisc.h"

#include "platform/Text.h"

#include <QWidget>

namespace SupMisc {

void CenterWindow(QWidget *parent, QWidget *w)
{
    if (!parent || !w)
        return;
    // Halves are kept until the subtraction; then the one Double-to-Integer rule.
    const int dx = ToInteger(parent->width() / 2.0 - w->width() / 2.0);
    const int dy = ToInteger(parent->height() / 2.0 - w->height() / 2.0);
    // Positions are the content's, as the framework counts them; move() places the frame.
    const QPoint target(parent->geometry().x() + dx, parent->geometry().y() + dy);
    if (!w->isVisible()) {
        // The frame is not known before the window shows; a content geometry stays right then.
        w->setGeometry(QRect(target, w->size()));
        return;
    }
    const QPoint frame = w->pos() - w->geometry().topLeft();
    w->move(target + frame);
}

QString QStr(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString EscapeSQLData(const QString &text)
{
    return ReplaceAll(text, QStringLiteral("'"), QStringLiteral("''"));
}

} // namespace SupMisc
