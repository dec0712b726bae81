/*
 * Reads and writes the QGuiApplication clipboard directly, keeping no state of its own.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void Clipboard::SetText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool Clipboard::TextAvailable() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // mimeData() may return null, which counts as no text.
    return data && data->hasText();
}

QString Clipboard::Text() const
{
    return QGuiApplication::clipboard()->text();
}
