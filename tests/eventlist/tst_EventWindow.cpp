#include "TestSupport.h"

#include "app/Globals.h"
#include "app/Pictures.h"
#include "eventlist/EventWindow.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

#include <QTest>
#include <QWindow>

class tst_EventWindow : public QObject {
    Q_OBJECT
private slots:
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
        bool checked = false;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = qobject_cast<EventWindow *>(modal);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Quembravolt Vemmit - Alert"));
            QCOMPARE(w->size(), QSize(387, 176));
            QCOMPARE(w->windowModality(), Qt::ApplicationModal);
            QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
            QVERIFY(app48());
            QCOMPARE(w->Canvas1->Backdrop(), app48());
            QCOMPARE(w->stDescription->text(), QStringLiteral("<b>Birthday</b>"));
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

    // Return is "OK"; Escape does nothing; the window manager's close counts as "OK".
    void keysAndWindowManager()
    {
        QPointer<EventWindow> first;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = qobject_cast<EventWindow *>(modal);
            QVERIFY(w);
            first = w;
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
            w->windowHandle()->close();
        });
        Globals::EventBox(QStringLiteral("Second"), QString());
        QVERIFY(!Window::HasInstance<EventWindow>());
    }
};

VEMMIT_TEST(tst_EventWindow)
#include "tst_EventWindow.moc"
