/*
 * Drives a search field with simulated keys and clicks and checks when a search starts, what
 * enters the history, and what the menu behind the arrow shows and does. A test builds a
 * SearchFieldHost, acts on host.field and compares the texts gathered in host.log, in order, with
 * the expected ones; host.take() hands them over and leaves the log empty for the next step. A
 * MenuAnswer has to exist before the click that opens the menu. Tests that open the menu twice
 * call readyForAnotherClick in between, as a quick second click would count as a double-click.
 */
#include "TestSupport.h"

#include "MenuAnswer.h"
#include "SearchFieldHost.h"
#include "controls/QxSearchField.h"
#include "platform/Text.h"

#include <QApplication>
#include <QtTest>

namespace {

// In the field's own coordinates: a click here hits the arrow, which opens the menu once the field
// has the focus.
constexpr QPoint arrowPoint(20, 15);

// Lets the last click pass out of double-click reach, and gives the focus back to the field:
// on a loaded machine the window's activation can come and go late after a menu.
bool readyForAnotherClick(SearchFieldHost &host)
{
    // qWait keeps the event loop running, so late window events are handled before the focus is
    // asked for. With an interval of 400 ms it waits 450.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    return host.focus();
}

} // namespace

// Qt Test runs the private slots as tests, and runs returnKey once for each row of returnKey_data.
class tst_QxSearchFieldSearches : public QObject {
    Q_OBJECT
private slots:
    void returnKey_data();
    void returnKey();
    void history();
    void arrowOfUnfocusedFieldOnlyFocuses();
    void standardMenuEmpty();
    void standardMenuChoosesRecentSearch();
    void standardMenuClearsHistory();
    void standardMenuOddEntries();
    void hostMenu();
};

void tst_QxSearchFieldSearches::returnKey_data()
{
    // The values of a row below must follow the order and types of these columns, while returnKey
    // fetches them by name.
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("text");
    // The value that the BeginSearch handler returns: true keeps the text out of the history and
    // the cancel button hidden.
    QTest::addColumn<bool>("refuse");
    // KeyDown comes last in each expected log, because the field acts on Return before it reports
    // the key.
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<bool>("cancelVisible"); // the button starts as the opposite where it changes
    const QStringList none;
    QTest::newRow("search") << false << "dentist" << false << QStringList{"BeginSearch:dentist", "KeyDown"}
                            << QStringList{"dentist"} << true;
    // Trimming applies to the text searched and recorded. The field itself keeps its blanks, as
    // returnKey compares Text() with the untrimmed value.
    QTest::newRow("blanks around are trimmed")
        << false << "  dentist " << false << QStringList{"BeginSearch:dentist", "KeyDown"} << QStringList{"dentist"}
        << true;
    QTest::newRow("refused") << false << "dentist" << true << QStringList{"BeginSearch:dentist", "KeyDown"} << none
                             << false;
    QTest::newRow("empty") << false << "" << false << QStringList{"KeyDown"} << none << false;
    // Three blanks trim to nothing, so this behaves like the empty row: no search, no history
    // entry, just the key.
    QTest::newRow("blank") << false << "   " << false << QStringList{"KeyDown"} << none << false;
    QTest::newRow("live: recorded elsewhere")
        << true << "dentist" << false << QStringList{"BeginSearch:dentist", "KeyDown"} << none << true;
    // In live mode an empty text still raises an event on Return, unlike the "empty" row outside
    // live mode.
    QTest::newRow("live, empty: aborted")
        << true << "" << false << QStringList{"SearchAborted", "KeyDown"} << none << false;
}

void tst_QxSearchFieldSearches::returnKey()
{
    QFETCH(bool, live);
    QFETCH(QString, text);
    QFETCH(bool, refuse);
    QFETCH(QStringList, log);
    QFETCH(QStringList, history);
    QFETCH(bool, cancelVisible);
    SearchFieldHost host(live);
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    // Replaces the host's own handler so that the row can decide the answer; it therefore has to
    // write the log entry itself, in the same form.
    f->BeginSearch = [&](const QString &t) {
        host.log << QStringLiteral("BeginSearch:") + t;
        return refuse;
    };
    // Assigned directly instead of through setText, so that no TextChanged entry gets into the log
    // that is compared below.
    f->pText = text;
    // Start from the other state, so that a change, or the lack of one, shows.
    const bool changes = live || !Trim(text).isEmpty();
    // For "search" the text is not blank and the button must end visible, so it starts hidden. For
    // "blank" nothing may change, so it starts in its expected state, hidden.
    f->CancelVisible = changes ? !cancelVisible : cancelVisible;
    // A refused search must leave a hidden button hidden. The line above would have started it
    // visible, as the row expects false.
    if (refuse)
        f->CancelVisible = false;
    QTest::keyClick(f, Qt::Key_Return);
    QCOMPARE(host.take(), log);
    QCOMPARE(f->Searches, history);
    QCOMPARE(f->CancelVisible, cancelVisible);
    QCOMPARE(f->Text(), text);

    // Enter and line feed do the same as Return.
    f->Searches.clear();
    QTest::keyClick(f, Qt::Key_Enter);
    QCOMPARE(host.take(), log);
    // This proves a new recording because the list was emptied after Return; otherwise the entry
    // left by Return would satisfy it.
    QCOMPARE(f->Searches, history);
}

