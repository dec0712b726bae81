/*
 * Checks what LauncherEntry tells docks about the application's count: the URI that names the
 * desktop entry, the object path derived from it, and the properties sent with each change. The
 * URI depends on the application-wide desktop file name, which the tests set before they create an
 * entry. The last test drives one entry through several states and compares each Update signal
 * with the answer of Query.
 */
#include "TestSupport.h"

#include "platform/LauncherEntry.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

class tst_LauncherEntry : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row. The desktop file name is shared by the
    // whole process and would otherwise carry over to the next one.
    void cleanup() { QGuiApplication::setDesktopFileName(QString()); }

    // Docks tie the count to the desktop entry named in the URI.
    void uriNamesTheDesktopEntry_data()
    {
        QTest::addColumn<QString>("desktopFileName");
        QTest::addColumn<QString>("uri");
        QTest::newRow("plain") << "vemmit"
                               << "application://vemmit.desktop";
        // The suffix is not added a second time when the name already has it.
        QTest::newRow("with suffix") << "vemmit.desktop"
                                     << "application://vemmit.desktop";
        // cleanup() leaves the name empty too, so this is also the state between tests.
        QTest::newRow("unset: the application's name")
            << "" << QStringLiteral("application://%1.desktop").arg(QCoreApplication::applicationName());
    }
    void uriNamesTheDesktopEntry()
    {
        QFETCH(QString, desktopFileName);
        QGuiApplication::setDesktopFileName(desktopFileName);
        QTEST(LauncherEntry().appUri(), "uri");
    }

    // The string hash of the interface's first library, bytes taken as signed chars.
    void objectPathIsTheUriHash_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("path");
        QTest::newRow("ascii") << "application://vemmit.desktop"
                               << "/com/canonical/unity/launcherentry/2349100843";
        // In UTF-8 the é is the bytes C3 and A9. As signed chars they count as -61 and -87, not
        // 195 and 169, so this row tells the two readings apart. The plain ASCII row cannot.
        QTest::newRow("beyond ascii") << QStringLiteral("application://\u00e9.desktop")
                                      << "/com/canonical/unity/launcherentry/1007196261";
    }
    void objectPathIsTheUriHash()
    {
        QFETCH(QString, uri);
        QTEST(LauncherEntry::objectPath(uri), "path");
    }

    // Every change says the whole state, and Query answers what was said last.
    void updatesAndQueryCarryTheState()
    {
        QGuiApplication::setDesktopFileName(QStringLiteral("vemmit"));
        LauncherEntry entry;
        QSignalSpy updates(&entry, &LauncherEntry::Update);
        const QString uri = QStringLiteral("application://vemmit.desktop");

        QVariantMap answered;
        // Query must already answer before the first change, with the count hidden.
        QCOMPARE(entry.Query(answered), uri);
        QCOMPARE(answered.value(QStringLiteral("count-visible")), QVariant(false));

        struct Step {
            qint64 count; // -1: hide
            qint64 wantCount;
            bool wantVisible;
        };
        // A count of 0 is still shown, and only hideCount() makes it invisible. The last count
        // does not fit into 32 bits, so a narrower type on the way would change it.
        const Step steps[] = {{3, 3, true}, {0, 0, true}, {-1, 0, false}, {123456789012LL, 123456789012LL, true}};
        for (const Step &step : steps) {
            if (step.count < 0)
                entry.hideCount();
            else
                entry.showCount(step.count);
            // takeFirst() below empties the spy again, so a size of 1 means exactly one signal for
            // each step, not one in total.
            QCOMPARE(updates.size(), 1);
            const QList<QVariant> args = updates.takeFirst();
            QCOMPARE(args.at(0).toString(), uri);
            const QVariantMap said = args.at(1).toMap();
            // The map returns its keys sorted, so the order is fixed. Both must be there in each
            // update, even when only one of the values has changed.
            QCOMPARE(said.keys(), (QStringList{QStringLiteral("count"), QStringLiteral("count-visible")}));
            // Docks read the count as a 64-bit integer.
            QCOMPARE(said.value(QStringLiteral("count")).metaType(), QMetaType::fromType<qlonglong>());
            QCOMPARE(said.value(QStringLiteral("count")).toLongLong(), step.wantCount);
            QCOMPARE(said.value(QStringLiteral("count-visible")), QVariant(step.wantVisible));
            QCOMPARE(entry.Query(answered), uri);
            // The same map is passed to Query in every step, so it must be brought up to date with
            // the signal just sent, with no other key left in it.
            QCOMPARE(answered, said);
        }
    }
};

VEMMIT_TEST(tst_LauncherEntry)
#include "tst_LauncherEntry.moc"
