#include "TestSupport.h"

#include "platform/Folders.h"

#include <QFile>
#include <QtTest>

#include <sndfile.h>

#include <cmath>
#include <vector>

// The generated sounds and manual, as the program will find them in its resources folder.
class tst_ResourceFiles : public QObject {
    Q_OBJECT

private slots:
    void alertSoundIsShortUnclippedMonoAiff_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Basso", "Blow", "Bottle", "Frog", "Funk", "Glass", "Hero", "Morse", "Ping", "Pop",
                                 "Purr", "Sosumi", "Submarine", "Tink"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void alertSoundIsShortUnclippedMonoAiff()
    {
        QFETCH(QString, name);
        const QByteArray path = QFile::encodeName(Folders::Resource(name + QStringLiteral(".aiff")));
        SF_INFO info{};
        SNDFILE *file = sf_open(path.constData(), SFM_READ, &info);
        QVERIFY2(file, path.constData());
        std::vector<short> pcm(static_cast<size_t>(info.frames));
        const sf_count_t read = sf_read_short(file, pcm.data(), info.frames);
        sf_close(file);

        QCOMPARE(info.format, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
        QCOMPARE(info.samplerate, 44100);
        QCOMPARE(info.channels, 1);
        QCOMPARE(read, info.frames);
        QVERIFY(info.frames > 44100 / 20);
        QVERIFY(info.frames < 44100);
        int peak = 0;
        for (short s : pcm)
            peak = std::max(peak, std::abs(int(s)));
        QVERIFY2(peak > 8000, "audible");
        QVERIFY2(peak < 32000, "not clipped");
    }

    void helpDocumentIsPdf()
    {
        QFile pdf(Folders::Resource(QStringLiteral("help.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 20000);
    }
};

VEMMIT_TEST(tst_ResourceFiles)
#include "tst_ResourceFiles.moc"
