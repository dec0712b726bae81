/*
 * Opens each message dialog through its call on Globals and answers it from a callback, since such
 * a call returns only when its dialog is done. The callback is therefore registered with
 * answerNextModal first, then the blocking call is made, and its result is checked afterwards.
 * Inside the callback the window is cast to the expected class, its texts, picture and size are
 * compared, and a key or click ends it. The database test also sets up Globals::DB, to see whether
 * pending work is undone before the box appears.
 */
#include "TestSupport.h"

#include "app/AskWindow.h"
#include "app/Globals.h"
#include "app/NotifyBoxWindow.h"
#include "app/NotifyWindow.h"
#include "app/Pictures.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// Gives null for a missing window or one of another class and logs what was found. Callers test
// the result before using it.
template <class T> T *asWindow(QWidget *modal)
{
    auto *w = qobject_cast<T *>(modal);
    if (!w)
        qWarning("expected %s, got %s", T::staticMetaObject.className(),
                 modal ? modal->metaObject()->className() : "none");
    return w;
}

} // namespace

class tst_MessageDialogs : public QObject {
    Q_OBJECT
private slots:
    void askUser_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("no") << "no" << false;
        QTest::newRow("window manager close") << "close" << false;
    }
    void askUser()
    {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        bool checked = false;
        // A failed check in the callback returns from the callback alone, not from the test.
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = asWindow<AskWindow>(modal);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Quembravolt Vemmit"));
            QCOMPARE(w->size(), QSize(387, 123));
            QCOMPARE(w->stMsg->text(), QStringLiteral("Delete <b>\"x\"</b>, are you sure?"));
            // The message may contain user text, so tags such as <b> must appear as typed and not
            // as formatting.
            QCOMPARE(w->stMsg->textFormat(), Qt::PlainText);
            // Checked on its own because two null pictures would compare as equal in the next
            // line.
            QVERIFY(Help48());
            QCOMPARE(w->Canvas1->Backdrop(), Help48());
            // ButtonPushed is -1 until a button answers.
            QCOMPARE(w->ButtonPushed, -1);
            QVERIFY(!w->btnYes->isDefault() && !w->btnNo->isDefault());
            // Return and Escape answer no question.
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            // Reached only if all checks above passed, and set before the answer. The test body
            // verifies it, as a correct return value alone would not prove that they ran.
            checked = true;
            // The third way closes the native window, as a window manager does, and has to count
            // as "No".
            if (how == QLatin1String("yes"))
                QTest::mouseClick(w->btnYes, Qt::LeftButton);
            else if (how == QLatin1String("no"))
                QTest::mouseClick(w->btnNo, Qt::LeftButton);
            else
                w->windowHandle()->close();
        });
        QCOMPARE(Globals::AskUser(QStringLiteral("Delete <b>\"x\"</b>, are you sure?")), expected);
        QVERIFY(checked);
    }

    void askUserKeys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("pushed"); // ButtonPushed after the keys: -1 while nothing answered
        // 2 is "No" and 1 is "Yes". With two buttons, Tab and Shift+Tab both lead from "No" to
        // "Yes", and a second Tab comes back to "No".
        QTest::newRow("space") << QList<int>{Qt::Key_Space} << 2;
        QTest::newRow("tab, space") << QList<int>{Qt::Key_Tab, Qt::Key_Space} << 1;
        QTest::newRow("shift+tab, space") << QList<int>{Qt::Key_Backtab, Qt::Key_Space} << 1;
        QTest::newRow("tab, tab, space") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << 2;
        QTest::newRow("return") << QList<int>{Qt::Key_Return} << -1;
        QTest::newRow("escape") << QList<int>{Qt::Key_Escape} << -1;
        // Even with the focus on "Yes", Return must not press it.
        QTest::newRow("tab, return") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << -1;
    }
    // The question opens with the focus on "No"; Space presses the focused button, so no single key
    // says yes. Return and Escape press no button, whichever has the focus.
    void askUserKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, pushed);
        // Filled in before the first key moves the focus and compared after the dialog has closed.
        QString opensOn;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = asWindow<AskWindow>(modal);
            QVERIFY(w);
            opensOn = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            for (int key : keys) {
                // Qt reports Shift+Tab as Key_Backtab with Shift held, so the modifier is sent
                // along.
                const auto modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
                // The focus widget is looked up again for each key, since a Tab before it may have
                // moved the focus.
                QTest::keyClick(w->focusWidget(), Qt::Key(key), modifiers);
            }
            QCOMPARE(w->ButtonPushed, pushed);
            // Nothing has answered yet, so AskUser would go on waiting. Clicking "No" ends it with
            // false, which agrees with pushed == 1 being false for -1.
            if (pushed == -1) {
                QVERIFY(w->isVisible());
                QTest::mouseClick(w->btnNo, Qt::LeftButton);
            }
        });
        QCOMPARE(Globals::AskUser(QStringLiteral("Delete \"x\", are you sure?")), pushed == 1);
        QCOMPARE(opensOn, QStringLiteral("btnNo"));
    }

    // Notes and errors share one sheet; each call makes it anew with its own picture.
    void infoAndErrorMessages()
    {
        // A QPointer turns null when its window is deleted, so it can be tested after the call has
        // returned.
        QPointer<NotifyWindow> first;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = asWindow<NotifyWindow>(modal);
            QVERIFY(w);
            first = w;
            QCOMPARE(w->windowTitle(), QStringLiteral("Quembravolt Vemmit"));
            QCOMPARE(w->size(), QSize(387, 123));
            QCOMPARE(w->Frame(), int(Window::SheetFrame));
            QCOMPARE(w->stMsg->text(), QStringLiteral("Unable to compile the date."));
            QVERIFY(Error48());
            QCOMPARE(w->Canvas1->Backdrop(), Error48());
            // Escape must leave the sheet open; only then is Return tried.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QTest::keyClick(w, Qt::Key_Return); // presses "OK"
        });
        Globals::ErrorMsg(QStringLiteral("Unable to compile the date."));
        // Right after the call the window object still exists but is already closed.
        QVERIFY(first && first->IsClosed());

        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = asWindow<NotifyWindow>(modal);
            QVERIFY(w);
            // Holds whether the first window is still there or has been deleted and left the
            // pointer null. It fails only if the same object is shown again.
            QVERIFY(w != first.data());
            QCOMPARE(w->windowTitle(), QStringLiteral("Quembravolt Vemmit"));
            QVERIFY(Exclaim48());
            QCOMPARE(w->Canvas1->Backdrop(), Exclaim48());
            QCOMPARE(w->stMsg->text(), QStringLiteral("There are no selected entries to delete."));
            QTest::mouseClick(w->btnOk, Qt::LeftButton);
        });
        Globals::InfoMsg(QStringLiteral("There are no selected entries to delete."));
        QVERIFY(!Window::HasInstance<NotifyWindow>());
    }

    void errorBox()
    {
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = asWindow<NotifyBoxWindow>(modal);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Quembravolt Vemmit"));
            QCOMPARE(w->size(), QSize(387, 125));
            QCOMPARE(w->Frame(), int(Window::MovableModalFrame));
            QCOMPARE(w->windowModality(), Qt::ApplicationModal);
            // The button keeps 20 pixels to the right and bottom edges: 287 + 80 is 367 of 387,
            // and 85 + 20 is 105 of 125.
            QCOMPARE(w->btnOk->geometry(), QRect(287, 85, 80, 20));
            QCOMPARE(w->Canvas1->Backdrop(), Error48());
            QCOMPARE(w->stMsg->text(), QStringLiteral("There as an error initialising the database."));
            QTest::keyClick(w, Qt::Key_Return);
        });
        Globals::ErrorBox(QStringLiteral("There as an error initialising the database."));
        QVERIFY(!Window::HasInstance<NotifyBoxWindow>());
    }

    // The message names the error; a rollback, only if asked for, comes before the box shows.
    void displayDatabaseError_data()
    {
        QTest::addColumn<bool>("rollback");
        QTest::newRow("rollback") << true;
        QTest::newRow("keep") << false;
    }
    void displayDatabaseError()
    {
        QFETCH(bool, rollback);
        QTemporaryDir dir;
        Globals::DB = std::make_unique<Database>();
        Globals::DB->setDatabaseFile(dir.filePath(QStringLiteral("t.db")));
        QVERIFY(Globals::DB->CreateDatabaseFile());
        Globals::DB->SQLExecute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        // Commits the table, so that a rollback reaches only the row inserted next.
        Globals::DB->Commit();
        // Left uncommitted on purpose: whether this row survives shows if a rollback took place.
        Globals::DB->SQLExecute(QStringLiteral("INSERT INTO T (A) VALUES (?)"), {1});
        // Fails because the table does not exist, and comes last so that its error is the one
        // reported.
        Globals::DB->SQLExecute(QStringLiteral("SELECT * FROM NoSuchTable"));
        QVERIFY(Globals::DB->Error());
        // Built before the call, because a rollback or the queries in rows() could change the
        // stored error.
        const QString expected = QStringLiteral("Database error: ") + QString::number(Globals::DB->ErrorCode()) +
                                 QLatin1Char('\n') + Globals::DB->ErrorMessage();

        // Gives -1 when the query itself fails, which keeps a failure apart from an empty table.
        auto rows = [] {
            auto rs = Globals::DB->SQLSelect(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
            return rs ? rs->Field(QStringLiteral("N")).IntegerValue() : -1;
        };
        int rowsWhileShown = -1;
        TestSupport::answerNextModal([&](QWidget *modal) {
            auto *w = asWindow<NotifyBoxWindow>(modal);
            QVERIFY(w);
            QCOMPARE(w->stMsg->text(), expected);
            // Counting while the box is open proves that the rollback came before it and not
            // after.
            rowsWhileShown = rows();
            QTest::mouseClick(w->btnOk, Qt::LeftButton);
        });
        Globals::DisplayDatabaseError(rollback);
        QCOMPARE(rowsWhileShown, rollback ? 0 : 1);
        // The second count shows that closing the box changes nothing more: 0 rows after a
        // rollback, 1 without.
        QCOMPARE(rows(), rollback ? 0 : 1);
        // Releases the database before dir goes out of scope and removes the file beneath it.
        Globals::DB.reset();
    }
};

VEMMIT_TEST(tst_MessageDialogs)
#include "tst_MessageDialogs.moc"
