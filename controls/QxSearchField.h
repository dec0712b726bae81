#pragma once

#include "controls/QxSearchFieldSupportInterface.h"
#include "platform/Canvas.h"

#include <QColor>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

class QxSearchFieldSupportContextualMenu;
class QxSearchFieldSupportTimer;

// A single-line search field drawn entirely from shared sprite pictures: a pill-shaped well, an
// optional search-menu arrow at the left and a cancel button at the right. It keeps its own text,
// caret, selection and horizontal scroll (counted in characters), blinks its own caret, and reaches
// its host only through its events.
class QxSearchField : public Canvas, private QxSearchFieldSupportInterface {
    Q_OBJECT
public:
    explicit QxSearchField(QWidget *parent = nullptr);
    ~QxSearchField() override;

    // Set by the host without side effects (no redraw).
    bool HasCancelButton = false;
    bool HasMenu = false;
    bool DrawFocusRing = false;
    bool LiveSearch = false;
    QStringList Searches; // recent searches, newest first, at most 11

    // Events for the host window. A Boolean event without a handler reads false.
    std::function<void(const QString &item)> Action;
    std::function<bool(const QString &text)> BeginSearch; // true cancels the search
    std::function<void()> SearchAborted;
    std::function<bool()> SearchMenuOpened; // true: the host has filled the menu
    std::function<void(const QString &text)> TextChanged;
    std::function<void()> Open;
    std::function<bool(const DragItem &obj)> DropObject; // true: the host took the drop
    std::function<void()> EnableMenuItems;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseMove;
    std::function<void(::Graphics &g)> Paint;
    std::function<void(const QString &key)> KeyDown;
    std::function<void()> SelChanged;

    // Brings the view in line with the state (the cancel button shows only with a text, the
    // scroll keeps the caret and the text around it in sight) and redraws the whole control.
    void Update();

    QString Text() const { return pText; }
    // Caret and selection stay as they are, even past the end of the new text; starts no search.
    void setText(const QString &value);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool value);
    QString PlaceHolder() const { return PlaceHolderText; }
    void setPlaceHolder(const QString &value);
    // No clamping and no redraw; a new value raises SelChanged.
    int SelStart() const { return pSelStart; }
    void setSelStart(int value);
    int SelLen() const { return pSelLen; }
    void setSelLen(int value);
    QString SelText() const;
    // Replaces the selection and leaves the caret in front of the new text; starts no search.
    void setSelText(const QString &value);

    // The Edit menu items' handlers, for the host to run while the field has the focus. Each
    // answers false so that the item may still go on.
    bool _EditCopy_Action();
    bool _EditCut_Action();
    bool _EditClear_Action();
    bool _EditPaste_Action();

    // Starts a search with the text, if the field's own text is not blank.
    void NewSearch(const QString &text);
    // Puts the text at the top of the recent searches, without duplicates.
    void AddToHistory(const QString &text);

    // A search menu of the host's own, filled from its SearchMenuOpened handler.
    void AddRow(const QString &text);
    void AddSeparator();
    void DeleteAllRows();
    int LastMenuIndex() const;
    // The flags are kept and reported only: every row of the menu can be chosen.
    bool MenuEnabled(int index) const;
    void setMenuEnabled(int index, bool value);

protected:
    void Event_Paint(::Graphics &g) override;
    void Event_Open() override;
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    bool Event_KeyDown(const QString &key) override;
    void Event_EnableMenuItems() override;
    void Event_DropObject(const DragItem &obj, int action) override;
    void Event_MouseExit() override;
    // A narrower or wider field keeps the caret in view as well.
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class tst_QxSearchField;
    friend class tst_QxSearchFieldKeys;
    friend class tst_QxSearchFieldMouse;
    friend class tst_QxSearchFieldSearches;
    friend class tst_MainWindowSearch;

    void MenuAction(int row, const QString &item) override;
    void ToggleChariot() override;

    // The rectangles the field is made of, in the control's coordinates, from its current width
    // and flags. Paint draws each part by its rectangle and the hit tests ask the same rectangles,
    // so what is drawn is what is hit. A part that is not shown has an empty rectangle.
    struct Layout {
        QRect menuArrow;    // a press opens the search menu; the arrow sprite sits inside
        QRect text;         // text, highlight and caret; a press places the caret
        QRect cancelButton; // a press or release cancels the search; its sprite sits inside
        // Where the arrow's and the cancel button's sprites are drawn: their top left corners.
        QPoint arrowSprite() const;
        QPoint stopIconSprite() const;
    };
    Layout CurrentLayout() const;
    static bool Hits(const QRect &rect, int x, int y);
    // Keeps the layout's text rectangle (pTextRect_*), which the text hit test and the text drawing read.
    void UpdateTextRectData();
    QRect TextRect() const { return QRect(pTextRect_X, pTextRect_Y, pTextRect_Width, pTextRect_Height); }
    int CharsWithin(int start, int pixels);
    int CharsEntered(int end, int pixels);
    bool IsTextClick(int x, int y) const;
    bool IsMenuClick(int x, int y) const;
    bool IsCancelClick(int x, int y);
    void DrawTextString(::Graphics &g, const QString &s, const QColor &colour);
    QString VisibleText(::Graphics &g) const;
    static QColor pGrayScaleColor(const QColor &colour);
    enum class StandardRow { Search, Separator, ClearAll, NoSearches };
    StandardRow StandardRowAt(int row) const;
    void ParseStandardSearchMenuAction(int row, const QString &item);
    void ShowMenu();
    void CreateStandardSearchMenu();
    void OpenSearchMenu();
    void pSelectWord();
    void AnnounceTextChange();
    void KeepCaretInView();
    // Whether the characters from index start to index end fit in the text rectangle.
    bool FitsInView(::Graphics &g, int start, int end) const;
    static int FirstFitting(int lowest, int highest, const std::function<bool(int)> &fitsFrom);
    void SearchAsTyped();

    QString PlaceHolderText;
    bool CancelButtonPressed = false;
    std::unique_ptr<QxSearchFieldSupportContextualMenu> SearchMenu;
    QStringList MenuEntries;
    bool UseInternalStandardMenu = false;
    bool CancelVisible = false;
    bool HasFocus = false;
    QList<bool> MacMenuEnabled;
    bool OverCancelButton = false;
    int pTextRect_X = 0;
    int pTextRect_Y = 0;
    int pTextRect_Width = 0;
    int pTextRect_Height = 0;
    QString pText;
    int pSelStart = 0;
    int pSelLen = 0;
    std::unique_ptr<QxSearchFieldSupportTimer> EditTimer;
    bool privateShowCariot = false;
    int downX = 0;
    int BasePos = 0;
    int lastClickTicks = 0;
    int lastClickX = 0;
    int lastClickY = 0;
    int pSelRightmost = 0;
    QString AnnouncedText; // the text that assistive tools were last told of
};
