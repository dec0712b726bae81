/*
 * Checks how SupPrefs reads and stores key=value lines by comparing real files byte for byte.
 * init() points XDG_CONFIG_HOME at a fresh temporary folder, then a test lays down raw bytes with
 * writeFile(), calls GetPref(), PutPref() or PutPrefs(), and looks at the result with readFile().
 * Failing stores are forced by a SafeFile step hook, a file size limit, a read-only folder or a
 * full tmpfs. The hook, the limit and the signal handler belong to the whole process, so a test
 * that sets one puts it back before its checks.
 */
#include "TestSupport.h"

#include "app/SupPrefs.h"
#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/SmallFile.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_SupPrefs : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;

    // Asked anew at each call rather than kept, because init() moves the configuration folder
    // before each test.
    QString path() const { return SupPrefs::PrefFilePath(); }
    void writeFile(const QByteArray &bytes)
    {
        // Opening with WriteOnly empties an existing file, and the bytes are flushed when f goes
        // out of scope, so SupPrefs can read them as soon as this returns.
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file and an empty one both come back as an empty array; a test that must tell them
    // apart also checks that the file exists.
    QByteArray readFile()
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Qt Test runs this before each test function and again for each data row. Assigning the new
    // folder deletes the previous one with its contents, so no row sees another's file.
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "vemmit"
                               << "vemmit.prefs";
        QTest::newRow("debug build shares the file") << "vemmit.Debug"
                                                     << "vemmit.prefs";
        // The ".exe" is taken out wherever it stands, not just at the end: "vem.exemit.exe.Debug"
        // becomes "vemmit.Debug", then "vemmit", and gets ".prefs".
        QTest::newRow("exe anywhere, then Debug") << "vem.exemit.exe.Debug"
                                                  << "vemmit.prefs";
        QTest::newRow("EXE") << "vemmit.EXE"
                             << "vemmit.prefs";
    }
    void fileName()
    {
        QFETCH(QString, executable);
        QTEST(SupPrefs::PrefFileNameFor(executable), "expected");
        QVERIFY(path().startsWith(m_config->path() + QStringLiteral("/Quembravolt/")));
    }

    void noFile()
    {
        // PrefFileName() is empty until a file exists, while path() gives the name a store would
        // use. The two agree only after the store below has created the file.
        QCOMPARE(SupPrefs::PrefFileName(), QString());
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("X")), QString());
        SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("-1"));
        QCOMPARE(readFile(), QByteArray("X=-1\n"));
        QCOMPARE(SupPrefs::PrefFileName(), path());
    }

    void storeReplacesInPlaceAndAppendsNew()
    {
        writeFile("X=1\nY=2\nW=3\n");
        SupPrefs::PutPref(QStringLiteral("Y"), QStringLiteral("20"));
        SupPrefs::PutPref(QStringLiteral("Sound"), QStringLiteral("Glass"));
        QCOMPARE(readFile(), QByteArray("X=1\nY=20\nW=3\nSound=Glass\n"));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Y")), QStringLiteral("20"));
    }

    void duplicateKeyUsesFirst()
    {
        // The first matching line wins for reading and for storing alike, so the second Idx line
        // is neither read nor changed nor removed.
        writeFile("Idx=1\nIdx=2\n");
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Idx")), QStringLiteral("1"));
        SupPrefs::PutPref(QStringLiteral("Idx"), QStringLiteral("5"));
        QCOMPARE(readFile(), QByteArray("Idx=5\nIdx=2\n"));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("second = cuts the value") << QByteArray("Sound=Blow=Glass\n") << "Blow";
        QTest::newRow("empty value") << QByteArray("Sound=\n") << "";
        // An empty value, a key without "=" and a key that is not there all read as an empty
        // string; a caller cannot tell them apart.
        QTest::newRow("key without =") << QByteArray("Sound\n") << "";
        QTest::newRow("no trimming") << QByteArray("Sound= Blow\n") << " Blow";
        QTest::newRow("case matters") << QByteArray("sound=Blow\n") << "";
    }
    void reading()
    {
        QFETCH(QByteArray, file);
        writeFile(file);
        QTEST(SupPrefs::GetPref(QStringLiteral("Sound")), "expected");
    }

    void rewriteDropsTextAfterSecondEquals()
    {
        writeFile("Sound=Blow=Glass\nX=1\n");
        // Storing X writes the other lines again from their parsed key and value, so Sound loses
        // "=Glass" although nobody stored it.
        SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("2"));
        QCOMPARE(readFile(), QByteArray("Sound=Blow\nX=2\n"));
    }

    void lineWithoutEqualsNoLongerBlocksStores()
    {
        writeFile("X=1\n\nstray line\nY=2\n");
        SupPrefs::PutPref(QStringLiteral("Y"), QStringLiteral("3"));
        // A line without "=" counts as a key with no value. Storing under that key gives the line
        // its "=4" in place instead of appending a second one, and the blank line stays where it
        // was.
        SupPrefs::PutPref(QStringLiteral("stray line"), QStringLiteral("4"));
        QCOMPARE(readFile(), QByteArray("X=1\n\nstray line=4\nY=3\n"));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("Y")), QStringLiteral("3"));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("stray line")), QStringLiteral("4"));
    }

    // Only a regular file of a settings file's size is read. Anything else at the name reads as
    // no file at all, without waiting on a pipe or filling the memory, and no store replaces it.
    void whatIsNoSettingsFileReadsAsNone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to an endless device") << "device";
        QTest::newRow("file larger than any settings file") << "large";
    }
    void whatIsNoSettingsFileReadsAsNone()
    {
        QFETCH(QString, kind);
        QDir().mkpath(QFileInfo(path()).absolutePath());
        // Four bytes over MaxSize. It begins with a valid X line, so an empty answer for X shows
        // that the file was refused as a whole, not read up to the limit.
        const QByteArray large = "X=1\n" + QByteArray(SmallFile::MaxSize, 'x');
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path()));
        else
            writeFile(large);
        {
            TestSupport::RunawayGuard guard;
            // The oversized file is still a regular file and so has a name, although GetPref()
            // reads nothing from it. The pipe and the device link count as no file here.
            QCOMPARE(SupPrefs::PrefFileName().isEmpty(), kind != QLatin1String("large"));
            QCOMPARE(SupPrefs::GetPref(QStringLiteral("X")), QString());
            SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("2"));
        }
        const QFileInfo after(path());
        if (kind == QLatin1String("pipe")) {
            struct stat info {};
            // lstat() looks at the name itself without opening it; opening a pipe for reading
            // would wait for a writer.
            QCOMPARE(::lstat(QFile::encodeName(path()).constData(), &info), 0);
            QVERIFY(S_ISFIFO(info.st_mode));
        } else if (kind == QLatin1String("device")) {
            QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
        } else {
            QCOMPARE(readFile(), large);
        }
        // QDir::System is needed for the pipe to be listed at all. The name must be the only
        // entry, so the refused store left no visible extra file.
        QCOMPARE(QDir(after.absolutePath()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{after.fileName()});
    }

    void storeIsAtomic_data()
    {
        QTest::addColumn<bool>("cutShort");
        QTest::newRow("folder not writable") << false;
        QTest::newRow("write cut short") << true;
    }
    void storeIsAtomic()
    {
        // A store that cannot write its new file leaves the old one whole.
        QFETCH(bool, cutShort);
        writeFile("X=1\nY=2\n");
        const QString folder = m_config->path() + QStringLiteral("/Quembravolt");
        if (cutShort) {
            // A file size limit binds root too: the new file's write stops after 4 bytes, as on
            // a full disk.
            rlimit old{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
            // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it
            // lets the write fail with an error that the store can handle.
            const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = old;
            // Only the soft limit is lowered; with the hard limit untouched, the old value can be
            // restored without privileges. The new content "X=9\nY=2\n" has 8 bytes, so it is cut
            // in the middle.
            small.rlim_cur = 4;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            // Keep this the only work done under the limit: it binds every regular file the
            // process writes, a redirected test log included.
            SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("9"));
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldSignal);
        } else {
            if (::geteuid() == 0)
                QSKIP("root writes into a folder without write permission");
            // Without write permission on the folder no new file can be created, yet the old file
            // itself stays writable. A store that wrote straight into it would succeed and be
            // caught by the comparison below.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("9"));
            // Write permission has to come back, or the temporary folder could not be emptied when
            // it is deleted.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(readFile(), QByteArray("X=1\nY=2\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path()).fileName()});
    }

    void failedStoreChangesNothing_data()
    {
        QTest::addColumn<SafeFile::Step>("failing");
        QTest::addColumn<QByteArray>("before"); // empty: no file yet
        const QByteArray file("X=1\nShowOnStart=True\n");
        // Four steps, each with and without an existing file, give eight rows.
        for (auto [step, name] : {std::pair{SafeFile::Step::Create, "create"},
                                  {SafeFile::Step::Write, "write"},
                                  {SafeFile::Step::Sync, "sync"},
                                  {SafeFile::Step::Rename, "rename"}}) {
            QTest::addRow("%s fails, file there", name) << step << file;
            QTest::addRow("%s fails, no file yet", name) << step << QByteArray();
        }
    }
    void failedStoreChangesNothing()
    {
        QFETCH(SafeFile::Step, failing);
        QFETCH(QByteArray, before);
        if (!before.isEmpty())
            writeFile(before);
        // Returning false makes that one step fail while the others go ahead. The lambda refers to
        // locals of this function, so the hook must be cleared before returning.
        SafeFile::setStepHookForTests([&](SafeFile::Step step, const QString &) { return step != failing; });
        SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("2"));
        SupPrefs::PutPrefs({{QStringLiteral("Y"), QStringLiteral("3")}, {QStringLiteral("X"), QStringLiteral("4")}});
        SafeFile::setStepHookForTests({});
        // Needed beside the content check, since readFile() would also return nothing for an empty
        // file created by mistake.
        QCOMPARE(QFileInfo::exists(path()), !before.isEmpty());
        QCOMPARE(readFile(), before);
        // Nothing half-written is left beside it either.
        const QDir folder(QFileInfo(path()).absolutePath());
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), before.isEmpty() ? 0 : 1);

        // With the hook gone the same store works, so the failed ones left nothing behind that
        // blocks later stores.
        SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("5"));
        QCOMPARE(SupPrefs::GetPref(QStringLiteral("X")), QStringLiteral("5"));
    }

    void severalKeysInOneStore()
    {
        writeFile("X=1\nSound=Blow=Glass\n");
        int stores = 0;
        // Counts renames, one for each completed store, by adding the comparison as 0 or 1;
        // returning true lets every step run.
        SafeFile::setStepHookForTests([&](SafeFile::Step step, const QString &) {
            stores += step == SafeFile::Step::Rename;
            return true;
        });
        // Y is given twice and the last value wins, on a single line: X changes in place to 3 and
        // Y=4 is appended. This is the reverse of duplicates in the file, where the first counts.
        SupPrefs::PutPrefs({{QStringLiteral("Y"), QStringLiteral("2")},
                            {QStringLiteral("X"), QStringLiteral("3")},
                            {QStringLiteral("Y"), QStringLiteral("4")}});
        SafeFile::setStepHookForTests({});
        QCOMPARE(stores, 1);
        QCOMPARE(readFile(), QByteArray("X=3\nSound=Blow\nY=4\n"));
    }

    void storeThroughALinkChangesTheLinkedFile()
    {
        const QString real = m_config->path() + QStringLiteral("/dotfiles.prefs");
        QFile f(real);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("X=1\n");
        f.close();
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QVERIFY(QFile::link(real, path()));
        SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("2"));
        // Renaming a new file onto the link's own name would have replaced the link and left the
        // real file at X=1; this check and the next rule that out.
        QVERIFY(QFileInfo(path()).isSymLink());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("X=2\n"));
    }

    void fullDiskLeavesTheOldFile()
    {
        // A real full file system, where the system lets us make one.
        if (::geteuid() != 0)
            QSKIP("needs root to mount a small file system");
        const QString folder = m_config->path() + QStringLiteral("/Quembravolt");
        QDir().mkpath(folder);
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder}) != 0)
            QSKIP("cannot mount a tmpfs here");
        // Runs on every way out, a failed comparison included, so the mount is gone before the
        // temporary folder is deleted.
        auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {folder}); });
        // Written after mounting, because the mount hides whatever the folder held before.
        writeFile("X=1\nShowOnStart=True\n");
        {
            QFile fill(folder + QStringLiteral("/fill"));
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // flush() hands each block to the file system at once; write() alone may only buffer
            // it and report success on a full disk.
            while (fill.write(block) == block.size() && fill.flush()) {
            }
        }
        SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("2"));
        QCOMPARE(readFile(), QByteArray("X=1\nShowOnStart=True\n"));
        // Freeing the space and repeating the same store shows that the full disk alone had
        // stopped it.
        QFile::remove(folder + QStringLiteral("/fill"));
        SupPrefs::PutPref(QStringLiteral("X"), QStringLiteral("2"));
        QCOMPARE(readFile(), QByteArray("X=2\nShowOnStart=True\n"));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp file.
VEMMIT_TEST(tst_SupPrefs)
#include "tst_SupPrefs.moc"
