// The main window's frame in the framework's terms, its placement from the saved settings, and the
// saving and restoring of those settings.
#include "eventlist/MainWindow.h"

#include "app/SupPrefs.h"
#include "platform/Text.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

int MainWindow::Left() const
{
    return geometry().x();
}

int MainWindow::Top() const
{
    return geometry().y() + menuBarHeight();
}

int MainWindow::Width() const
{
    return geometry().width();
}

int MainWindow::Height() const
{
    return geometry().height() - menuBarHeight();
}

void MainWindow::setLeft(int left)
{
    QRect g = geometry();
    g.moveLeft(left);
    setGeometry(g);
}

void MainWindow::setTop(int top)
{
    QRect g = geometry();
    g.moveTop(top - menuBarHeight());
    setGeometry(g);
}

void MainWindow::setWidth(int width)
{
    QRect g = geometry();
    g.setWidth(width);
    setGeometry(g);
}

void MainWindow::setHeight(int height)
{
    QRect g = geometry();
    g.setHeight(height + menuBarHeight());
    setGeometry(g);
}

void MainWindow::SetWindowPos()
{
    // The screen's usable area need not start at (0, 0): panels, or a monitor to the left of the
    // main one. Positions are checked against the whole desktop and centred on the main screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect desktop = screen->availableVirtualGeometry();
    const double availableWidth = available.width();
    const double availableHeight = available.height();

    QString value = SupPrefs::GetPref(QStringLiteral("X"));
    const int centredLeft = available.x() + ToInteger(availableWidth / 2 - Width() / 2.0);
    setLeft(!value.isEmpty() ? ToInteger(Val(value)) : centredLeft);
    if (Left() < desktop.left() || Left() > desktop.right())
        setLeft(centredLeft);

    value = SupPrefs::GetPref(QStringLiteral("Y"));
    const int centredTop = available.y() + ToInteger(availableHeight / 2 - Height() / 2.0);
    setTop(!value.isEmpty() ? ToInteger(Val(value)) : centredTop);
    if (Top() < desktop.top() || Top() > desktop.bottom())
        setTop(centredTop);

    value = SupPrefs::GetPref(QStringLiteral("W"));
    setWidth(!value.isEmpty() ? ToInteger(Val(value)) : MinWidth);
    if (Width() < 0 || Width() > availableWidth)
        setWidth(MinWidth);
    // A corner on the desktop can still leave almost all of the window past its right edge, out
    // of reach (a screen that got smaller): unless most of its width, and so of its title bar, is
    // on the desktop, the window is centred across it as when nothing is stored.
    const int widthOnDesktop =
        std::min(Left() + Width(), desktop.left() + desktop.width()) - std::max(Left(), desktop.left());
    if (2 * widthOnDesktop < Width())
        setLeft(centredLeft);

    value = SupPrefs::GetPref(QStringLiteral("H"));
    setHeight(!value.isEmpty() ? ToInteger(Val(value)) : MinHeight);
    if (Height() < 0 || Height() > availableHeight)
        setHeight(MinHeight);

    // A top of 0 passes the test above, yet the window's menu bar, and a window manager's title
    // bar above it, would stand above the screen, out of the pointer's reach. What a top leaves
    // above is checked now with what is known of the frame, and again once the window manager
    // has framed the window.
    keepTitleBarInReach();
    m_titleBarToCheck = true;
}

void MainWindow::keepTitleBarInReach()
{
    const int areaTop = QGuiApplication::primaryScreen()->availableVirtualGeometry().top();
    // Moving the frame, not the content, asks the window manager to put its title bar at that
    // place, whatever its height.
    const QRect frame = frameGeometry();
    if (frame.top() < areaTop)
        move(frame.left(), areaTop);
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && m_titleBarToCheck) {
        m_titleBarToCheck = false;
        keepTitleBarInReach();
    }
    return WindowBase<QMainWindow>::event(event);
}

void MainWindow::SaveSettings()
{
    // One store: the window's state is saved whole or, on a full disk, not at all.
    QList<std::pair<QString, QString>> settings{
        {QStringLiteral("X"), Str(Left())},
        {QStringLiteral("Y"), Str(Top())},
        {QStringLiteral("W"), Str(Width())},
        {QStringLiteral("H"), Str(Height())},
        {QStringLiteral("Idx"), Str(Listbox1->ListIndex())},
        {QStringLiteral("FuturePast"), Str(pmFuturePast->ListIndex())},
    };
    // A menu that never held the categories says nothing of the user's choice among them.
    if (m_categoriesFilled)
        settings.append({QStringLiteral("Filter"), Str(pmFilter->ListIndex())});
    SupPrefs::PutPrefs(settings);
}

void MainWindow::RestoreSavedFilters()
{
    // A refresh for each filter would read every event, only for the one that follows to read
    // them all again.
    ++m_refreshesHeld;
    // A saved row that the menu lacks (a hand-edited file, a category list grown shorter) selects
    // the menu's first row: a blank menu would be saved back as -1 and stay blank for good.
    const auto savedRow = [](const PopupMenu *menu, const QString &key) {
        const int row = ToInteger(Val(SupPrefs::GetPref(key)));
        return row >= 0 && row < menu->ListCount() ? row : 0;
    };
    pmFuturePast->setListIndex(savedRow(pmFuturePast, QStringLiteral("FuturePast")));
    PopulateCategories();
    pmFilter->setListIndex(savedRow(pmFilter, QStringLiteral("Filter")));
    --m_refreshesHeld;
}
