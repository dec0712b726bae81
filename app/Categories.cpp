/*
 * Collects the names from table List, with flags that tell a failed query from a read that broke
 * off.
 */
#include "app/Categories.h"

#include "platform/Database.h"
#include "platform/RecordSet.h"

CategoryRead ReadCategories(Database &db)
{
    CategoryRead read;
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM List"));
    if (!rs)
        return read;
    read.opened = true;
    for (; !rs->Eof(); rs->MoveNext())
        read.names.append(rs->Field(QStringLiteral("Name")).StringValue());
    rs->Close();
    // Leaving the loop alone does not prove a full read.
    read.whole = !db.Error();
    return read;
}
