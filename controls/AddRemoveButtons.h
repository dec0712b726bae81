#pragma once

#include "platform/Canvas.h"

#include <functional>

// Two adjoining picture buttons, add on the left and remove on the right, drawn from the
// program's pictures. It follows the mouse itself and tells its host about a click only
// through its Add and Remove events; the host can disable either half.
class AddRemoveButtons : public Canvas {
    Q_OBJECT
public:
    explicit AddRemoveButtons(QWidget *parent = nullptr);

    // Events for the host window.
    std::function<void()> Add;
    std::function<void()> Remove;
    std::function<void()> Open;

    // Draws both halves in their current states.
    void Update();

    bool AddEnabled() const { return mAddEnabled; }
    bool RemoveEnabled() const { return mRemoveEnabled; }
    void setAddEnabled(bool value);
    void setRemoveEnabled(bool value);

    // A click on the middle of one half, for assistive tools: the press at once, the release
    // from the event loop, so that the caller does not wait for a modal window that the host's
    // handler opens. The mouse's rules decide what it draws and raises.
    enum Half { AddHalf, RemoveHalf };
    void Click(Half half);

protected:
    bool Event_KeyDown(const QString &key) override;
    void Event_MouseMove(int x, int y) override;
    void Event_LostFocus() override;
    void Event_GotFocus() override;
    void Event_EnableMenuItems() override;
    void Event_DropObject(const DragItem &obj, int action) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_Paint(::Graphics &g) override;
    void Event_Open() override;
    bool Event_MouseDown(int x, int y) override;

private:
    friend class tst_AddRemoveButtons;

    // The zones are fixed numbers and the current width, whatever the pictures' sizes.
    static bool inAddZone(int x) { return x > 0 && x < 23; }
    bool inRemoveZone(int x) const { return x >= 23 && x < Width(); }
    bool inBand(int y) const { return y > 0 && y < Height(); }
    void pressAt(int x);

    int mButton = 0; // the half drawn pressed: 0 none, 1 add, 2 remove
    bool mAddEnabled = false;
    bool mRemoveEnabled = false;
};
