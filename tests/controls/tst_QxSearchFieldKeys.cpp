#include "TestSupport.h"

#include "SearchFieldHost.h"
#include "app/MenuBar1.h"
#include "controls/QxSearchField.h"
#include "platform/DragItem.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Keys.h"
#include "platform/MenuItem.h"
#include "platform/Text.h"
#include "platform/WholeLines.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

class tst_QxSearchFieldKeys : public QObject {
    Q_OBJECT
private slots:
    void typingInLiveMode();
    void typedKeyReplacesSelectionAndInsertsAtCaret();
    void backspace();
    void forwardDelete();
    void arrowKeys_data();
    void arrowKeys();
    void escapeClearsWithoutTextChanged();
    void commandKeysPassThrough();
    void unlistedControlKey();
    void scrollKeepsCaretInView();
    void longTextCostsNoMoreThanItsLength_data();
    void longTextCostsNoMoreThanItsLength();
    void hostHandlerChangingTextIsClamped();
    void selectionSetters();
    void clipboard();
    void editMenuItemsFollowFocusSelectionAndClipboard();
    void dropReplacesAllText();
    void accessibleText();
};

void tst_QxSearchFieldKeys::typingInLiveMode()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    host.type(QStringLiteral("ab"));
    QCOMPARE(host.take(),
             (QStringList{"TextChanged:a", "BeginSearch:a", "KeyDown", "TextChanged:ab", "BeginSearch:ab", "KeyDown"}));
    QCOMPARE(host.field->Text(), QStringLiteral("ab"));
    QCOMPARE(host.field->SelStart(), 2);
    QVERIFY(host.field->CancelVisible);
    QVERIFY(host.field->Searches.isEmpty()); // live searches are not recorded as they run

    // Blanks only: the search ends instead.
    SearchFieldHost blank;
    QVERIFY(blank.focus());
    blank.field->CancelVisible = true;
    blank.type(QStringLiteral(" "));
    QCOMPARE(blank.take(), (QStringList{"TextChanged: ", "SearchAborted", "KeyDown"}));
    QVERIFY(!blank.field->CancelVisible);
}

void tst_QxSearchFieldKeys::typedKeyReplacesSelectionAndInsertsAtCaret()
{
    SearchFieldHost host(false);
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->setText(QStringLiteral("abcdef"));
    f->pSelStart = 1;
    f->pSelLen = 3;
    host.type(QStringLiteral("X"));
    QCOMPARE(f->Text(), QStringLiteral("aXef"));
    QCOMPARE(f->SelStart(), 2);
    QCOMPARE(f->SelLen(), 0);
    host.type(QStringLiteral("Y"));
    QCOMPARE(f->Text(), QStringLiteral("aXYef"));
    // Not live: typing starts no search.
    QVERIFY(!host.log.join(QLatin1Char(',')).contains(QLatin1String("BeginSearch")));

    // A key text of two characters (an input method's) goes in whole, the caret past it.
    const Keyboard::EventScope noModifiers(Qt::NoModifier);
    f->pSelStart = 0;
    QVERIFY(f->Event_KeyDown(QStringLiteral("\u00e9\u00e8")));
    QCOMPARE(f->Text(), QStringLiteral("\u00e9\u00e8aXYef"));
    QCOMPARE(f->SelStart(), 2);
}

void tst_QxSearchFieldKeys::backspace()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abc");

    // At the start: nothing removed, yet the text is reported and searched again.
    f->pSelStart = 0;
    host.take();
    QTest::keyClick(f, Qt::Key_Backspace);
    QCOMPARE(f->Text(), QStringLiteral("abc"));
    QCOMPARE(host.take(), (QStringList{"TextChanged:abc", "BeginSearch:abc", "KeyDown"}));

    f->pSelStart = 2;
    QTest::keyClick(f, Qt::Key_Backspace);
    QCOMPARE(f->Text(), QStringLiteral("ac"));
    QCOMPARE(f->SelStart(), 1);

    // A selection goes as a whole; the caret stays at its start.
    f->pSelStart = 0;
    f->pSelLen = 1;
    QTest::keyClick(f, Qt::Key_Backspace);
    QCOMPARE(f->Text(), QStringLiteral("c"));
    QCOMPARE(f->SelStart(), 0);
    QCOMPARE(f->SelLen(), 0);

    // Emptying the text in live mode hides the button before anyone hears of it.
    f->pSelStart = 1;
    QVERIFY(f->CancelVisible);
    host.take();
    bool hiddenWhenTold = false;
    f->TextChanged = [&](const QString &t) {
        hiddenWhenTold = !f->CancelVisible;
        host.log << QStringLiteral("TextChanged:") + t;
    };
    QTest::keyClick(f, Qt::Key_Backspace);
    QCOMPARE(host.take(), (QStringList{"TextChanged:", "SearchAborted", "KeyDown"}));
    QVERIFY(hiddenWhenTold);
    QVERIFY(!f->CancelVisible);
}

