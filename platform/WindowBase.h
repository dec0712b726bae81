#pragma once

#include "platform/Application.h"
#include "platform/KeyText.h"
#include "platform/Keyboard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QString>
#include <QWidget>

#include <utility>

// What every window of the framework shares, over any Qt top-level widget (QDialog for the
// ordinary windows, QMainWindow for the main window): the Open step, an idempotent Close, the
// implicit instance, title and frame geometry, and the window manager's close routed to a hook.
//
// Open cannot run from a constructor (the window's own handlers are not there yet), so whoever
// makes a window goes through New<T>() or Instance<T>(), which run Open before they return.
template <class QtBase> class WindowBase : public QtBase {
public:
    explicit WindowBase(QWidget *parent = nullptr) : QtBase(parent) {}

    // Makes a new window of class T and runs its Open event.
    template <class T, class... Args> static T *New(Args &&...args)
    {
        T *w = new T(std::forward<Args>(args)...);
        w->runOpen();
        return w;
    }

    // The implicit instance of class T: the open window of that class if there is one, else a
    // new one (Open run before this returns). A closed window is never handed out again.
    template <class T> static T *Instance()
    {
        QPointer<T> &slot = instanceSlot<T>();
        if (!slot || slot->IsClosed())
            slot = New<T>();
        return slot.data();
    }

    // True while the implicit instance of T exists and is not closed (does not make one).
    template <class T> static bool HasInstance()
    {
        QPointer<T> &slot = instanceSlot<T>();
        return slot && !slot->IsClosed();
    }

    // Hides the window, runs its Close event and deletes it once control is back in the event
    // loop (a handler of the window may still be on the stack). A second call does nothing.
    void Close()
    {
        if (m_closed || m_closing)
            return;
        m_closing = true;
        if (Event_CancelClose()) {
            m_closing = false;
            return;
        }
        m_closed = true;
        Event_Close();
        QtBase::hide();
        m_closing = false;
        QtBase::deleteLater();
    }
    bool IsClosed() const { return m_closed; }

    void Show()
    {
        QtBase::show();
        QtBase::raise();
        QtBase::activateWindow();
    }
    void Hide() { QtBase::hide(); }
    bool Visible() const { return QtBase::isVisible(); }

    QString Title() const { return QtBase::windowTitle(); }
    void setTitle(const QString &title) { QtBase::setWindowTitle(title); }

    // The content area in screen pixels, as the framework counts them (no frame).
    int Left() const { return QtBase::geometry().x(); }
    int Top() const { return QtBase::geometry().y(); }
    int Width() const { return QtBase::width(); }
    int Height() const { return QtBase::height(); }
    void setLeft(int left)
    {
        QtBase::move(left + frameOffset().x(), QtBase::geometry().y() + frameOffset().y());
        m_placed = true;
    }
    void setTop(int top)
    {
        QtBase::move(QtBase::geometry().x() + frameOffset().x(), top + frameOffset().y());
        m_placed = true;
    }
    void setWidth(int width) { QtBase::resize(width, QtBase::height()); }
    void setHeight(int height) { QtBase::resize(QtBase::width(), height); }

    // A window that may not be resized: its design size becomes both its minimum and maximum.
    void setFixedDesignSize(int width, int height) { QtBase::setFixedSize(width, height); }

    // Placement 2: centred on the main screen the first time it shows, unless it was placed
    // or is a sheet over another window.
    void setPlacement(int placement) { m_placement = placement; }

    // The title bar buttons the window asks the window manager for, and no others: a window
    // without a close box can still be closed by the window manager (a key, a menu), which
    // reaches CloseBoxPressed all the same. Whether the manager draws only these is its own
    // affair (some draw every button whatever a window asks for).
    void setTitleBarButtons(bool closeButton, bool minimizeButton, bool maximizeButton)
    {
        Qt::WindowFlags flags =
            (QtBase::windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (closeButton)
            flags |= Qt::WindowCloseButtonHint;
        if (minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (maximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
        QtBase::setWindowFlags(flags);
    }

protected:
    // The window's events; each window overrides those it handles.
    virtual void Event_Open() {}
    // True cancels the close.
    virtual bool Event_CancelClose() { return false; }
    virtual void Event_Close() {}
    // The window manager asked the window to close. A window with a close box closes; one
    // without decides what that means.
    virtual void CloseBoxPressed() { Close(); }
    // The window's KeyDown event, for keys that no control took, as the framework's key text
    // (KeyText.h); true if the window handled the key.
    virtual bool Event_KeyDown(const QString &key)
    {
        Q_UNUSED(key);
        return false;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const QString key = KeyText(event);
        // The handler reads the modifiers of the key it is handling.
        const Keyboard::EventScope keyboard(event->modifiers());
        if (!key.isEmpty() && Event_KeyDown(key)) {
            event->accept();
            return;
        }
        unhandledKey(event);
    }
    // A key that the window's KeyDown left alone.
    virtual void unhandledKey(QKeyEvent *event) { QtBase::keyPressEvent(event); }

    void closeEvent(QCloseEvent *event) override
    {
        if (m_closed || m_closing) {
            event->accept();
            return;
        }
        // Close() hides and deletes the window itself; Qt's close must not do it behind the
        // window's back. While the application quits every window closes; otherwise the
        // request comes from the window manager (its spontaneous flag is not reliable on
        // every platform plugin), which is the close box's business.
        event->ignore();
        const Application *app = Application::instance();
        if (app && app->IsQuitting())
            Close();
        else
            CloseBoxPressed();
    }

    void showEvent(QShowEvent *event) override
    {
        QtBase::showEvent(event);
        // A sheet stays where Qt puts it, over the window it belongs to.
        if (!m_placed && m_placement == 2 && !event->spontaneous() && QtBase::windowModality() != Qt::WindowModal) {
            m_placed = true;
            if (QScreen *screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                QtBase::move(area.x() + (area.width() - QtBase::width()) / 2,
                             area.y() + (area.height() - QtBase::height()) / 3);
            }
        }
    }

private:
    void runOpen() { Event_Open(); }

    // The distance from the frame's corner to the content's, so that positions are content ones.
    QPoint frameOffset() const { return QtBase::pos() - QtBase::geometry().topLeft(); }

    template <class T> static QPointer<T> &instanceSlot()
    {
        static QPointer<T> slot;
        return slot;
    }

    bool m_closed = false;
    bool m_closing = false;
    bool m_placed = false;
    int m_placement = 0;
};
