#pragma once

#include <QWidget>

#include <memory>

class DragItem;
class Graphics;
class Picture;

// The framework's canvas: a widget that draws its backdrop picture and then whatever its Paint
// event draws, and hands its mouse, key and focus events to overridable handlers. The custom
// controls override the handlers; a control's own events reach its host window through handlers
// that the host attaches (std::function members of the control).
//
// Mouse: a press calls Event_MouseDown; if that returns true, the moves that follow go to
// Event_MouseDrag and the release to Event_MouseUp, with coordinates relative to the canvas
// also while the pointer is outside it. Moves without a press go to Event_MouseMove.
// Keys reach Event_KeyDown as the framework's key texts (see Keys.h); a key it does not handle
// (returns false) goes on to the window.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);
    ~Canvas() override;

    Picture *Backdrop() const { return m_backdrop; }
    void setBackdrop(Picture *picture);

    // Redraws the whole canvas (its background is always erased first).
    void Refresh(bool eraseBackground = true);

    // Runs the control's Open once. The host calls it after it has given the control its design
    // values and before its own Open; a canvas never opened by its host opens as it is first shown.
    void OpenControl();
    bool IsOpened() const { return m_opened; }

    // The framework's menu-enabling pass, run before a menu shows or a key equivalent fires.
    void UpdateMenuItems() { Event_EnableMenuItems(); }

    int Width() const { return width(); }
    int Height() const { return height(); }
    void setWidth(int w) { resize(w, height()); }
    void setHeight(int h) { resize(width(), h); }

    // Whether the canvas can take the keyboard focus (by Tab or SetFocus; a click does not give it).
    bool AcceptFocus() const { return m_acceptFocus; }
    void setAcceptFocus(bool accept);
    // The canvas never draws a focus ring itself; kept for the controls that set it.
    bool UseFocusRing() const { return m_useFocusRing; }
    void setUseFocusRing(bool use) { m_useFocusRing = use; }
    void SetFocus();
    // Takes the keyboard focus from whichever control of this canvas's window has it.
    void ClearFocus();
    // From now on text dropped on the canvas reaches Event_DropObject.
    void AcceptTextDrop();

    // The canvas's own drawing surface. During a paint it draws on the screen; at any other time
    // what it draws is dropped and the canvas is redrawn (so drawing from the state at hand must
    // go through Paint), while measuring text works as ever.
    std::unique_ptr<::Graphics> Graphics();

protected:
    virtual void Event_Open() {}
    virtual void Event_Paint(::Graphics &) {}
    // Returns whether the canvas follows the drag and the release.
    virtual bool Event_MouseDown(int, int) { return false; }
    virtual void Event_MouseDrag(int, int) {}
    virtual void Event_MouseUp(int, int) {}
    virtual void Event_MouseMove(int, int) {}
    virtual void Event_MouseEnter() {}
    virtual void Event_MouseExit() {}
    // Returns whether the key was handled; an unhandled key goes on to the window.
    virtual bool Event_KeyDown(const QString &) { return false; }
    virtual void Event_GotFocus() {}
    virtual void Event_LostFocus() {}
    virtual void Event_EnableMenuItems() {}
    virtual void Event_DropObject(const DragItem &, int) {}

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Picture *m_backdrop = nullptr;
    QPainter *m_painter = nullptr; // set while a paint event runs
    bool m_opened = false;
    bool m_tracking = false;
    bool m_acceptFocus = false;
    bool m_useFocusRing = true;
    bool m_acceptTextDrop = false;
};
