#include "controls/QxSearchFieldSupportContextualMenu.h"

#include "controls/QxSearchFieldSupportInterface.h"

QxSearchFieldSupportContextualMenu::QxSearchFieldSupportContextualMenu(QxSearchFieldSupportInterface *caller_,
                                                                       QObject *parent)
    : ContextualMenu(parent), caller(caller_)
{
}

void QxSearchFieldSupportContextualMenu::Event_Action(const QString &item)
{
    caller->MenuAction(item);
}