void tst_QxSearchFieldSearches::history()
{
    SearchFieldHost host;
    QxSearchField *f = host.field;
    f->AddToHistory(QStringLiteral("a"));
    f->AddToHistory(QStringLiteral("b"));
    f->AddToHistory(QStringLiteral("a"));
    // The newest text stands first, and a repeated one moves up instead of being doubled: [a],
    // then [b, a], then [a, b].
    QCOMPARE(f->Searches, (QStringList{"a", "b"}));
    f->AddToHistory(QString());
    // An empty text is ignored, so the two entries stay.
    QCOMPARE(f->Searches.size(), 2);
    f->AddToHistory(QStringLiteral("A")); // texts compare exactly
    QCOMPARE(f->Searches.size(), 3);

    f->Searches.clear();
    for (int i = 1; i <= 12; ++i)
        f->AddToHistory(QString::number(i));
    // The history holds 11 texts. The twelfth addition pushes out the oldest, "1", which leaves
    // "12" down to "2".
    QCOMPARE(f->Searches.size(), 11);
    QCOMPARE(f->Searches.first(), QStringLiteral("12"));
    QCOMPARE(f->Searches.last(), QStringLiteral("2"));
}

void tst_QxSearchFieldSearches::arrowOfUnfocusedFieldOnlyFocuses()
{
    SearchFieldHost host;
    QVERIFY(host.showWithoutFocus());
    QxSearchField *f = host.field;
    bool asked = false;
    // Returning false leaves the menu to the field, which then shows its standard one; hostMenu
    // covers the answer true.
    f->SearchMenuOpened = [&] {
        asked = true;
        return false;
    };
    {
        // The braces matter: with round ones this line would declare a function. The null text
        // dismisses the menu, and the block ends this answer before the second one is made.
        MenuAnswer answer{QString()};
        QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
        QVERIFY(!answer.shown);
    }
    // The first click was used up by taking the focus: neither was the handler called nor a menu
    // shown.
    QVERIFY(f->HasFocus);
    QVERIFY(!asked);

    MenuAnswer answer{QString()};
    QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
    QVERIFY(answer.shown);
    QVERIFY(asked);
}

void tst_QxSearchFieldSearches::standardMenuEmpty()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->setText(QStringLiteral("abc"));
    // Drops whatever setText logged, so that the empty log checked below speaks for the menu
    // alone.
    host.take();
    MenuAnswer answer(QStringLiteral("No recent searches."));
    QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
    QCOMPARE(answer.rows, QStringList{"No recent searches."});
    QCOMPARE(answer.disabled(), QStringList{"No recent searches."}); // shown as it is flagged
    // The index of the last row, not a count: 0 means that the hint is the single row. Choosing it
    // changes neither the text nor the log.
    QCOMPARE(f->LastMenuIndex(), 0);
    QVERIFY(!f->MenuEnabled(0));
    QVERIFY(host.log.isEmpty());
    QCOMPARE(f->Text(), QStringLiteral("abc"));
    QVERIFY(!f->CancelVisible);
}

void tst_QxSearchFieldSearches::standardMenuChoosesRecentSearch()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->Searches = QStringList{"party", "dentist"};
    f->pText = QStringLiteral("x");
    // Starts scrolled by one character, so that the return to 0 after the choice shows.
    f->BasePos = 1;
    {
        MenuAnswer answer(QStringLiteral("dentist"));
        QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
        // Past searches keep the order of the history, followed by a separator and the row that
        // clears them.
        QCOMPARE(answer.rows, (QStringList{"party", "dentist", "<separator>", "Clear all searches..."}));
        QVERIFY(answer.disabled().isEmpty());
    }
    // The rows can still be asked about after the menu has closed. The bound is inclusive, as
    // LastMenuIndex() is 3 for these four rows.
    for (int i = 0; i <= f->LastMenuIndex(); ++i)
        QVERIFY(f->MenuEnabled(i));
    QCOMPARE(f->Text(), QStringLiteral("dentist"));
    // The caret lands behind the seven letters of "dentist", with nothing selected.
    QCOMPARE(f->SelStart(), 7);
    QCOMPARE(f->SelLen(), 0);
    QVERIFY(f->CancelVisible);
    QCOMPARE(f->BasePos, 0); // the whole text fits
    // Live: the search runs as if the text had been typed; the history stays as it was.
    QCOMPARE(host.take(), (QStringList{"TextChanged:dentist", "BeginSearch:dentist"}));
    QCOMPARE(f->Searches, (QStringList{"party", "dentist"}));

    // Outside live mode the text waits for Return, with the cancel button shown.
    f->LiveSearch = false;
    QVERIFY(readyForAnotherClick(host));
    MenuAnswer answer(QStringLiteral("party"));
    QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
    QCOMPARE(f->Text(), QStringLiteral("party"));
    QVERIFY(f->CancelVisible);
    // No BeginSearch follows the text change here, in contrast to the live choice above.
    QCOMPARE(host.take(), QStringList{"TextChanged:party"});
}

