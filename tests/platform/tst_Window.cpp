/*
 * Exercises the window base class through two probes that count their open and close events and
 * record keys: one built on Window, one on WindowBase over QMainWindow. The modal tests share one
 * order: arm answerNextModal with a callback, then call ShowModal, whose return the assertions
 * wait for. The callback acts as the user while the window is up. Hiding ends a modal run but
 * keeps the window usable, whereas Close runs the close event once and makes the next Instance
 * call build a new window.
 */
#include "TestSupport.h"

#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/Window.h"

#include <QMainWindow>
#include <QTest>
#include <QWindow>

namespace {

// A window that records what happened to it.
class ProbeWindow : public Window {
public:
    ProbeWindow()
    {
        btnDefault = new PushButton(QStringLiteral("OK"), this);
        btnDefault->setDefault(true);
        btnOther = new PushButton(QStringLiteral("Other"), this);
        btnOther->move(0, 40);
        // Both actions hide instead of closing, so ShowModal returns while the window and its
        // counters stay usable for another run.
        btnDefault->Action = [this] {
            ++defaultPushed;
            Hide();
        };
        btnOther->Action = [this] {
            ++otherPushed;
            Hide();
        };
        resize(200, 100);
    }
    static ProbeWindow *Instance() { return Window::Instance<ProbeWindow>(); }

    PushButton *btnDefault;
    PushButton *btnOther;
    int opens = 0;
    int closes = 0;
    int closeBox = 0;
    int defaultPushed = 0;
    int otherPushed = 0;
    QStringList keys;
    bool handleEscape = false;

protected:
    void Event_Open() override
    {
        ++opens;
        setTitle(QStringLiteral("Opened"));
    }
    void Event_Close() override { ++closes; }
    void CloseBoxPressed() override
    {
        ++closeBox;
        Hide();
    }
    bool Event_KeyDown(const QString &key) override
    {
        keys << key;
        // Character 27 is Escape. Unless handleEscape is set, the key is recorded and reported as
        // not handled, so a test can show that Escape alone leaves the window up.
        if (handleEscape && key == QString(QChar(27))) {
            Close();
            return true;
        }
        return false;
    }
};

// A main window built on the same base over QMainWindow.
class ProbeMainWindow : public WindowBase<QMainWindow> {
    Q_OBJECT
public:
    static ProbeMainWindow *Instance() { return WindowBase::Instance<ProbeMainWindow>(); }
    int opens = 0;
    int closes = 0;
    QStringList keys;

protected:
    void Event_Open() override { ++opens; }
    void Event_Close() override { ++closes; }
    bool Event_KeyDown(const QString &key) override
    {
        keys << key;
        return true;
    }
};

} // namespace

class tst_Window : public QObject {
    Q_OBJECT
private slots:
    void implicitInstanceLifecycle()
    {
        ProbeWindow *w = ProbeWindow::Instance();
        QCOMPARE(w->opens, 1); // Open ran before the accessor returned
        QCOMPARE(w->Title(), QStringLiteral("Opened"));
        QCOMPARE(ProbeWindow::Instance(), w);
        QCOMPARE(w->opens, 1);

        QPointer<ProbeWindow> old = w;
        w->Close();
        w->Close(); // idempotent
        QCOMPARE(w->closes, 1);
        QVERIFY(!Window::HasInstance<ProbeWindow>());

        ProbeWindow *fresh = ProbeWindow::Instance();
        QVERIFY(fresh != old.data());
        QCOMPARE(fresh->opens, 1);
        // No event loop runs here, so the pending deletion has to be delivered by hand before old
        // can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        fresh->Close();
    }

    void noButtonIsDefaultByItself()
    {
        Window w;
        // Declared after w, the button is destroyed first and leaves its parent's child list; in
        // the other order w would delete a stack object.
        PushButton a(QStringLiteral("A"), &w);
        QVERIFY(!a.autoDefault());
        QVERIFY(!a.Default());
    }