void tst_QxSearchFieldKeys::forwardDelete()
{
    const Keyboard::EventScope noModifiers(Qt::NoModifier);
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abc");
    f->pSelStart = 1;
    QVERIFY(!f->Event_KeyDown(Chr(Keys::Delete)));
    QCOMPARE(f->Text(), QStringLiteral("ac"));
    QCOMPARE(f->SelStart(), 1);
    // Live: the search follows, as it does for Backspace.
    QCOMPARE(host.take(), (QStringList{"TextChanged:ac", "BeginSearch:ac", "KeyDown"}));

    // At the end nothing goes, and nobody is told.
    f->pSelStart = 2;
    QVERIFY(!f->Event_KeyDown(Chr(Keys::Delete)));
    QCOMPARE(f->Text(), QStringLiteral("ac"));
    QCOMPARE(host.take(), QStringList{"KeyDown"});

    // The last character in live mode: the button goes and the search ends.
    f->pText = QStringLiteral("a");
    f->pSelStart = 0;
    f->CancelVisible = true;
    QVERIFY(!f->Event_KeyDown(Chr(Keys::Delete)));
    QCOMPARE(f->Text(), QString());
    QVERIFY(!f->CancelVisible);
    QCOMPARE(host.take(), (QStringList{"TextChanged:", "SearchAborted", "KeyDown"}));

    // Outside live mode the change is told, and no search starts.
    f->LiveSearch = false;
    f->pText = QStringLiteral("ab");
    f->pSelStart = 0;
    QVERIFY(!f->Event_KeyDown(Chr(Keys::Delete)));
    QCOMPARE(host.take(), (QStringList{"TextChanged:b", "KeyDown"}));
}

void tst_QxSearchFieldKeys::arrowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("len");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newLen");
    // Text "abcdef" throughout.
    QTest::newRow("Left") << int(Qt::Key_Left) << false << 3 << 0 << 2 << 0;
    QTest::newRow("Left at the start") << int(Qt::Key_Left) << false << 0 << 0 << 0 << 0;
    QTest::newRow("Left with a selection") << int(Qt::Key_Left) << false << 2 << 2 << 1 << 0;
    QTest::newRow("Shift+Left at the start") << int(Qt::Key_Left) << true << 0 << 0 << 0 << 1;
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << true << 3 << 1 << 2 << 2;
    QTest::newRow("Right with a selection") << int(Qt::Key_Right) << false << 1 << 2 << 2 << 0;
    QTest::newRow("Right at the end") << int(Qt::Key_Right) << false << 6 << 0 << 6 << 0;
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << true << 1 << 2 << 1 << 3;
    QTest::newRow("Shift+Right at the end") << int(Qt::Key_Right) << true << 4 << 2 << 4 << 2;
    QTest::newRow("Up") << int(Qt::Key_Up) << false << 4 << 1 << 0 << 0;
    QTest::newRow("Shift+Up takes the start as length") << int(Qt::Key_Up) << true << 2 << 1 << 0 << 2;
    QTest::newRow("Down") << int(Qt::Key_Down) << false << 1 << 2 << 6 << 0;
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << true << 1 << 0 << 1 << 5;
}

void tst_QxSearchFieldKeys::arrowKeys()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, start);
    QFETCH(int, len);
    QFETCH(int, newStart);
    QFETCH(int, newLen);
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abcdef");
    f->pSelStart = start;
    f->pSelLen = len;
    host.take();
    QTest::keyClick(f, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(f->SelStart(), newStart);
    QCOMPARE(f->SelLen(), newLen);
    QCOMPARE(f->Text(), QStringLiteral("abcdef"));
    QCOMPARE(host.take(), (QStringList{"SelChanged", "KeyDown"}));
}

void tst_QxSearchFieldKeys::escapeClearsWithoutTextChanged()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("dentist");
    f->pSelStart = 7;
    f->CancelVisible = true;
    QString textWhenAborted = QStringLiteral("unset");
    f->SearchAborted = [&] {
        textWhenAborted = f->Text();
        host.log << QStringLiteral("SearchAborted");
    };
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(host.take(), (QStringList{"SearchAborted", "SelChanged", "KeyDown"}));
    QCOMPARE(textWhenAborted, QString());
    QCOMPARE(f->SelStart(), 0);
    QVERIFY(!f->CancelVisible); // an empty field has nothing to cancel
}

