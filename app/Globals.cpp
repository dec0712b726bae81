#include "app/Globals.h"

#include "platform/Text.h"

#include <QMessageBox>

namespace Globals {

std::unique_ptr<Database> DB;
int EditRecNo = -1;
bool CatsWereChanged = false;

void Init()
{
    EditRecNo = -1;
    CatsWereChanged = false;
}

void ErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quembravolt Vemmit"), message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DisplayDatabaseError(bool rollback)
{
    if (!DB)
        return;
    ErrorBox(QStringLiteral("Database error: ") + Str(DB->ErrorCode()) + QLatin1Char('\n') + DB->ErrorMessage());
    if (rollback)
        DB->Rollback();
}

}  // namespace Globals
