#include "TestSupport.h"

#include "app/MenuBar1.h"
#include "eventlist/DistanceText.h"
#include "platform/Date.h"
#include "platform/Folders.h"
#include "platform/MenuItem.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace {

// The manual's source laid out as the PDF lays it out.
std::unique_ptr<QTextDocument> Manual()
{
    QFile source(QStringLiteral(VEMMIT_HELP_SOURCE));
    if (!source.open(QIODevice::ReadOnly))
        return nullptr;
    auto doc = std::make_unique<QTextDocument>();
    doc->setHtml(QString::fromUtf8(source.readAll()));
    return doc;
}

// The rows under the header of the manual's table whose first header cells are `header`, each row
// as its cells' plain texts; empty if the manual has no such table.
QList<QStringList> ManualTable(const QTextDocument &doc, const QStringList &header)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        const auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QList<QStringList> rows;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                QTextCursor text = cell.firstCursorPosition();
                text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells << text.selectedText().simplified();
            }
            rows << cells;
        }
        if (!rows.isEmpty() && rows.first().mid(0, header.size()) == header)
            return rows.mid(1);
    }
    return {};
}

} // namespace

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

    // Each distance the manual shows as an example is the one the list writes for that date, with
    // the row that reads "Today" as today: past dates end in "ago", whole years and months too.
    void manualDistanceExamplesAreTheListsTexts()
    {
        const auto doc = Manual();
        QVERIFY(doc);
        const QList<QStringList> rows = ManualTable(*doc, {"Event date", "The list shows"});
        const auto dateOf = [](const QString &text) {
            const QDate d = QDate::fromString(text, QStringLiteral("d MMMM yyyy"));
            return Date::FromFields(d.year(), d.month(), d.day());
        };
        std::optional<Date> today;
        for (const QStringList &row : rows) {
            if (row.value(1) == QLatin1String("Today"))
                today = dateOf(row.value(0));
        }
        QVERIFY2(today, "a row for today");
        QVERIFY(rows.size() >= 4);
        bool past = false;
        for (const QStringList &row : rows) {
            const Date date = dateOf(row.value(0));
            QVERIFY2(date.Year() > 1904, qPrintable(row.value(0)));
            past = past || date.TotalSeconds() < today->TotalSeconds();
            QCOMPARE(DistanceText(*today, date).trimmed(), row.value(1));
        }
        QVERIFY2(past, "a past example");
    }

    // The manual's table of commands names every item of the menus with the shortcut its menu
    // shows, so a key changed or added in the menus cannot leave the manual behind.
    void manualShortcutTableMatchesMenus()
    {
        const auto doc = Manual();
        QVERIFY(doc);
        const QList<QStringList> rows = ManualTable(*doc, {"Menu", "Command", "Shortcut"});
        QMap<QString, QString> manual;
        for (const QStringList &row : rows)
            manual.insert(row.value(1), row.value(2));
        MenuBar1 *bar = MenuBar1::Instance();
        for (int m = 0; m < bar->Count(); ++m) {
            for (int i = 0; i < bar->Item(m)->Count(); ++i) {
                const MenuItem *item = bar->Item(m)->Item(i);
                if (item->isSeparator())
                    continue;
                const QString command = QString(item->Text()).remove(QLatin1Char('&'));
                QVERIFY2(manual.contains(command), qPrintable(command));
                QCOMPARE(manual.value(command), item->shortcut().toString(QKeySequence::NativeText));
            }
        }
    }
};

VEMMIT_TEST(tst_ResourceFiles)
#include "tst_ResourceFiles.moc"
