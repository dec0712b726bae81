// Searches, recent searches and the search menu: starting and ending a search, the history, the
// rows of the standard or the host's own menu, and a chosen row.
#include "controls/QxSearchField.h"

#include "controls/QxSearchFieldSupportContextualMenu.h"
#include "platform/Text.h"

void QxSearchField::SearchAsTyped()
{
    // In live mode the list follows every edit of the user's, not only typing.
    if (LiveSearch)
        NewSearch(Trim(pText));
}

void QxSearchField::NewSearch(const QString &text)
{
    // The field's own text decides, not the argument.
    if (!Trim(pText).isEmpty()) {
        if (BeginSearch && BeginSearch(text))
            return;
        if (!LiveSearch)
            AddToHistory(text);
        CancelVisible = true;
        Update();
    } else if (LiveSearch) {
        if (SearchAborted)
            SearchAborted();
        CancelVisible = false;
        Update();
    }
}

void QxSearchField::AddToHistory(const QString &text)
{
    if (!text.isEmpty()) {
        const qsizetype found = Searches.indexOf(text);
        if (found >= 0)
            Searches.removeAt(found);
        Searches.insert(0, text);
    }
    if (Searches.size() - 1 > 10)
        Searches.removeLast();
}

void QxSearchField::AddRow(const QString &text)
{
    MenuEntries.append(text);
    MacMenuEnabled.append(true);
}

void QxSearchField::AddSeparator()
{
    AddRow(QStringLiteral("-"));
}

void QxSearchField::DeleteAllRows()
{
    MenuEntries.clear();
    MacMenuEnabled.clear();
}

int QxSearchField::LastMenuIndex() const
{
    return static_cast<int>(MenuEntries.size()) - 1;
}

bool QxSearchField::MenuEnabled(int index) const
{
    return index >= 0 && index < MacMenuEnabled.size() && MacMenuEnabled.at(index);
}

void QxSearchField::setMenuEnabled(int index, bool value)
{
    if (index >= 0 && index < MacMenuEnabled.size())
        MacMenuEnabled[index] = value;
}

void QxSearchField::ShowMenu()
{
    DeleteAllRows();
    if (SearchMenuOpened && SearchMenuOpened()) {
        UseInternalStandardMenu = false;
    } else {
        UseInternalStandardMenu = true;
        CreateStandardSearchMenu();
    }
    OpenSearchMenu();
}

void QxSearchField::CreateStandardSearchMenu()
{
    UseInternalStandardMenu = true;
    DeleteAllRows();
    if (Searches.isEmpty()) {
        AddRow(QStringLiteral("No recent searches."));
        setMenuEnabled(LastMenuIndex(), false);
    } else {
        for (const QString &search : std::as_const(Searches))
            AddRow(search);
        AddSeparator();
        AddRow(QStringLiteral("Clear all searches..."));
        setMenuEnabled(LastMenuIndex(), true);
    }
}

QxSearchField::StandardRow QxSearchField::StandardRowAt(int row) const
{
    // The rows are told apart by their place, never by their text: a recent search may read "-"
    // or "Clear all searches..." as well.
    const int last = LastMenuIndex();
    if (last == 0)
        return StandardRow::NoSearches;
    if (row == last)
        return StandardRow::ClearAll;
    if (row == last - 1)
        return StandardRow::Separator;
    return StandardRow::Search;
}

void QxSearchField::OpenSearchMenu()
{
    SearchMenu->DeleteAllRows();
    for (int i = 0; i < MenuEntries.size(); ++i) {
        const QString &entry = MenuEntries.at(i);
        if (UseInternalStandardMenu) {
            if (StandardRowAt(i) == StandardRow::Separator)
                SearchMenu->AddSeparator();
            else
                SearchMenu->AddRow(entry, MacMenuEnabled.at(i));
        } else if (entry == QLatin1String("-")) {
            SearchMenu->AddSeparator();
        } else {
            // A host's own menu keeps every row choosable; its flags are only reported.
            SearchMenu->AddRow(entry);
        }
    }
    SearchMenu->Open();
}

void QxSearchField::MenuAction(int row, const QString &item)
{
    if (UseInternalStandardMenu)
        ParseStandardSearchMenuAction(row, item);
    else if (Action)
        Action(item);
}

void QxSearchField::ParseStandardSearchMenuAction(int row, const QString &item)
{
    switch (StandardRowAt(row)) {
    case StandardRow::ClearAll:
        Searches.clear();
        break;
    case StandardRow::NoSearches:
    case StandardRow::Separator:
        break;
    case StandardRow::Search:
        setText(item);
        pSelStart = Len(pText);
        pSelLen = 0;
        CancelVisible = true;
        Update();
        SearchAsTyped();
        break;
    }
}