void tst_QxSearchFieldSearches::standardMenuClearsHistory()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->Searches = QStringList{"party"};
    {
        MenuAnswer answer(QStringLiteral("Clear all searches..."));
        QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
        QVERIFY(answer.shown);
    }
    QVERIFY(f->Searches.isEmpty());
    // Clearing takes effect without telling the host.
    QVERIFY(host.log.isEmpty());
    QVERIFY(readyForAnotherClick(host));
    MenuAnswer answer{QString()};
    QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
    // The menu is built anew at each opening, so the emptied history now gives the hint row.
    QCOMPARE(answer.rows, QStringList{"No recent searches."});
}

void tst_QxSearchFieldSearches::standardMenuOddEntries()
{
    // Rows are told apart by their place: past searches that read like the fixed rows are
    // ordinary rows.
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    // The first three could be mistaken for a separator, the clearing row and the hint; the blanks
    // around the second keep it distinct from the real clearing row for MenuAnswer.
    const QStringList odd{"-", " Clear all searches... ", "No recent searches.", "dentist"};
    f->Searches = odd;
    for (const QString &choice : odd.first(3)) {
        QVERIFY(readyForAnotherClick(host));
        MenuAnswer answer(choice);
        QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
        QCOMPARE(answer.rows, (odd + QStringList{"<separator>", "Clear all searches..."}));
        QVERIFY(answer.disabled().isEmpty());
        // The chosen text arrives unchanged, blanks included, and the history below is neither
        // cleared nor reordered.
        QCOMPARE(f->Text(), choice);
        QCOMPARE(f->Searches, odd);
    }
}

void tst_QxSearchFieldSearches::hostMenu()
{
    SearchFieldHost host;
    QVERIFY(host.focus());
    QxSearchField *f = host.field;
    f->Searches = QStringList{"party"};
    // A value that the menu cannot give here, so that the -1 checked later proves that the handler
    // ran.
    int lastIndexAsOpened = 99;
    f->SearchMenuOpened = [f, &lastIndexAsOpened] {
        lastIndexAsOpened = f->LastMenuIndex();
        f->AddRow(QStringLiteral("Names"));
        f->AddSeparator();
        f->AddRow(QStringLiteral("Notes"));
        // Separators count as rows: Names is 0, the separator 1 and Notes 2.
        f->setMenuEnabled(2, false);
        // True means that the host has filled the menu, so neither "party" nor the clearing row is
        // added.
        return true;
    };
    {
        MenuAnswer answer(QStringLiteral("Notes"));
        QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
        QCOMPARE(answer.rows, (QStringList{"Names", "<separator>", "Notes"}));
    }
    QCOMPARE(lastIndexAsOpened, -1);                    // emptied before the host fills it
    QCOMPARE(host.take(), QStringList{"Action:Notes"}); // a disabled row can be chosen all the same
    QVERIFY(f->MenuEnabled(0));
    QVERIFY(!f->MenuEnabled(2));
    QCOMPARE(f->Searches, QStringList{"party"});

    // A dismissed menu raises nothing.
    QVERIFY(readyForAnotherClick(host));
    {
        // The handler is still set and fills the menu again; the log was emptied by take() above,
        // so any entry would come from this opening.
        MenuAnswer answer{QString()};
        QTest::mouseClick(f, Qt::LeftButton, {}, arrowPoint);
        QVERIFY(answer.shown);
    }
    QVERIFY(host.log.isEmpty());
    f->DeleteAllRows();
    QCOMPARE(f->LastMenuIndex(), -1);
}

// The class has Q_OBJECT inside a .cpp file, so the generated moc code must be included here,
// after the class definition.
VEMMIT_TEST(tst_QxSearchFieldSearches)
#include "tst_QxSearchFieldSearches.moc"
