// The search field's state: its making and opening, the redraw that every change of state ends
// in, the text and enabled properties, and the caret's blink phase. The other jobs have files of
// their own: QxSearchFieldGeometry (where each part lies and what a point hits),
// QxSearchFieldDrawing, QxSearchFieldKeys (editing), QxSearchFieldMouse (mouse and focus) and
// QxSearchFieldSearches (searches, history and the search menu).
#include "controls/QxSearchField.h"

#include "controls/QxSearchFieldAccessible.h"
#include "controls/QxSearchFieldSupportContextualMenu.h"
#include "controls/QxSearchFieldSupportCore.h"
#include "controls/QxSearchFieldSupportTimer.h"

#include <QAccessible>

QxSearchField::QxSearchField(QWidget *parent) : Canvas(parent)
{
    QxSearchFieldAccessible::Install();
}

QxSearchField::~QxSearchField() = default;

void QxSearchField::Event_Open()
{
    setHeight(31);
    QxSearchFieldSupportCore::Init();
    EditTimer = std::make_unique<QxSearchFieldSupportTimer>(static_cast<QxSearchFieldSupportInterface *>(this));
    setAcceptFocus(true);
    setUseFocusRing(false);
    UseInternalStandardMenu = false;
    DrawFocusRing = true;
    LiveSearch = false;
    SearchMenu =
        std::make_unique<QxSearchFieldSupportContextualMenu>(static_cast<QxSearchFieldSupportInterface *>(this));
    CancelVisible = false;
    UpdateTextRectData();
    pSelLen = 0;
    pSelStart = 0;
    AcceptTextDrop();
    if (Open)
        Open();
}

void QxSearchField::Update()
{
    // Every change of state ends here, so this is where the view follows it.
    if (pText.isEmpty())
        CancelVisible = false;
    if (!CancelVisible) {
        // A hidden button has no hover or pressed look to come back with.
        OverCancelButton = false;
        CancelButtonPressed = false;
    }
    KeepCaretInView();
    Refresh(true);
    AnnounceTextChange();
}

void QxSearchField::AnnounceTextChange()
{
    // Every change of the text is followed by a redraw, so this is the one place to tell.
    if (pText == AnnouncedText)
        return;
    const QString before = AnnouncedText;
    AnnouncedText = pText;
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, before, pText);
        QAccessible::updateAccessibility(&event);
    }
}

void QxSearchField::setText(const QString &value)
{
    pText = value;
    Update();
    if (TextChanged)
        TextChanged(pText);
}

void QxSearchField::setEnabled(bool value)
{
    if (!value) {
        // Only the field's own focus goes; another control keeps its focus.
        if (window()->focusWidget() == this)
            ClearFocus();
        HasFocus = false;
    }
    Canvas::setEnabled(value);
    Update();
}

void QxSearchField::setPlaceHolder(const QString &value)
{
    PlaceHolderText = value;
    Update();
}

void QxSearchField::ToggleChariot()
{
    privateShowCariot = !privateShowCariot;
    Update();
}