    // Return pushes only the Default button; with none, Return does nothing.
    void returnAndEscape()
    {
        ProbeWindow *w = Window::New<ProbeWindow>();
        TestSupport::answerNextModal([w](QWidget *modal) {
            QCOMPARE(modal, w);
            // Focus sits on the other button, so a Return that pushed the focused button would
            // show up in otherPushed.
            w->btnOther->setFocus();
            QTest::keyClick(w->btnOther, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QTest::keyClick(w->btnOther, Qt::Key_Return);
        });
        w->ShowModal();
        QCOMPARE(w->defaultPushed, 1);
        QCOMPARE(w->otherPushed, 0);
        QVERIFY(w->keys.contains(QString(QChar(27))));

        w->btnDefault->setDefault(false);
        TestSupport::answerNextModal([w](QWidget *) {
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
            QVERIFY(w->isVisible());
            w->handleEscape = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        w->ShowModal();
        QCOMPARE(w->defaultPushed, 1);
        QVERIFY(w->IsClosed());
        QCOMPARE(w->closes, 1);
    }

    // The window manager's close reaches the window's own hook, not a plain dismissal.
    void windowManagerClose()
    {
        ProbeWindow *w = Window::New<ProbeWindow>();
        // Closing the native window sends a close event, which ends in CloseBoxPressed. The probe
        // just hides there, so closes stays 0 and the window still needs its own Close.
        TestSupport::answerNextModal([w](QWidget *) { w->windowHandle()->close(); });
        w->ShowModal();
        QCOMPARE(w->closeBox, 1);
        QVERIFY(!w->IsClosed());
        QCOMPARE(w->closes, 0);
        w->Close();
    }

    // A sheet is window-modal over the visible main window, application-modal without one.
    void sheetModality()
    {
        QMainWindow host;
        Window::setSheetHost(&host);
        ProbeWindow *w = Window::New<ProbeWindow>();
        w->setFrame(Window::SheetFrame);
        TestSupport::answerNextModal([w](QWidget *) { w->btnOther->click(); });
        w->ShowModal();
        // The host is set but not yet shown, so the sheet does not attach to it.
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);

        host.show();
        TestSupport::answerNextModal([w](QWidget *) { w->btnOther->click(); });
        w->ShowModal();
        QCOMPARE(w->windowModality(), Qt::WindowModal);
        QCOMPARE(w->parentWidget(), &host);
        // A child widget is normally embedded in its parent; the sheet must stay a top-level
        // window although it now has one.
        QVERIFY(w->isWindow());
        QCOMPARE(w->otherPushed, 2);
        w->Close();

        // Over a modal window that is up, the sheet attaches to that window.
        ProbeWindow *modal = Window::New<ProbeWindow>();
        modal->setFrame(Window::MovableModalFrame);
        ProbeWindow *sheet = Window::New<ProbeWindow>();
        sheet->setFrame(Window::SheetFrame);
        QWidget *sheetParent = nullptr;
        TestSupport::answerNextModal([&](QWidget *) {
            // Armed inside the outer callback, just before the sheet opens, so this answer goes to
            // the sheet and not to modal, which is already up.
            TestSupport::answerNextModal([&](QWidget *) {
                sheetParent = sheet->parentWidget();
                sheet->Close();
            });
            sheet->ShowModal();
            modal->Close();
        });
        modal->ShowModal();
        QCOMPARE(sheetParent, modal);
        // host is a local, so the static pointer to it must be cleared before the function ends.
        Window::setSheetHost(nullptr);
    }

    void mainWindowVariant()
    {
        ProbeMainWindow *w = ProbeMainWindow::Instance();
        QCOMPARE(w->opens, 1);
        QCOMPARE(ProbeMainWindow::Instance(), w);
        w->Show();
        QTest::keyClick(w, Qt::Key_Left);
        QTest::keyClick(w, Qt::Key_A);
        // The Left arrow arrives as character 28, and A without Shift as a lower-case a.
        QCOMPARE(w->keys, (QStringList{QString(QChar(28)), QStringLiteral("a")}));
        // Its close box closes it (the default), and the next use makes a new one.
        w->windowHandle()->close();
        QCOMPARE(w->closes, 1);
        QVERIFY(!ProbeMainWindow::HasInstance<ProbeMainWindow>());
        QVERIFY(ProbeMainWindow::Instance() != w);
        ProbeMainWindow::Instance()->Close();
    }

    void labelIsPlainText()
    {
        // QLabel by default guesses rich text from such tags and would show a bold x.
        Label l(QStringLiteral("<b>x</b>"), nullptr);
        QCOMPARE(l.textFormat(), Qt::PlainText);
        QCOMPARE(l.Text(), QStringLiteral("<b>x</b>"));
    }
};

VEMMIT_TEST(tst_Window)
#include "tst_Window.moc"
