#include "platform/DesktopLaunch.h"

// GLib's headers use `signals` as a name, which Qt's keywords turn into a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace DesktopLaunch {

namespace {

// Starts the application with the one file, reporting whether its program started.
bool launch(GAppInfo *app, const QString &file)
{
    GFile *document = g_file_new_for_path(QFile::encodeName(QFileInfo(file).absoluteFilePath()).constData());
    GList *files = g_list_append(nullptr, document);
    GError *error = nullptr;
    const bool started = g_app_info_launch(app, files, nullptr, &error);
    if (error)
        g_error_free(error);
    g_list_free(files);
    g_object_unref(document);
    return started;
}

} // namespace

QString DefaultEntryFor(const QString &mimeType)
{
    gchar *type = g_content_type_from_mime_type(mimeType.toUtf8().constData());
    GAppInfo *app = type ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
    g_free(type);
    if (!app)
        return {};
    QString path;
    if (G_IS_DESKTOP_APP_INFO(app)) {
        if (const char *filename = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app)))
            path = QFile::decodeName(filename);
    }
    g_object_unref(app);
    return path;
}

bool LaunchEntry(const QString &entryPath, const QString &file)
{
    GDesktopAppInfo *app = g_desktop_app_info_new_from_filename(QFile::encodeName(entryPath).constData());
    if (!app)
        return false;
    const bool started = launch(G_APP_INFO(app), file);
    g_object_unref(app);
    return started;
}

bool LaunchDefault(const QString &file)
{
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded();
    GError *error = nullptr;
    const bool started = g_app_info_launch_default_for_uri(uri.constData(), nullptr, &error);
    if (error)
        g_error_free(error);
    return started;
}

} // namespace DesktopLaunch
