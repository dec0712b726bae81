#include "platform/LauncherEntry.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

namespace {

QString applicationUri()
{
    QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        id = QCoreApplication::applicationName();
    if (!id.endsWith(QLatin1String(".desktop")))
        id += QLatin1String(".desktop");
    return QStringLiteral("application://") + id;
}

} // namespace

LauncherEntry::LauncherEntry(QObject *parent) : QObject(parent), m_appUri(applicationUri()) {}

void LauncherEntry::publish()
{
    // No session bus (a bare X server, a console): the badge stays on the icons alone.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.registerObject(objectPath(m_appUri), this,
                       QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals);
    // A dock that starts later takes this name rather than asking: say the state to it then.
    auto *docks = new QDBusServiceWatcher(QStringLiteral("com.canonical.Unity"), bus,
                                          QDBusServiceWatcher::WatchForRegistration, this);
    connect(docks, &QDBusServiceWatcher::serviceRegistered, this, &LauncherEntry::sayAgain);
    if (m_visible)
        sayAgain();
}

QString LauncherEntry::objectPath(const QString &appUri)
{
    // The string hash that the interface's first library keys its objects with (djb2 over the
    // bytes taken as signed chars), so that a dock looking there finds the entry.
    quint32 hash = 5381;
    for (const char c : appUri.toUtf8())
        hash = (hash << 5) + hash + static_cast<quint32>(static_cast<qint32>(static_cast<signed char>(c)));
    return QStringLiteral("/com/canonical/unity/launcherentry/") + QString::number(hash);
}

QVariantMap LauncherEntry::properties() const
{
    return {{QStringLiteral("count"), QVariant::fromValue<qint64>(m_count)},
            {QStringLiteral("count-visible"), m_visible}};
}

void LauncherEntry::showCount(qint64 count)
{
    m_count = count;
    m_visible = true;
    emit Update(m_appUri, properties());
}

void LauncherEntry::hideCount()
{
    // The plain icon carries no number.
    m_count = 0;
    m_visible = false;
    emit Update(m_appUri, properties());
}

void LauncherEntry::sayAgain()
{
    emit Update(m_appUri, properties());
}

QString LauncherEntry::Query(QVariantMap &props) const
{
    props = properties();
    return m_appUri;
}
