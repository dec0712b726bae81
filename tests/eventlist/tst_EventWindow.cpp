/*
 * Checks the alert window that Globals::EventBox shows for one event: its texts and look, how text
 * that is too long is cut, what drawing long notes costs, and which input closes it. Each test
 * first hands a handler to TestSupport::answerNextModal and then calls EventBox, which returns
 * once the window has closed. The handler therefore has to inspect the window and dismiss it. What
 * it finds leaves through captured locals, compared after EventBox returns.
 */
#include "TestSupport.h"

#include "app/Globals.h"
#include "app/Pictures.h"
#include "eventlist/EventWindow.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/WholeLines.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QTest>
#include <QWindow>

class tst_EventWindow : public QObject {
    Q_OBJECT
private slots:
    // Only truly empty notes are replaced by "None."; a single blank is shown as it is.
    void showsOneEvent_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty notes") << QString() << QStringLiteral("None.");
        QTest::newRow("one blank") << QStringLiteral(" ") << QStringLiteral(" ");
        QTest::newRow("markup stays text")
            << QStringLiteral("<i>bring</i> cake") << QStringLiteral("<i>bring</i> cake");
    }
    void showsOneEvent()
    {
        QFETCH(QString, notes);
        QFETCH(QString, shown);
        // A failed check inside the lambda returns from the lambda alone, so this flag shows that
        // the handler ran through all of its checks.
        bool checked = false;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = qobject_cast<EventWindow *>(modal);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Quembravolt Vemmit - Alert"));
            QCOMPARE(w->size(), QSize(387, 176));
            QCOMPARE(w->windowModality(), Qt::ApplicationModal);
            // There is no close button, yet a close from the window manager still has to work;
            // keysAndWindowManager covers that.
            QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
            // Without this, the next comparison would also pass with a null picture on both sides.
            QVERIFY(app48());
            QCOMPARE(w->Canvas1->Backdrop(), app48());
            QCOMPARE(w->stDescription->text(), QStringLiteral("<b>Birthday</b>"));
            // Plain text has to be set explicitly, since a QLabel left on automatic detection
            // would render the tags as bold.
            QCOMPARE(w->stDescription->textFormat(), Qt::PlainText);
            QCOMPARE(w->stDescription->font().pixelSize(), 16);
            QCOMPARE(w->stNotes->text(), shown);
            QCOMPARE(w->stNotes->textFormat(), Qt::PlainText);
            QCOMPARE(w->Label1->text(), QStringLiteral("Notes:"));
            QCOMPARE(w->btnOk->text(), QStringLiteral("OK"));
            QVERIFY(w->btnOk->isDefault());
            checked = true;
            QTest::mouseClick(w->btnOk, Qt::LeftButton);
        });
        Globals::EventBox(QStringLiteral("<b>Birthday</b>"), notes);
        QVERIFY(checked);
        QVERIFY(!Window::HasInstance<EventWindow>());
    }

    // Texts longer than their labels end on the last line that fits whole, in the window's own
    // size; assistive technology reads them whole.
    void longTextsEndOnWholeLines()
    {
        const QString description =
            QStringLiteral("Renew the residence permit at the town hall before the end of the month, "
                           "with the passport, two photographs and the rental contract");
        QString notes;
        for (int i = 1; i <= 12; ++i)
            notes += QStringLiteral("Step %1: bring the papers and ask at the desk. ").arg(i);
        // What the window showed, read while it is up; checked once it has closed.
        QSize size;
        QStringList cut;
        QString descriptionRead, notesRead;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = qobject_cast<EventWindow *>(modal);
            // No check fails here: size stays invalid and the comparison after EventBox reports
            // it.
            if (!w)
                return;
            size = w->size();
            for (Label *label : {w->stDescription, w->stNotes}) {
                const QImage shot = label->grab().toImage();
                // The bottom right pixel is taken as background, which holds as long as no text
                // reaches that corner.
                const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
                // Rows are scanned downwards, so this ends as the last row with ink; -1 means
                // nothing was drawn.
                int lowest = -1;
                for (int y = 0; y < shot.height(); ++y) {
                    for (int x = 0; x < shot.width(); ++x) {
                        if (shot.pixel(x, y) != background)
                            lowest = y;
                    }
                }
                const QFontMetricsF metrics(label->font());
                // The first line needs the font's height and each further one a line spacing. With
                // a label 50 high, height 18 and spacing 20, (50 - 18) / 20 gives 1, plus the
                // first makes 2 lines, ending at 20 + 18 = 38. Ink in row 38 or below then belongs
                // to a third line that was cut through.
                const int whole = std::max(1, int((label->height() - metrics.height()) / metrics.lineSpacing()) + 1);
                const double bottom = (whole - 1) * metrics.lineSpacing() + metrics.height();
                if (lowest < 0 || lowest >= bottom)
                    cut << QStringLiteral("%1: ink down to %2 of %3 for %4 lines")
                               .arg(label->objectName())
                               .arg(lowest)
                               .arg(label->height())
                               .arg(whole);
            }
            // The accessible name must be the full text although the drawing stops early. Without
            // an interface the string stays empty and the comparison below fails.
            if (QAccessibleInterface *d = QAccessible::queryAccessibleInterface(w->stDescription))
                descriptionRead = d->text(QAccessible::Name);
            if (QAccessibleInterface *n = QAccessible::queryAccessibleInterface(w->stNotes))
                notesRead = n->text(QAccessible::Name);
            QTest::mouseClick(w->btnOk, Qt::LeftButton);
        });
        Globals::EventBox(description, notes);
        QCOMPARE(size, QSize(387, 176));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QCOMPARE(descriptionRead, description);
        QCOMPARE(notesRead, notes);
    }

    // A glyph that reaches below the font's descent still shows: underscores in a file name or an
    // address were clipped away, leaving gaps that read as spaces.
    void underscoresShow()
    {
        // The notes are nothing but underscores, so a single pixel that differs from the
        // background proves they are drawn.
        bool inked = false;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = qobject_cast<EventWindow *>(modal);
            if (!w)
                return;
            const QImage shot = w->stNotes->grab().toImage();
            const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
            for (int y = 0; y < shot.height() && !inked; ++y) {
                for (int x = 0; x < shot.width() && !inked; ++x)
                    inked = shot.pixel(x, y) != background;
            }
            QTest::mouseClick(w->btnOk, Qt::LeftButton);
        });
        Globals::EventBox(QStringLiteral("Underscores"), QString(20, u'_'));
        QVERIFY(inked);
    }

    // Long notes cost what the window shows: a note twice as long lays out no more text, and a
    // repaint (the window is repainted while it is up) lays out none (a 1 MB note took 0.3 s a
    // paint).
    void longNotesAreLaidOutOnceAsFarAsShown()
    {
        // Returns two differences of a running count of characters laid out: from before the
        // window opens to the end of its first paint, then for the second paint alone.
        auto work = [](int length) {
            QString notes;
            for (int i = 0; i < length; ++i)
                notes += QChar(u'a' + i % 26);
            // The work of showing the window with its notes drawn, then of one more paint.
            QList<qint64> paints;
            // Read before EventBox, so that layout done while the window is being built counts
            // towards the first figure.
            qint64 start = CharactersLaidOut();
            TestSupport::answerNextModal([&](QWidget *modal) {
                auto *w = qobject_cast<EventWindow *>(modal);
                if (!w)
                    return;
                for (int i = 0; i < 2; ++i) {
                    w->stNotes->grab();
                    paints << CharactersLaidOut() - start;
                    start = CharactersLaidOut();
                }
                QTest::mouseClick(w->btnOk, Qt::LeftButton);
            });
            Globals::EventBox(QStringLiteral("Long notes"), notes);
            return paints;
        };
        const QList<qint64> once = work(50000);
        const QList<qint64> twice = work(100000);
        // Also guards the indexing below: the list is empty if the handler met another window.
        QCOMPARE(once.size(), 2);
        // Rules out a counter that never moves, which would satisfy the two comparisons below with
        // zeros.
        QVERIFY(once[0] > 0);
        // Compares both paints, so the zero required of the second one holds for the longer note
        // as well.
        QCOMPARE(twice, once);
        QCOMPARE(once[1], 0);
    }

    // Return is "OK"; Escape does nothing; the window manager's close counts as "OK".
    void keysAndWindowManager()
    {
        // Turns null if the window is deleted, so the check after EventBox can tell a closed
        // window that still exists from one already gone.
        QPointer<EventWindow> first;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = qobject_cast<EventWindow *>(modal);
            QVERIFY(w);
            first = w;
            // Has to leave the window up, since it is the Return after it that is meant to end
            // EventBox.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QTest::keyClick(w, Qt::Key_Return);
        });
        Globals::EventBox(QStringLiteral("First"), QStringLiteral("one"));
        QVERIFY(first && first->IsClosed());

        // The next alert is a new window with the title set again.
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = qobject_cast<EventWindow *>(modal);
            QVERIFY(w);
            QVERIFY(w != first.data());
            QCOMPARE(w->windowTitle(), QStringLiteral("Quembravolt Vemmit - Alert"));
            QCOMPARE(w->stDescription->text(), QStringLiteral("Second"));
            // Closes the underlying QWindow without touching the button, standing in for the
            // window manager; EventBox must return all the same.
            w->windowHandle()->close();
        });
        Globals::EventBox(QStringLiteral("Second"), QString());
        QVERIFY(!Window::HasInstance<EventWindow>());
    }
};

VEMMIT_TEST(tst_EventWindow)
#include "tst_EventWindow.moc"
