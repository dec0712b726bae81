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

// The desktop entry file of a desktop application; "" for any other kind.
QString entryFile(GAppInfo *app)
{
    if (!G_IS_DESKTOP_APP_INFO(app))
        return {};
    const char *filename = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app));
    return filename ? QFile::decodeName(filename) : QString();
}

// The type itself, not one of its aliases: image viewers list "image/pdf" and would take the
// document without showing it.
bool listsType(GAppInfo *app, const char *type)
{
    const char **types = g_app_info_get_supported_types(app);
    for (; types && *types; ++types) {
        if (g_strcmp0(*types, type) == 0)
            return true;
    }
    return false;
}

// How far down the applications folders' order of precedence an entry lies: the user's folder
// first, then each system folder in the order the environment gives.
int folderRank(const QString &entry)
{
    QStringList folders{QFile::decodeName(g_get_user_data_dir())};
    for (const gchar *const *dir = g_get_system_data_dirs(); *dir; ++dir)
        folders << QFile::decodeName(*dir);
    for (int i = 0; i < folders.size(); ++i) {
        if (entry.startsWith(folders[i] + QStringLiteral("/applications/")))
            return i;
    }
    return int(folders.size());
}

// With no default named anywhere, the applications whose entries list the type stand in for
// the desktop's index of them (which a bare desktop lacks), the first by folder precedence.
// GIO lists the applications in no particular order, so the file name settles ties.
QString firstEntryListing(const char *type)
{
    QString best;
    int bestRank = 0;
    GList *apps = g_app_info_get_all();
    for (GList *item = apps; item; item = item->next) {
        auto *app = static_cast<GAppInfo *>(item->data);
        const QString entry = entryFile(app);
        if (entry.isEmpty() || !listsType(app, type))
            continue;
        const int rank = folderRank(entry);
        if (best.isEmpty() || rank < bestRank || (rank == bestRank && entry < best)) {
            best = entry;
            bestRank = rank;
        }
    }
    g_list_free_full(apps, g_object_unref);
    return best;
}

} // namespace

QString DefaultEntryFor(const QString &mimeType)
{
    gchar *type = g_content_type_from_mime_type(mimeType.toUtf8().constData());
    if (!type)
        return {};
    QString path;
    if (GAppInfo *app = g_app_info_get_default_for_type(type, FALSE)) {
        path = entryFile(app);
        g_object_unref(app);
    } else {
        path = firstEntryListing(type);
    }
    g_free(type);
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
