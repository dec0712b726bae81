/*
 * Checks the about window's look, place, links and closing on the real window, which each test
 * gets from AboutWindow::Instance(). Clicks on its links reach openUrl instead of the desktop,
 * through handlers set for the whole class, and collect in m_opened, which init() empties before
 * each test. cleanup() closes the about window and releases the main one, so no test sees the
 * state another left.
 */
#include "TestSupport.h"

#include "app/AboutWindow.h"
#include "app/Globals.h"
#include "eventlist/MainWindow.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QtTest>

class tst_AboutWindow : public QObject {
    Q_OBJECT

    QList<QUrl> m_opened;

public slots:
    // Stands in for the mail program and the browser.
    void openUrl(const QUrl &url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        // Qt calls the handler by its name, so openUrl has to stay a slot taking one QUrl. http is
        // caught too: a link with the wrong scheme then fails the comparison instead of starting a
        // browser.
        for (const char *scheme : {"mailto", "https", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
    }
    void cleanupTestCase()
    {
        // Other test classes may follow in the same process, and their links must not come here.
        for (const char *scheme : {"mailto", "https", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    void init() { m_opened.clear(); }
    void cleanup()
    {
        // Asked first, so that a test that already closed the window does not get a new one made
        // just to be closed.
        if (AboutWindow::HasInstance())
            AboutWindow::Instance()->Close();
        MainWindow::Release();
        // Gives queued events, deferred deletions among them, their turn before the next test
        // starts.
        QTest::qWait(0);
    }

    void texts()
    {
        AboutWindow *w = AboutWindow::Instance();
        QCOMPARE(w->Title(), QStringLiteral("About"));
        QCOMPARE(w->size(), QSize(401, 228));
        QCOMPARE(w->Frame(), int(Window::MovableModalFrame));
        QCOMPARE(w->stProgramName->Text(), QStringLiteral("Quembravolt Vemmit"));
        QVERIFY(w->stProgramName->font().bold());
        QCOMPARE(w->stVersion->Text(), QStringLiteral("Version ") + Globals::GetVersionStr());
        QVERIFY(!w->stCopyright->Text().isEmpty());
        QCOMPARE(w->stEmail->Text(), AboutWindow::SupportAddress());
        QVERIFY(w->stEmail->Text().contains(QLatin1Char('@')));
        QCOMPARE(w->stURL->Text(), MainWindow::WebsiteAddress());
        QVERIFY(!w->stURL->Text().contains(QLatin1Char(':')));
        for (Label *link : {w->stEmail, w->stURL}) {
            QVERIFY(link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            // Plain text rules out an HTML anchor: the underline and the blue come from the font
            // and the palette alone.
            QCOMPARE(link->textFormat(), Qt::PlainText);
        }
        QCOMPARE(w->stEmail->toolTip(), QStringLiteral("Open default email application to compose an email"));
        QCOMPARE(w->stURL->toolTip(), QStringLiteral("Open default web browser and go to applications' website"));
        QVERIFY(w->stVersion->toolTip().isEmpty());
        QVERIFY(!w->btnOk->Default());
    }

    void centredOverTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("topLeft");
        // 401 x 228: half of it is kept as 200.5 x 114 until the subtraction.
        QTest::newRow("on screen") << QRect(100, 50, 600, 500) << QPoint(100 + 99, 50 + 136);
        // Across, 225 - 200.5 = 24.5 drops to 24, where halving 401 to 200 first would give 25;
        // down, 182 - 114 = 68. The window thus lands at (-476, -232), and a clamp to the screen
        // would show as a different place.
        QTest::newRow("partly off screen, not clamped") << QRect(-500, -300, 450, 364) << QPoint(-500 + 24, -300 + 68);
    }
    void centredOverTheMainWindow()
    {
        QFETCH(QRect, main);
        // Set before the about window is made, since its place is read from it before it has
        // shown.
        MainWindow::Instance()->setGeometry(main);
        AboutWindow *w = AboutWindow::Instance();
        QTEST(QPoint(w->Left(), w->Top()), "topLeft");
        // It is placed before it shows, when its frame is not known yet; showing keeps the place.
        w->Show();
        QTEST(QPoint(w->Left(), w->Top()), "topLeft");
    }

    void linksOpenAndKeepTheWindow()
    {
        AboutWindow *w = AboutWindow::Instance();
        w->Show();
        QTest::mouseClick(w->stEmail, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(w->stURL, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_opened.size(), 2);
        // A mailto URL has no host: the whole address is its path, so scheme and path are compared
        // apart.
        QCOMPARE(m_opened.at(0).scheme(), QStringLiteral("mailto"));
        QCOMPARE(m_opened.at(0).path(), AboutWindow::SupportAddress());
        QCOMPARE(m_opened.at(1), QUrl(QStringLiteral("https://") + MainWindow::WebsiteAddress()));
        // Other labels open nothing.
        QTest::mouseClick(w->stVersion, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_opened.size(), 2);
        QVERIFY(!w->IsClosed());
    }

    void pointingHandOverLinksOnly()
    {
        AboutWindow *w = AboutWindow::Instance();
        for (Label *label : {w->stEmail, w->stURL, w->stVersion}) {
            // The events are sent straight to the label, so the result does not depend on where
            // the real pointer is. stVersion is the counterpart that must keep its arrow
            // throughout.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(label, &enter);
            const bool link = label != w->stVersion;
            QCOMPARE(label->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(label, &leave);
            QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);
        }
    }

    void onlyOkCloses()
    {
        AboutWindow *w = AboutWindow::Instance();
        w->Show();
        // The keys come first, while the window is still open: Return must not push OK, which is
        // no default button, and Escape must not dismiss it. Only then is OK pushed. IsClosed() is
        // read through the same pointer afterwards, so closing must not delete the window on the
        // spot.
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->IsClosed());
        w->btnOk->Push();
        QVERIFY(w->IsClosed());
        QVERIFY(!AboutWindow::HasInstance());
    }
};

// Registers the class under its own name, so the argument tst_AboutWindow runs it alone.
VEMMIT_TEST(tst_AboutWindow)
#include "tst_AboutWindow.moc"
