/*
 * Builds the menu bar from tables of item definitions. Each of the three Untitled methods passes
 * the rows of one menu to buildMenu, which turns them into MenuItem objects in row order. The
 * single bar is made by the first Instance() call and deleted by Release. The free functions at
 * the end search the bar that is installed as the application's, so they find nothing here until
 * App::run has installed this one.
 */
#include "app/MenuBar1.h"

#include "platform/MenuItem.h"

namespace {

MenuBar1 *g_instance = nullptr;

struct ItemDef {
    const char *name;
    MenuItem::Kind kind;
    const char *caption;
    const char *key; // null for a separator: it gets no key equivalent at all
};

// Makes the menu, appends it to the bar, then appends its items found through the bar.
void buildMenu(MenuBar *bar, const char *menuName, const char *menuCaption, std::initializer_list<ItemDef> items)
{
    auto *menu = new MenuItem;
    menu->setName(QString::fromLatin1(menuName));
    menu->setAutoEnable(true);
    menu->setText(QString::fromUtf8(menuCaption));
    menu->setKeyboardShortcut(QString());
    // The bar must hold the menu before the loop starts, since the loop looks it up there by name
    // for each item. Two menus of one name would therefore mix up their items.
    bar->Append(menu);
    for (const ItemDef &def : items) {
        auto *item = new MenuItem(def.kind);
        item->setName(QString::fromLatin1(def.name));
        item->setAutoEnable(true);
        item->setText(QString::fromUtf8(def.caption));
        // Null and "" differ: miHelp has an empty shortcut set, while a separator's shortcut is
        // never touched.
        if (def.key)
            item->setKeyboardShortcut(QString::fromLatin1(def.key));
        bar->Child(QString::fromLatin1(menuName))->Append(item);
    }
}

MenuItem *applicationItem(const char *name)
{
    MenuBar *bar = MenuBar::applicationMenuBar();
    // Also null while no application menu bar is set, so callers have to check the result.
    return bar ? bar->FindItem(QString::fromLatin1(name)) : nullptr;
}

} // namespace

MenuBar1 *MenuBar1::Instance()
{
    if (!g_instance)
        g_instance = new MenuBar1;
    return g_instance;
}

void MenuBar1::Release()
{
    delete g_instance;
    // Without this a later Instance() would return the deleted bar; with it, that call builds a
    // new one.
    g_instance = nullptr;
}

MenuBar1::MenuBar1()
{
    // The order of these calls is the order in which the menus are appended: File, Edit, Help.
    Untitled0();
    Untitled1();
    Untitled2();
}

void MenuBar1::Untitled0()
{
    buildMenu(this, "FileMenu", "&File",
              {
                  {"FileQuit", MenuItem::QuitMenuItem, "&Quit", "Cmd+Q"},
                  {"miPrefs", MenuItem::AppleMenuItem, "Preferences", "Cmd+,"},
                  {"miNew", MenuItem::PlainItem, "Create a new event", "Cmd+N"},
                  {"miEdit", MenuItem::PlainItem, "Edit event", "Cmd+E"},
                  {"miDelete", MenuItem::PlainItem, "Delete event", "Cmd+D"},
                  {"UntitledSeparator", MenuItem::PlainItem, "-", nullptr},
                  {"miList", MenuItem::PlainItem, "Manage categories", "Cmd+M"},
                  {"UntitledSeparator0", MenuItem::PlainItem, "-", nullptr},
                  {"miRefresh", MenuItem::PlainItem, "Refresh the list (update dates)", "Cmd+R"},
              });
}

void MenuBar1::Untitled1()
{
    // EditCut, EditCopy, EditPaste and EditClear are found by these exact names in the functions
    // below; renaming a row here alone makes its function return null.
    buildMenu(this, "EditMenu", "&Edit",
              {
                  {"EditUndo", MenuItem::PlainItem, "&Undo", "Cmd+Z"},
                  {"UntitledMenu1", MenuItem::PlainItem, "-", nullptr},
                  {"EditCut", MenuItem::PlainItem, "Cu&t", "Cmd+X"},
                  {"EditCopy", MenuItem::PlainItem, "&Copy", "Cmd+C"},
                  {"EditPaste", MenuItem::PlainItem, "&Paste", "Cmd+V"},
                  {"EditClear", MenuItem::PlainItem, "&Delete", ""},
                  {"UntitledMenu0", MenuItem::PlainItem, "-", nullptr},
                  {"EditSelectAll", MenuItem::PlainItem, "Select &All", "Cmd+A"},
              });
}

void MenuBar1::Untitled2()
{
    buildMenu(this, "HelpMenu", "&Help",
              {
                  {"miHelp", MenuItem::PlainItem, "Help", ""},
                  {"miWebsite", MenuItem::PlainItem, "Website", ""},
                  {"miAbout", MenuItem::AppleMenuItem, "About", ""},
              });
}

MenuItem *EditCut()
{
    return applicationItem("EditCut");
}

MenuItem *EditCopy()
{
    return applicationItem("EditCopy");
}

MenuItem *EditPaste()
{
    return applicationItem("EditPaste");
}

MenuItem *EditClear()
{
    return applicationItem("EditClear");
}
