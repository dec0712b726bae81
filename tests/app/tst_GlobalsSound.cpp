/*
 * Checks the badge drawn on the application icon and the playing of named sounds, both through
 * calls on Globals. The badge tests set the Badge preference, call ShowBadge, then compare the
 * icon's tile pixel by pixel with its plain tile and read the launcher entry's properties. The
 * sound test replaces the static hooks of Sound to record what would be heard, then times the call
 * against the length of the file. Icon and hooks are shared by the whole process, so cleanup puts
 * both back after each data row, while init gives each row a new configuration directory.
 */
#include "TestSupport.h"

#include "app/Globals.h"
#include "app/SupPrefs.h"
#include "platform/AppIcon.h"
#include "platform/LauncherEntry.h"
#include "platform/Sound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

namespace {

constexpr QRgb kPlate = qRgb(225, 0, 0);
constexpr QRgb kText = qRgb(255, 255, 255);

// Brings both tiles to one pixel format, so that equal colours compare as equal QRgb values.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_GlobalsSound : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;

private slots:
    void init()
    {
        // The new directory exists before the assignment deletes the previous one, so preferences
        // written by one row cannot reach the next.
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    }
    void cleanup()
    {
        // The hooks hold references to locals of playSound, so they must go once it has returned,
        // even when a failed check made it return early.
        Sound::onPlay = nullptr;
        Sound::onBeep = nullptr;
        AppIcon::instance()->Restore();
    }

