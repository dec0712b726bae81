/*
 * Runs the framework's windows as Qt dialogs. ShowModal picks the modality, and for a sheet the
 * parent, then blocks in exec. Sheets fall back on one host shared by all windows. Keys that
 * Event_KeyDown left alone end in unhandledKey.
 */
#include "platform/Window.h"

#include "platform/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {
// A QPointer turns null by itself when the host is destroyed.
QPointer<QWidget> g_sheetHost;
}

Window::Window(QWidget *parent) : WindowBase<QDialog>(parent)
{
    setSizeGripEnabled(false);
    setWindowTitle(QStringLiteral("Untitled"));
}

void Window::setFrame(int frame)
{
    m_frame = frame;
}

void Window::setSheetHost(QWidget *host)
{
    g_sheetHost = host;
}

QWidget *Window::sheetHost()
{
    return g_sheetHost.data();
}

bool Window::BringModalToFront()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return false;
    modal->raise();
    modal->activateWindow();
    return true;
}

void Window::ShowModal()
{
    // A window already closed, for instance by its own Event_Open, must not be shown again by
    // exec.
    if (IsClosed())
        return;
    // A sheet belongs to the front window: a modal window that is up, else the main window.
    QWidget *host = QApplication::activeModalWidget();
    if (!host || host == this || !host->isVisible())
        host = g_sheetHost.data();
    if (m_frame == SheetFrame && host && host->isVisible() && host != this) {
        // Passing the flags keeps this a top-level window; setParent without them would make it a
        // child widget inside the host.
        if (parentWidget() != host)
            setParent(host, windowFlags());
        setWindowModality(Qt::WindowModal);
    } else {
        setWindowModality(Qt::ApplicationModal);
    }
    exec();
}

void Window::unhandledKey(QKeyEvent *event)
{
    // The keypad's Enter carries KeypadModifier, so that modifier alone still counts as plain.
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Return pushes the window's Default button and nothing else.
        const auto buttons = findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            // findChildren also finds buttons in windows parented to this one, such as sheets,
            // hence the window() test.
            if (button->isDefault() && button->isVisible() && button->window() == this) {
                if (button->isEnabled())
                    button->click();
                // Accepted even when the button is disabled, so the key goes no further.
                event->accept();
                return;
            }
        }
    }
    event->ignore();
}

void Window::reject()
{
    // Nothing: a window closes only through its own handlers (Close, Hide, CloseBoxPressed).
}

bool Window::CloseOnEscape(const QString &key)
{
    // Asc gives 0 for an empty key, which therefore does not match.
    if (Asc(key) != 27)
        return false;
    Close();
    return true;
}
