#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The program's entry in the desktop's dock or task manager, as those read it from the session
// bus (the launcher-entry interface): a count said for the desktop entry that the windows belong
// to, application://<desktop file name>.desktop, and the same state answered to a dock that asks
// for it, or said again as a dock that starts later takes the docks' bus name. The state is kept
// from the start; it is said on the bus once the entry is published there (and never without a
// session bus).
class LauncherEntry : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.Unity.LauncherEntry")

public:
    explicit LauncherEntry(QObject *parent = nullptr);

    // Publishes the entry on the session bus, where there is one, and says a count that shows.
    void publish();

    // Puts the count on the entry.
    void showCount(qint64 count);
    // Takes it off again.
    void hideCount();
    // Says the present state once more, for a dock that has just started.
    void sayAgain();

    const QString &appUri() const { return m_appUri; }
    // "count" (int64) and "count-visible" (boolean), as said and as answered.
    QVariantMap properties() const;

    // The path the entry is published under: the one that other programs derive from the URI.
    static QString objectPath(const QString &appUri);

public slots:
    // The interface's method: the application URI, and the properties through the reference.
    Q_SCRIPTABLE QString Query(QVariantMap &properties) const;

signals:
    Q_SCRIPTABLE void Update(const QString &appUri, const QVariantMap &properties);

private:
    QString m_appUri;
    qint64 m_count = 0;
    bool m_visible = false;
};
