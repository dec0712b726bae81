/*
 * Compares the application's menu bar with a full table of its entries, then tests how items are
 * found, enabled and fired by key. The bar is a single shared instance that lives on between
 * tests, so a test that changes an item or installs a hook has to undo it before returning. The
 * Edit accessors work only once that bar is set as the application's bar, and key equivalents need
 * it attached to a shown window. A last test covers the registered file type.
 */
#include "TestSupport.h"

#include "app/FileTypes1.h"
#include "app/MenuBar1.h"
#include "platform/FileType.h"
#include "platform/MenuItem.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

class tst_MenuBar1 : public QObject {
    Q_OBJECT
private slots:
    // Unsets only the application's bar; MenuBar1::Instance() and the state of its items stay.
    // This lets editAccessors start without a bar in whatever order the tests run.
    void cleanup() { MenuBar::setApplicationMenuBar(nullptr); }

    void menusInOrder()
    {
        // menu, item, caption, key equivalent ("-" marks a separator, which has none)
        const QList<QStringList> expected = {
            {"FileMenu", "FileQuit", "&Quit", "Cmd+Q"},
            {"FileMenu", "miPrefs", "Preferences", "Cmd+,"},
            {"FileMenu", "miNew", "Create a new event", "Cmd+N"},
            {"FileMenu", "miEdit", "Edit event", "Cmd+E"},
            {"FileMenu", "miDelete", "Delete event", "Cmd+D"},
            {"FileMenu", "UntitledSeparator", "-", ""},
            {"FileMenu", "miList", "Manage categories", "Cmd+M"},
            {"FileMenu", "UntitledSeparator0", "-", ""},
            {"FileMenu", "miRefresh", "Refresh the list (update dates)", "Cmd+R"},
            {"EditMenu", "EditUndo", "&Undo", "Cmd+Z"},
            {"EditMenu", "UntitledMenu1", "-", ""},
            {"EditMenu", "EditCut", "Cu&t", "Cmd+X"},
            {"EditMenu", "EditCopy", "&Copy", "Cmd+C"},
            {"EditMenu", "EditPaste", "&Paste", "Cmd+V"},
            {"EditMenu", "EditClear", "&Delete", ""},
            {"EditMenu", "UntitledMenu0", "-", ""},
            {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A"},
            {"HelpMenu", "miHelp", "Help", ""},
            {"HelpMenu", "miWebsite", "Website", ""},
            {"HelpMenu", "miAbout", "About", ""},
        };
        MenuBar1 *bar = MenuBar1::Instance();
        QCOMPARE(MenuBar1::Instance(), bar);
        QCOMPARE(bar->Count(), 3);
        QCOMPARE(bar->Item(0)->Text(), QStringLiteral("&File"));
        QCOMPARE(bar->Item(1)->Text(), QStringLiteral("&Edit"));
        QCOMPARE(bar->Item(2)->Text(), QStringLiteral("&Help"));
        QList<QStringList> actual;
        int separators = 0;
        for (int m = 0; m < bar->Count(); ++m) {
            MenuItem *menu = bar->Item(m);
            QVERIFY(menu->AutoEnable());
            // Each item has one action in the QMenu, separators included, so an index into one
            // list is valid in the other. editAccessors relies on this.
            QCOMPARE(menu->menu()->actions().size(), menu->Count());
            for (int i = 0; i < menu->Count(); ++i) {
                MenuItem *item = menu->Item(i);
                QVERIFY(item->AutoEnable());
                QCOMPARE(item->objectName(), item->Name());
                // The caption "-" and being a separator must go together, in both directions.
                QCOMPARE(item->isSeparator(), item->Text() == QLatin1String("-"));
                // A separator's caption stays out of what the style draws on its line.
                QVERIFY(!item->isSeparator() || item->QAction::text().isEmpty());
                // The bool adds 0 or 1, which gives the count compared with 4 below.
                separators += item->isSeparator();
                actual << QStringList{menu->Name(), item->Name(), item->Text(), item->KeyboardShortcut()};
            }
        }
        // Comparing whole lists catches a missing, extra or misplaced entry as well as a wrong
        // caption or key.
        QCOMPARE(actual, expected);
        QCOMPARE(separators, 4);
        QCOMPARE(bar->FindItem(QStringLiteral("FileQuit"))->kind(), MenuItem::QuitMenuItem);
        QCOMPARE(bar->FindItem(QStringLiteral("miAbout"))->kind(), MenuItem::AppleMenuItem);
        // Cmd stands for Ctrl on this desktop.
        QCOMPARE(bar->FindItem(QStringLiteral("miPrefs"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QVERIFY(bar->FindItem(QStringLiteral("EditClear"))->shortcut().isEmpty());
    }

    // The accessors reach the application's bar; enabling through one enables the shown entry.
    void editAccessors()
    {
        // Must come before the bar is set: without an application bar the accessor gives null.
        QVERIFY(!EditCopy());
        MenuBar::setApplicationMenuBar(MenuBar1::Instance());
        MenuItem *copy = EditCopy();
        QVERIFY(copy);
        // Compares pointers, so the accessor has to return the very item held by the Edit menu and
        // not an equal one.
        QCOMPARE(copy, MenuBar1::Instance()->Child(QStringLiteral("EditMenu"))->Child(QStringLiteral("EditCopy")));
        QCOMPARE(EditCut()->Name(), QStringLiteral("EditCut"));
        QCOMPARE(EditPaste()->Name(), QStringLiteral("EditPaste"));
        QCOMPARE(EditClear()->Name(), QStringLiteral("EditClear"));

        QMainWindow window;
        MenuBar1::Instance()->attachTo(window.menuBar());
        QMenu *editMenu = MenuBar1::Instance()->Child(QStringLiteral("EditMenu"))->menu();
        QVERIFY(window.menuBar()->actions().contains(editMenu->menuAction()));
        copy->setEnabled(false);
        // Index 3 is EditCopy, because the separator counts too: Undo 0, separator 1, Cut 2, Copy
        // 3.
        QVERIFY(!editMenu->actions().at(3)->isEnabled());
        copy->setEnabled(true);
        QVERIFY(editMenu->actions().at(3)->isEnabled());
    }

    // The pass runs before a key equivalent is matched (so it decides whether the item fires)
    // and before a menu shows.
    void enableMenuItemsPass()
    {
        MenuBar1 *bar = MenuBar1::Instance();
        QMainWindow window;
        bar->attachTo(window.menuBar());
        window.show();
        // Qt matches shortcuts only for an active window, so it has to be on screen and activated
        // before keys are sent.
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
        window.activateWindow();

        MenuItem *miNew = bar->FindItem(QStringLiteral("miNew"));
        int passes = 0;
        int fired = 0;
        bool allowNew = false;
        // Each pass overwrites the state of miNew with allowNew, whatever was set before. The hook
        // refers to locals of this test.
        bar->setEnableMenuItemsHook([&] {
            ++passes;
            miNew->setEnabled(allowNew);
        });
        // The window is the context object, so the connection ends with it although miNew lives
        // on.
        connect(miNew, &QAction::triggered, &window, [&] { ++fired; });

        // Set to the opposite of what the pass will decide. If the key were matched before the
        // pass, the item would still be enabled and fired would be 1.
        miNew->setEnabled(true);
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(passes, 1);
        QCOMPARE(fired, 0);

        allowNew = true;
        // The reverse case: the item is disabled when the key arrives, and fires only because the
        // pass enables it in time.
        miNew->setEnabled(false);
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(passes, 2);
        QCOMPARE(fired, 1);

        // A key that is no key equivalent runs no pass.
        QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(passes, 2);

        QMenu *fileMenu = bar->Child(QStringLiteral("FileMenu"))->menu();
        fileMenu->popup(window.mapToGlobal(QPoint(10, 10)));
        // popup() returns without waiting for the menu to close, so the extra pass can be counted
        // at once.
        QCOMPARE(passes, 3);
        fileMenu->hide();
        // The shared bar outlives this test, so a hook left in place would later write through
        // dangling references.
        bar->setEnableMenuItemsHook(nullptr);
    }

    void fileType()
    {
        // Fills pAny, which the checks below dereference; Release ends its use.
        FileTypes1::_Initialize();
        QVERIFY(FileTypes1::pAny);
        QCOMPARE(FileTypes1::pAny->Name, QStringLiteral("special/any"));
        QCOMPARE(FileTypes1::pAny->Extensions, QString());
        QCOMPARE(FileTypes1::pAny->MacType, QStringLiteral("????"));
        QCOMPARE(FileTypes1::pAny->MacCreator, QStringLiteral("????"));
        QVERIFY(FileTypes1::pAny->isRegistered());
        FileTypes1::Release();
    }
};

VEMMIT_TEST(tst_MenuBar1)
#include "tst_MenuBar1.moc"