    // The plate hangs from the top, its right edge fixed 8 pixels inside the icon, and widens to
    // the left with the number; nothing but the plate covers the icon.
    void badgePlate_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("minLeft");
        QTest::addColumn<int>("maxLeft");
        // With the right edge at column 120, a left edge of 80 to 100 means a plate 20 to 40
        // pixels wide.
        QTest::newRow("0") << 0 << 80 << 100;
        QTest::newRow("5") << 5 << 80 << 100;
        QTest::newRow("123") << 123 << 30 << 75;
        // A negative count is shown like any other: the icon is overlaid and the launcher entry
        // receives -7.
        QTest::newRow("negative") << -7 << 30 << 90;
    }
    void badgePlate()
    {
        QFETCH(int, count);
        QFETCH(int, minLeft);
        QFETCH(int, maxLeft);
        SupPrefs::PutPref(QStringLiteral("Badge"), QStringLiteral("True"));
        Globals::ShowBadge(count);
        AppIcon *icon = AppIcon::instance();
        QVERIFY(icon->isOverlaid());
        QCOMPARE(icon->launcherEntry()->properties(),
                 (QVariantMap{{QStringLiteral("count"), QVariant::fromValue<qint64>(count)},
                              {QStringLiteral("count-visible"), true}}));
        const QImage tile = argb(icon->tile());
        const QImage plain = argb(icon->plainTile());

        // The plate's height: the rows that differ from the plain icon. Its left edge: along the
        // middle row, from the column just inside the right edge (which never has text).
        int bottom = 0;
        // Rows are visited downwards, so the last differing one wins: if row 39 is the lowest,
        // bottom becomes 40, one past the plate.
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                if (tile.pixel(x, y) != plain.pixel(x, y))
                    bottom = y + 1;
        QVERIFY2(bottom > 24 + 5 && bottom < 64, qPrintable(QString::number(bottom)));
        const int midRow = bottom / 2;
        // Starts on the last plate column and steps left while the neighbour differs from the
        // plain icon. If columns 90 to 119 differ, left ends as 90.
        int left = 119;
        while (left > 0 && tile.pixel(left - 1, midRow) != plain.pixel(left - 1, midRow))
            --left;
        // The walk never compares column 119 itself, so this confirms that it started on the
        // plate. Column 120 must already be plain.
        QCOMPARE(tile.pixel(119, midRow), kPlate);
        QCOMPARE(tile.pixel(left, midRow), kPlate);
        QCOMPARE(tile.pixel(120, midRow), plain.pixel(120, midRow));
        QCOMPARE(tile.pixel((left + 120) / 2, 0), kPlate);
        QVERIFY2(left >= minLeft && left <= maxLeft, qPrintable(QString::number(left)));

        // White text inside, with plate on both sides of it.
        int textLeft = 128, textRight = -1;
        for (int y = 0; y < bottom; ++y)
            for (int x = left; x < 120; ++x)
                if (tile.pixel(x, y) == kText) {
                    textLeft = std::min(textLeft, x);
                    textRight = std::max(textRight, x);
                }
        QVERIFY2(textRight >= 0, "no text on the plate");
        // For a plate starting at 90, text must stay within columns 98 to 112.
        QVERIFY2(textLeft >= left + 8 && textRight <= 112,
                 qPrintable(QStringLiteral("text %1..%2, plate from %3").arg(textLeft).arg(textRight).arg(left)));

        // Left and right of the plate the icon is untouched.
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                if ((x < left || x >= 120) && tile.pixel(x, y) != plain.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("covered at %1,%2").arg(x).arg(y)));
    }

    void badgeOffRestoresPlainIcon_data()
    {
        QTest::addColumn<QByteArray>("prefs");
        QTest::newRow("False") << QByteArray("Badge=False\n");
        QTest::newRow("empty") << QByteArray("Badge=\n");
        QTest::newRow("other case") << QByteArray("Badge=true\n");
        QTest::newRow("key missing") << QByteArray("Sound=Blow\n");
        // An empty array stands for no file at all, as the test then writes nothing after removing
        // the old one.
        QTest::newRow("no file") << QByteArray();
    }
    void badgeOffRestoresPlainIcon()
    {
        QFETCH(QByteArray, prefs);
        // Puts a badge up first, so that the second ShowBadge has something to take away.
        SupPrefs::PutPref(QStringLiteral("Badge"), QStringLiteral("True"));
        Globals::ShowBadge(3);
        QVERIFY(AppIcon::instance()->isOverlaid());

        // The file is written directly because PutPref could not leave the key or the file out.
        // ShowBadge must notice the change without being told.
        const QString path = SupPrefs::PrefFilePath();
        QFile::remove(path);
        if (!prefs.isEmpty()) {
            // The inner scope matters: f is flushed and closed at its end, before ShowBadge looks
            // at the preference.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(prefs);
        }
        Globals::ShowBadge(3);
        QVERIFY(!AppIcon::instance()->isOverlaid());
        QCOMPARE(AppIcon::instance()->launcherEntry()->properties().value(QStringLiteral("count-visible")),
                 QVariant(false));
        QCOMPARE(AppIcon::instance()->tile(), AppIcon::instance()->plainTile());
    }

    void playSound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("plays");
        QTest::newRow("Blow at 100") << "Blow" << 100 << true;
        // The volume of -1 must arrive unchanged, so the recorded entry is "Tink.aiff@-1".
        QTest::newRow("Tink, volume left alone") << "Tink" << -1 << true;
        QTest::newRow("missing") << "Nope" << 100 << false;
        QTest::newRow("empty name") << "" << 100 << false;
        QTest::newRow("wrong case") << "blow" << 100 << false;
        QTest::newRow("path outside") << "../vemmit/Blow" << 100 << false;
    }
    void playSound()
    {
        QFETCH(QString, name);
        QFETCH(int, volume);
        QFETCH(bool, plays);
        QStringList played;
        QString path;
        int beeps = 0;
        // Records the file name and volume, such as "Blow.aiff@100". The full path is kept apart
        // because the length is read from that file later.
        Sound::onPlay = [&](const Sound &s) {
            played << s.path().section(QLatin1Char('/'), -1) + QLatin1Char('@') + QString::number(s.Volume());
            path = s.path();
        };
        Sound::onBeep = [&] { ++beeps; };

        QElapsedTimer timer;
        timer.start();
        Globals::PlaySound(name, volume);
        // Taken before any check, so that opening the file does not count towards the time.
        const qint64 took = timer.elapsed();
        if (plays) {
            QCOMPARE(played, QStringList{name + QStringLiteral(".aiff@") + QString::number(volume)});
            // The call returns as the sound starts: a call that waited for it would take all of it.
            SF_INFO info{};
            SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
            QVERIFY2(file, qPrintable(path));
            sf_close(file);
            // Length in milliseconds: 44100 frames at 22050 per second give 2000. The frame count
            // is 64 bits wide, so multiplying first keeps precision without overflowing.
            const qint64 length = info.frames * 1000 / info.samplerate;
            QVERIFY2(took < length, qPrintable(QStringLiteral("%1 ms for a sound of %2 ms").arg(took).arg(length)));
            // Whether an output took it or not, it ends by itself.
            QTRY_COMPARE_WITH_TIMEOUT(Sound::activePlaybacks(), 0, 10000);
        } else {
            QCOMPARE(played, QStringList());
            // A name that cannot be played must beep exactly once and never reach onPlay.
            QCOMPARE(beeps, 1);
        }
    }
};

VEMMIT_TEST(tst_GlobalsSound)
#include "tst_GlobalsSound.moc"
