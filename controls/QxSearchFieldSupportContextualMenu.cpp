/*
 * Hands each row chosen in the pop-up menu, with its place and text, to the caller, which decides
 * what the choice means.
 */
#include "controls/QxSearchFieldSupportContextualMenu.h"

#include "controls/QxSearchFieldSupportInterface.h"

QxSearchFieldSupportContextualMenu::QxSearchFieldSupportContextualMenu(QxSearchFieldSupportInterface *caller_,
                                                                       QObject *parent)
    : ContextualMenu(parent), caller(caller_)
{
}

void QxSearchFieldSupportContextualMenu::Event_Action(int row, const QString &item)
{
    caller->MenuAction(row, item);
}
