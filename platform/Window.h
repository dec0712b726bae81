#pragma once

#include "platform/WindowBase.h"

#include <QDialog>
#include <QPointer>

// The framework's window over QDialog. Frame 0 is a document window, 1 a movable modal window,
// 8 a sheet: window-modal over the front window (a modal window that is up, else the main
// window while it is visible), application-modal when there is none. No button is pushed by Return unless it is the
// window's Default button, and Escape does nothing unless the window's KeyDown handler acts on it.
class Window : public WindowBase<QDialog> {
    Q_OBJECT
public:
    enum Frame { DocumentFrame = 0, MovableModalFrame = 1, SheetFrame = 8 };

    explicit Window(QWidget *parent = nullptr);

    int Frame() const { return m_frame; }
    void setFrame(int frame);

    // Shows the window modally and returns once it has been hidden or closed.
    void ShowModal();

    // The window that sheets attach to; the main window registers itself here.
    static void setSheetHost(QWidget *host);
    static QWidget *sheetHost();

    // Raises and activates the modal window that is up, if any (the innermost one), and says
    // whether there was one.
    static bool BringModalToFront();

protected:
    // For a KeyDown handler: closes the window if the key is Escape, and says whether it did.
    bool CloseOnEscape(const QString &key);

    // Return pushes the Default button; nothing else (Escape in particular) dismisses the window.
    void unhandledKey(QKeyEvent *event) override;
    // Escape and the window manager must not dismiss the window behind its handlers' back.
    void reject() override;

private:
    int m_frame = DocumentFrame;
};