void tst_QxSearchFieldKeys::commandKeysPassThrough()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abc");
    f->pSelStart = 9; // out of range: a key without Command would clamp it
    for (Qt::Key key : {Qt::Key_A, Qt::Key_C, Qt::Key_Left, Qt::Key_Backspace})
        QTest::keyClick(f, key, Qt::ControlModifier);
    QCOMPARE(f->Text(), QStringLiteral("abc"));
    QCOMPARE(f->SelStart(), 9);
    QVERIFY(host.log.isEmpty());
}

void tst_QxSearchFieldKeys::unlistedControlKey()
{
    SearchFieldHost host;
    QxSearchField *f = host.field;
    f->pText = QStringLiteral("abc");
    f->pSelStart = 7;
    const Keyboard::EventScope noModifiers(Qt::NoModifier);
    QVERIFY(!f->Event_KeyDown(Chr(Keys::Tab)));
    QCOMPARE(f->Text(), QStringLiteral("abc"));
    QCOMPARE(f->SelStart(), 3); // clamped all the same
    QCOMPARE(host.take(), QStringList{"KeyDown"});
}

void tst_QxSearchFieldKeys::scrollKeepsCaretInView()
{
    SearchFieldHost host(false);
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    const auto g = f->Graphics();
    // The caret, drawn one pixel right of the text before it, stays inside the text rectangle.
    auto caretInside = [&] {
        const QString before = Mid(f->Text(), f->BasePos + 1, f->SelStart() - f->BasePos);
        return f->BasePos <= f->SelStart() && ToInteger(g->StringWidth(before)) + 2 <= f->pTextRect_Width;
    };
    int typed = 0;
    while (f->BasePos == 0 && typed < 200) {
        host.type(QStringLiteral("x"));
        ++typed;
    }
    QVERIFY(caretInside());
    QCOMPARE(f->BasePos, 1); // the first character that did not fit scrolled one out
    host.type(QStringLiteral("x"));
    QCOMPARE(f->BasePos, 2); // typing past the visible width scrolls one character per key
    QVERIFY(caretInside());
    const int scrolledToEnd = f->BasePos;

    // Up and Down move the caret to either end and the view with it.
    QTest::keyClick(f, Qt::Key_Up);
    QCOMPARE(f->SelStart(), 0);
    QCOMPARE(f->BasePos, 0);
    QTest::keyClick(f, Qt::Key_Down);
    QCOMPARE(f->SelStart(), typed + 1);
    QCOMPARE(f->BasePos, scrolledToEnd);
    QVERIFY(caretInside());
    // Left inside the view does not scroll; a shorter text brings back what fits at the left.
    QTest::keyClick(f, Qt::Key_Left);
    QCOMPARE(f->BasePos, scrolledToEnd);
    QTest::keyClick(f, Qt::Key_Delete);
    QCOMPARE(f->BasePos, scrolledToEnd - 1);

    // Clearing the text unscrolls it, so what is typed next shows from its first character.
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(f->BasePos, 0);
    host.type(QStringLiteral("ab"));
    QCOMPARE(f->BasePos, 0);
    f->BasePos = 2;
    f->setText(QString());
    QCOMPARE(f->BasePos, 0);
}

void tst_QxSearchFieldKeys::longTextCostsNoMoreThanItsLength_data()
{
    // Keys pressed on a pasted text, then the one whose work is counted.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("key");
    QTest::newRow("paste") << QStringList{} << QStringLiteral("paste");
    QTest::newRow("Down to the end") << QStringList{"paste"} << QStringLiteral("Down");
    QTest::newRow("Left at the end") << QStringList{"paste", "Down"} << QStringLiteral("Left");
    QTest::newRow("typing at the end") << QStringList{"paste", "Down"} << QStringLiteral("x");
    QTest::newRow("Up to the start") << QStringList{"paste", "Down"} << QStringLiteral("Up");
    QTest::newRow("Shift+Down selects to the end") << QStringList{"paste"} << QStringLiteral("Shift+Down");
}

