/*
 * Turns a line edit's signals into optional callbacks: emptying it aborts the search, other typing
 * searches only when live, and Return searches even with empty text.
 */
#include "eventlist/SearchFieldStandIn.h"

SearchFieldStandIn::SearchFieldStandIn(QWidget *parent) : QLineEdit(parent)
{
    setClearButtonEnabled(true);
    setPlaceholderText(QStringLiteral("Search"));
    // textEdited follows the user's edits, not setText, so filling the field from code starts no
    // search.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.isEmpty()) {
            if (SearchAborted)
                SearchAborted();
        } else if (LiveSearch) {
            search();
        }
    });
    connect(this, &QLineEdit::returnPressed, this, &SearchFieldStandIn::search);
}

void SearchFieldStandIn::search()
{
    if (BeginSearch)
        BeginSearch(text());
}
