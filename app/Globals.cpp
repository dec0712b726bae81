/*
 * Holds the state that several windows share and shows the program's messages. The message
 * functions fill in their window first and call ShowModal last, because they wait there for the
 * user. AskUser makes a new window for each question and deletes it, while the others go through
 * Instance(). The remaining functions work out values, such as the version text and a theme
 * colour, or open the manual.
 */
#include "app/Globals.h"

#include "app/AskWindow.h"
#include "app/NotifyBoxWindow.h"
#include "app/NotifyWindow.h"
#include "app/Pictures.h"
#include "app/SupFileFolder.h"
#include "eventlist/EventWindow.h"
#include "platform/Canvas.h"
#include "platform/Folders.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "platform/ThemeBrush.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVersionNumber>

#include <exception>
#include <vector>

namespace Globals {

std::unique_ptr<Database> DB;
int EditRecNo = -1;
bool CatsWereChanged = false;

namespace {
// The one-entry cache of GetThemeColor.
int lastBrush = 0;
// Belongs to lastBrush: GetThemeColor sets both together, and one without the other would give a
// brush the wrong colour.
QColor lastColor(0, 0, 0);
} // namespace

void Init()
{
    EditRecNo = -1;
    CatsWereChanged = false;
}

bool AskUser(const QString &message)
{
    AskWindow *w = Window::New<AskWindow>();
    w->stMsg->setText(message);
    w->ShowModal();
    // Has to be read before the window is deleted. Both 2 ("No") and -1 (no button pressed) give
    // false.
    const bool yes = w->ButtonPushed == 1;
    // The hidden question window is never shown again.
    delete w;
    return yes;
}

void InfoMsg(const QString &message)
{
    NotifyWindow::Instance()->Canvas1->setBackdrop(Exclaim48());
    NotifyWindow::Instance()->stMsg->setText(message);
    NotifyWindow::Instance()->ShowModal();
}

void ErrorMsg(const QString &message)
{
    NotifyWindow::Instance()->Canvas1->setBackdrop(Error48());
    NotifyWindow::Instance()->stMsg->setText(message);
    NotifyWindow::Instance()->ShowModal();
}

void ErrorBox(const QString &message)
{
    NotifyBoxWindow::Instance()->Canvas1->setBackdrop(Error48());
    NotifyBoxWindow::Instance()->stMsg->setText(message);
    NotifyBoxWindow::Instance()->ShowModal();
}

void DisplayDatabaseError(bool rollback)
{
    if (!DB)
        return;
    // Composed before the rollback, so the text reports the error that led here, whatever Rollback
    // does to the error state.
    const QString message =
        QStringLiteral("Database error: ") + Str(DB->ErrorCode()) + QLatin1Char('\n') + DB->ErrorMessage();
    // Dropped before the box shows: its modal loop can run a refresh (a second start, a click on
    // the tray icon) whose alert mark commits, and would commit the half-made change with it.
    if (rollback)
        DB->Rollback();
    ErrorBox(message);
}

void EventBox(const QString &description, const QString &notes)
{
    EventWindow::Instance()->Canvas1->setBackdrop(app48());
    EventWindow::Instance()->stDescription->setText(description);
    const QString shown = notes.isEmpty() ? QStringLiteral("None.") : notes;
    EventWindow::Instance()->stNotes->setText(shown);
    EventWindow::Instance()->ShowModal();
}

QString GetVersionStr()
{
    QString text = QCoreApplication::applicationVersion();
    if (text.isEmpty())
        text = QStringLiteral(VEMMIT_VERSION);
    const QVersionNumber version = QVersionNumber::fromString(text);
    // Only the first two numbers count: "1.5.3" gives "1.05" and "1.12" stays "1.12". Text that
    // does not start with a number gives "0.00".
    return Str(version.majorVersion()) + QLatin1Char('.') + Format(version.minorVersion(), QStringLiteral("00"));
}

void DoHelp()
{
    try {
        const QString item = Folders::Resource(QStringLiteral("help.pdf"));
        if (QFileInfo::exists(item))
            SupFileFolder::OpenWithPreview(item);
        else
            ErrorMsg(QStringLiteral("User manual was not found, it is missing."));
    } catch (const std::exception &) {
        ErrorMsg(QStringLiteral("Unable to open the user manual."));
    }
}

QColor GetThemeColor(int brush)
{
    // Comes before the cache, so a remembered colour is not returned once the theme is
    // unavailable.
    if (!ThemeBrush::Available())
        return QColor(0, 0, 0);
    if (brush == lastBrush)
        return lastColor;
    const std::vector<float> components = ThemeBrush::Components(brush);
    std::vector<int> list;
    for (float component : components)
        list.push_back(ToInteger(double(component) * 255.0));
    // A grey colour (grey, alpha) becomes grey, grey, grey, alpha.
    if (components.size() == 2) {
        // For example (0.2, 1.0) has become {51, 255}; the two inserts make it {51, 51, 255} and
        // then {51, 51, 51, 255}.
        list.insert(list.begin() + 1, list.at(0));
        list.insert(list.begin() + 2, list.at(0));
    }
    // Guards the indexing below: a brush without components comes out white.
    while (list.size() < 3)
        list.push_back(255);
    // Clamped because QColor takes 0 to 255 only: a component of 1.2 scales to 306 and becomes
    // 255. A fourth value, the alpha, is dropped.
    const QColor result(qBound(0, list[0], 255), qBound(0, list[1], 255), qBound(0, list[2], 255));
    lastBrush = brush;
    lastColor = result;
    return result;
}

} // namespace Globals