void tst_QxSearchFieldKeys::longTextCostsNoMoreThanItsLength()
{
    // The characters measured and drawn for one key and the redraw after it, for a pasted text
    // of a given length: twice the text may cost twice the work, not more (a scroll measured
    // character by character cost the square of the length: 23 s at 20,000 characters).
    QFETCH(QStringList, before);
    QFETCH(QString, key);
    auto press = [](SearchFieldHost &host, const QString &k) {
        QxSearchField *f = host.field;
        if (k == QLatin1String("paste"))
            f->_EditPaste_Action();
        else if (k == QLatin1String("Down"))
            QTest::keyClick(f, Qt::Key_Down);
        else if (k == QLatin1String("Up"))
            QTest::keyClick(f, Qt::Key_Up);
        else if (k == QLatin1String("Left"))
            QTest::keyClick(f, Qt::Key_Left);
        else if (k == QLatin1String("Shift+Down"))
            QTest::keyClick(f, Qt::Key_Down, Qt::ShiftModifier);
        else
            host.type(k);
        f->grab();
    };
    auto work = [&](int length) -> qint64 {
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + i % 26);
        QGuiApplication::clipboard()->setText(text);
        SearchFieldHost host(false);
        if (!host.focus())
            return -1;
        for (const QString &k : before)
            press(host, k);
        const qint64 start = CharactersLaidOut();
        press(host, key);
        return CharactersLaidOut() - start;
    };
    const qint64 once = work(2000);
    const qint64 twice = work(4000);
    QVERIFY(once > 0);
    QVERIFY2(twice <= 2 * once,
             qPrintable(QStringLiteral("%1 characters for 2,000, %2 for 4,000").arg(once).arg(twice)));
}

void tst_QxSearchFieldKeys::hostHandlerChangingTextIsClamped()
{
    // The main window clears the text from its SearchAborted handler: the caret follows.
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->SearchAborted = [f] { f->setText(QString()); };
    f->pText = QStringLiteral("ab ");
    f->pSelStart = 3;
    f->pSelLen = 0;
    f->setText(QStringLiteral(" "));
    f->pSelStart = 1;
    host.type(QStringLiteral(" "));
    QCOMPARE(f->Text(), QString());
    QCOMPARE(f->SelStart(), 0);
    QCOMPARE(f->SelLen(), 0);
}

void tst_QxSearchFieldKeys::selectionSetters()
{
    SearchFieldHost host;
    QxSearchField *f = host.field;
    f->setText(QStringLiteral("abc"));
    host.take();
    f->setSelStart(0);
    f->setSelLen(0);
    QVERIFY(host.log.isEmpty());
    f->setSelStart(9); // not clamped until the next key
    f->setSelLen(2);
    QCOMPARE(host.take(), (QStringList{"SelChanged", "SelChanged"}));
    QCOMPARE(f->SelStart(), 9);

    f->pSelStart = 1;
    f->pSelLen = 1;
    QCOMPARE(f->SelText(), QStringLiteral("b"));
    f->setSelText(QStringLiteral("XY"));
    QCOMPARE(f->Text(), QStringLiteral("aXYc"));
    QCOMPARE(f->SelStart(), 1);
    QCOMPARE(f->SelLen(), 0);
    QCOMPARE(host.take(), QStringList{"TextChanged:aXYc"}); // no search, even live
}

void tst_QxSearchFieldKeys::clipboard()
{
    SearchFieldHost host;
    QxSearchField *f = host.field;
    QClipboard *cb = QGuiApplication::clipboard();
    f->setText(QStringLiteral("Birthday party"));
    f->pSelStart = 9;
    f->pSelLen = 5;
    host.take();
    QVERIFY(!f->_EditCopy_Action());
    QCOMPARE(cb->text(), QStringLiteral("party"));
    QCOMPARE(f->Text(), QStringLiteral("Birthday party"));

    f->pSelStart = 0;
    f->pSelLen = 9;
    QVERIFY(!f->_EditCut_Action());
    QCOMPARE(cb->text(), QStringLiteral("Birthday "));
    QCOMPARE(f->Text(), QStringLiteral("party"));
    // Live: the search follows the edit, as it follows typing.
    QCOMPARE(host.take(), (QStringList{"TextChanged:party", "BeginSearch:party"}));

    // Paste replaces the selection and leaves the caret in front of what came in.
    cb->setText(QStringLiteral("garden "));
    f->pSelStart = 0;
    f->pSelLen = 2;
    QVERIFY(!f->_EditPaste_Action());
    QCOMPARE(f->Text(), QStringLiteral("garden rty"));
    QCOMPARE(f->SelStart(), 0);
    QCOMPARE(f->SelLen(), 0);

    f->pSelStart = 7;
    f->pSelLen = 3;
    QVERIFY(!f->_EditClear_Action());
    QCOMPARE(f->Text(), QStringLiteral("garden "));
    QCOMPARE(host.take(), (QStringList{"TextChanged:garden rty", "BeginSearch:garden rty", "TextChanged:garden ",
                                       "BeginSearch:garden"}));

    // Outside live mode the edits start no search.
    f->LiveSearch = false;
    f->pSelStart = 0;
    f->pSelLen = 2;
    QVERIFY(!f->_EditCut_Action());
    QVERIFY(!f->_EditPaste_Action());
    QVERIFY(!f->_EditClear_Action());
    QCOMPARE(host.take(), (QStringList{"TextChanged:rden ", "TextChanged:garden ", "TextChanged:garden "}));
}

