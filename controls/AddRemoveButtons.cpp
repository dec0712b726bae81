#include "controls/AddRemoveButtons.h"

#include "app/Pictures.h"
#include "controls/AddRemoveButtonsAccessible.h"
#include "platform/Graphics.h"

#include <QPointer>
#include <QTimer>

AddRemoveButtons::AddRemoveButtons(QWidget *parent) : Canvas(parent)
{
    AddRemoveButtonsAccessible::Install();
}

void AddRemoveButtons::setAddEnabled(bool value)
{
    mAddEnabled = value;
    Update();
}

void AddRemoveButtons::setRemoveEnabled(bool value)
{
    mRemoveEnabled = value;
    Update();
}

void AddRemoveButtons::Update()
{
    std::unique_ptr<::Graphics> g = Graphics();
    // Nothing is erased first: a pressed half gets only its pressed picture.
    if (mButton != 1)
        g->DrawPicture(mAddEnabled ? PicAdd() : PicAddDisabled(), 0, 0);
    if (mButton != 2)
        g->DrawPicture(mRemoveEnabled ? PicRemove() : PicRemoveDisabled(), 23, 0);
    if (mButton == 1)
        g->DrawPicture(PicAddPressed(), 0, 0);
    if (mButton == 2)
        g->DrawPicture(PicRemovePressed(), 23, 0);
}

void AddRemoveButtons::Event_Paint(::Graphics &)
{
    Update();
}

void AddRemoveButtons::pressAt(int x)
{
    if (inAddZone(x) && mAddEnabled)
        mButton = 1;
    if (inRemoveZone(x) && mRemoveEnabled)
        mButton = 2;
}

bool AddRemoveButtons::Event_MouseDown(int x, int)
{
    mButton = 0;
    pressAt(x);
    Update();
    // Every press is followed, also one on a disabled half or outside both zones.
    return true;
}

void AddRemoveButtons::Event_MouseDrag(int x, int y)
{
    mButton = 0;
    if (inBand(y))
        pressAt(x);
    Update();
}

void AddRemoveButtons::Event_MouseUp(int x, int y)
{
    // The release position alone decides; the event is raised while the half still looks
    // pressed. Its handler may close the window that holds the pair, so the handler runs from a
    // copy and the pair is not touched once it is gone.
    QPointer<AddRemoveButtons> self(this);
    if (inBand(y)) {
        if (inAddZone(x) && mAddEnabled && Add) {
            const std::function<void()> handler = Add;
            handler();
            if (!self)
                return;
        }
        if (inRemoveZone(x) && mRemoveEnabled && Remove) {
            const std::function<void()> handler = Remove;
            handler();
            if (!self)
                return;
        }
    }
    mButton = 0;
    Update();
}

void AddRemoveButtons::Click(Half half)
{
    const int x = half == AddHalf ? 11 : 23 + (Width() - 23) / 2;
    const int y = Height() / 2;
    Event_MouseDown(x, y);
    QTimer::singleShot(0, this, [this, x, y] { Event_MouseUp(x, y); });
}

void AddRemoveButtons::Event_Open()
{
    if (Open)
        Open();
    mAddEnabled = true;
    mRemoveEnabled = true;
}

bool AddRemoveButtons::Event_KeyDown(const QString &)
{
    return false;
}

void AddRemoveButtons::Event_MouseMove(int, int) {}
void AddRemoveButtons::Event_LostFocus() {}
void AddRemoveButtons::Event_GotFocus() {}
void AddRemoveButtons::Event_EnableMenuItems() {}
void AddRemoveButtons::Event_DropObject(const DragItem &, int) {}
