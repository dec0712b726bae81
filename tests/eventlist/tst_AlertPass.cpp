#include "TestSupport.h"

#include "EventDb.h"
#include "SecondConnection.h"
#include "app/SupPrefs.h"
#include "eventlist/MainWindow.h"
#include "platform/AppIcon.h"
#include "platform/LauncherEntry.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The armed refresh: which events alert, in what order, what gets marked, what the badge counts.
class tst_AlertPass : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<EventDb> m_db;
    QStringList m_alerts; // the descriptions shown, in order

    static void addEvent(int daysFromToday, const QString &description, int lead, bool alerted = false)
    {
        Date d = Date::FromFields(2025, 3, 31 + daysFromToday);
        Globals::DB->SQLExecute(QStringLiteral("insert into Dates (TotalSecs, Description, Notes, List, Alert, "
                                               "WasAlerted) values (?, ?, '', 'Miscellaneous', ?, ?)"),
                                {d.TotalSeconds(), description, lead, alerted});
        Globals::DB->Commit();
    }

    static QStringList marked()
    {
        QStringList out;
        auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT Description FROM Dates WHERE WasAlerted ORDER BY ID"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            out << rs->IdxField(1).StringValue();
        return out;
    }

    // Runs an armed refresh, pressing "OK" in every alert window it shows.
    void armedRefresh()
    {
        m_alerts.clear();
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            const auto labels = modal->findChildren<QLabel *>();
            for (QLabel *l : labels) {
                if (l->objectName() == QLatin1String("stDescription"))
                    m_alerts << l->text();
            }
            for (QPushButton *b : modal->findChildren<QPushButton *>()) {
                if (b->text() == QLatin1String("OK"))
                    b->click();
            }
        });
        answer.start();
        MainWindow *w = MainWindow::Instance();
        w->CheckForAlerts = true;
        w->UpdateList(-1);
        QVERIFY(!w->CheckForAlerts);
    }

    static QImage badgeFor(int count)
    {
        Globals::ShowBadge(count);
        return AppIcon::instance()->tile();
    }

private slots:
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
        SupPrefs::PutPref(QStringLiteral("BadgeDays"), QStringLiteral("2"));
        SupPrefs::PutPref(QStringLiteral("Badge"), QStringLiteral("True"));
        SupPrefs::PutPref(QStringLiteral("Sound"), QStringLiteral("Blow"));
        m_db = std::make_unique<EventDb>();
        EventDb::setToday(2025, 3, 31);
    }
    void cleanup()
    {
        MainWindow::Instance()->Close();
        m_db.reset();
        Clock::setFixedNow(std::nullopt);
    }

    void alertsOnceInRowOrderAndCountsTheBadge()
    {
        addEvent(0, QStringLiteral("today, lead 0"), 0);
        addEvent(1, QStringLiteral("tomorrow, lead 1"), 1);
        addEvent(2, QStringLiteral("in two days, no alert"), -1);
        addEvent(3, QStringLiteral("in three days, lead 1"), 1);
        addEvent(-1, QStringLiteral("yesterday, lead 5"), 5);
        addEvent(0, QStringLiteral("today, already alerted"), 3, true);

        const QImage four = badgeFor(4);
        QVERIFY(badgeFor(0) != four);
        armedRefresh();
        QCOMPARE(m_alerts, (QStringList{"today, lead 0", "tomorrow, lead 1"}));
        QCOMPARE(marked(), (QStringList{"today, lead 0", "tomorrow, lead 1", "today, already alerted"}));
        // Today, tomorrow, in two days and the one already alerted; not in three days, not yesterday.
        QCOMPARE(AppIcon::instance()->tile(), four);
        QCOMPARE(AppIcon::instance()->launcherEntry()->properties().value(QStringLiteral("count")).toLongLong(), 4);

        armedRefresh();
        QCOMPARE(m_alerts, QStringList());

        // The lead-1 event alerts on the day before it.
        EventDb::setToday(2025, 4, 2);
        armedRefresh();
        QCOMPARE(m_alerts, QStringList{"in three days, lead 1"});
    }

    void badgeDaysZeroAndFilters()
    {
        SupPrefs::PutPref(QStringLiteral("BadgeDays"), QStringLiteral("0"));
        addEvent(0, QStringLiteral("today"), -1);
        addEvent(1, QStringLiteral("tomorrow"), -1);
        const QImage one = badgeFor(1);
        QVERIFY(badgeFor(2) != one);
        // A search that hides every row changes nothing for the pass.
        MainWindow::Instance()->QxSearchField1->setText(QStringLiteral("nothing matches this"));
        armedRefresh();
        QCOMPARE(AppIcon::instance()->tile(), one);
    }

    // Dates and leads stored as text or NULL count and alert by the number they start with
    // (NULL as 0).
    void storedTextsAndNullsReadAsLeadingNumbers()
    {
        addEvent(20, QStringLiteral("in twenty days, lead 31"), 31);
        addEvent(2, QStringLiteral("in two days, lead as text"), 0);
        Globals::DB->SQLExecute(QStringLiteral("update Dates set Alert = '3 days' where Description like '%as text'"));
        addEvent(0, QStringLiteral("today, no lead stored"), 0);
        Globals::DB->SQLExecute(QStringLiteral("update Dates set Alert = NULL where Description like '%stored'"));
        addEvent(1, QStringLiteral("tomorrow, date as text"), -1);
        Globals::DB->SQLExecute(QStringLiteral("update Dates set TotalSecs = TotalSecs || ' (moved)', Alert = 1 "
                                               "where Description like '%date as text'"));
        addEvent(40, QStringLiteral("in forty days, lead 31"), 31);
        Globals::DB->Commit();

        const QImage three = badgeFor(3);
        QVERIFY(badgeFor(2) != three);
        armedRefresh();
        QCOMPARE(m_alerts, (QStringList{"in twenty days, lead 31", "in two days, lead as text", "today, no lead stored",
                                        "tomorrow, date as text"}));
        QCOMPARE(AppIcon::instance()->tile(), three); // in two days, today and tomorrow
    }

    // Another program reads the file as the mark is committed: the mark is dropped, not left
    // pending to keep that program, and every other, out of the file.
    void aMarkThatCannotBeCommittedIsDropped()
    {
        addEvent(0, QStringLiteral("today"), 0);
        SecondConnection other(Globals::DB->DatabaseFile());
        other.holdReadTransaction();
        armedRefresh();
        QCOMPARE(m_alerts, QStringList{"today"});
        other.release();
        QVERIFY(other.canWrite());
        QCOMPARE(other.column("SELECT WasAlerted FROM Dates"), QStringList{"0"});
        // Not committed later by another command either; the next armed pass alerts again.
        Globals::DB->Commit();
        QCOMPARE(other.column("SELECT WasAlerted FROM Dates"), QStringList{"0"});
        armedRefresh();
        QCOMPARE(m_alerts, QStringList{"today"});
        QCOMPARE(other.column("SELECT WasAlerted FROM Dates"), QStringList{"1"});
    }

    void noDatabaseShowsZero()
    {
        const QImage zero = badgeFor(0);
        QVERIFY(badgeFor(7) != zero);
        m_db.reset();
        armedRefresh();
        QCOMPARE(AppIcon::instance()->tile(), zero);
    }
};

VEMMIT_TEST(tst_AlertPass)
#include "tst_AlertPass.moc"