void tst_QxSearchFieldKeys::editMenuItemsFollowFocusSelectionAndClipboard()
{
    MenuBar::setApplicationMenuBar(MenuBar1::Instance());
    QList<MenuItem *> items{EditCopy(), EditCut(), EditClear(), EditPaste()};
    for (MenuItem *item : items) {
        QVERIFY(item);
        item->setEnabled(true);
    }
    SearchFieldHost host;
    QxSearchField *f = host.field;
    int raised = 0;
    f->EnableMenuItems = [&] { ++raised; };
    f->setText(QStringLiteral("abc"));
    QGuiApplication::clipboard()->clear();

    // Without the focus the items are left alone.
    f->UpdateMenuItems();
    for (MenuItem *item : items)
        QVERIFY(item->Enabled());
    QCOMPARE(raised, 0);

    QVERIFY(host.focus());
    f->UpdateMenuItems();
    for (MenuItem *item : items)
        QVERIFY(!item->Enabled());
    QCOMPARE(raised, 1);

    f->pSelLen = 1;
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    f->UpdateMenuItems();
    for (MenuItem *item : items)
        QVERIFY(item->Enabled());
    MenuBar::setApplicationMenuBar(nullptr);
}

void tst_QxSearchFieldKeys::dropReplacesAllText()
{
    SearchFieldHost host;
    QxSearchField *f = host.field;
    f->setText(QStringLiteral("abcdef"));
    f->pSelStart = 4;
    f->pSelLen = 2;
    host.take();
    QMimeData data;
    data.setText(QStringLiteral("xy"));
    bool take = true;
    f->DropObject = [&](const DragItem &) { return take; };
    f->Event_DropObject(DragItem(&data), 0);
    QCOMPARE(f->Text(), QStringLiteral("abcdef")); // the host took it

    take = false;
    f->Event_DropObject(DragItem(&data), 0);
    QCOMPARE(f->Text(), QStringLiteral("xy"));
    QCOMPARE(f->SelStart(), 2); // kept inside the dropped text
    QCOMPARE(f->SelLen(), 0);
    QCOMPARE(host.take(), (QStringList{"TextChanged:xy", "BeginSearch:xy"})); // live: searched as typed

    QMimeData noText;
    noText.setData(QStringLiteral("application/octet-stream"), "z");
    f->Event_DropObject(DragItem(&noText), 0);
    QCOMPARE(f->Text(), QStringLiteral("xy"));
}

void tst_QxSearchFieldKeys::accessibleText()
{
    SearchFieldHost host;
    QxSearchField *f = host.field;
    f->setText(QStringLiteral("Birthday"));
    host.take();
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(f);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::EditableText);
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("Birthday"));
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Search"));
    QVERIFY(a->state().editable);
    QAccessibleTextInterface *text = a->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 8);
    QCOMPARE(text->text(0, 5), QStringLiteral("Birth"));

    // Text set from outside goes in as typed: caret at the end, and a live search.
    a->setText(QAccessible::Value, QStringLiteral(" party "));
    QCOMPARE(f->Text(), QStringLiteral(" party "));
    QCOMPARE(f->SelStart(), 7);
    QCOMPARE(host.take(), (QStringList{"TextChanged: party ", "SelChanged", "BeginSearch:party"}));

    QAccessibleEditableTextInterface *edit = a->editableTextInterface();
    QVERIFY(edit);
    edit->replaceText(1, 6, QStringLiteral("dentist"));
    QCOMPARE(f->Text(), QStringLiteral(" dentist "));
    edit->deleteText(0, 99);
    QCOMPARE(f->Text(), QString());
    QCOMPARE(host.take().last(), QStringLiteral("SearchAborted"));
}

VEMMIT_TEST(tst_QxSearchFieldKeys)
#include "tst_QxSearchFieldKeys.moc"
