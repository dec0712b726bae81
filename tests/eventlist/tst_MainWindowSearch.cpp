/*
 * Replays small scripts of user actions on the search field of a live MainWindow and compares the
 * whole visible state after each action. A slot ending in _data fills a table of Steps, and the
 * slot of the same name hands them to run(), which acts through perform() and compares shown()
 * with expected(). The list rows to expect are worked out from kEvents by a plain text match, so
 * the tables name only text, caret and button. Qt Test calls init() and cleanup() around every
 * table row, so a script starts with a fresh EventDb and the full list.
 */
#include "TestSupport.h"

#include "EventDb.h"
#include "MenuAnswer.h"
#include "controls/QxSearchField.h"
#include "eventlist/MainWindow.h"
#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/Text.h"
#include "platform/Ticks.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QtTest>

#include <algorithm>

// One thing the user does to the search field, and what the field shows afterwards: its text,
// its caret and its cancel button ("hidden", "normal", "hover" or "pressed").
struct Step {
    // A verb, then a blank and its argument where it takes one, as perform() reads them: "type
    // Dent", "key Shift+Left", "menu 0". The argument may itself hold blanks.
    QString action;
    QString text;
    // Compared with SelStart(), so with a selection it is the selection's start: after "key Up"
    // and "key Shift+Down" in "Dent" it is 0, though the selection reaches to the end.
    int caret = 0;
    QString cancel;
};
using Steps = QList<Step>;
// Needed for addColumn() and QFETCH to carry Steps through a data table. The macro has to stand
// outside any namespace, hence its place above the unnamed one.
Q_DECLARE_METATYPE(Steps)

namespace {

// Descriptions and notes of the events in the list.
const QList<std::pair<QString, QString>> kEvents = {
    {QStringLiteral("Dentist"), QStringLiteral("check-up")},
    {QStringLiteral("Dentures fitting"), QString()},
    {QStringLiteral("Birthday of Anna"), QStringLiteral("buy a cake")},
    {QStringLiteral("Tax return"), QString()},
    {QStringLiteral("Car service"), QStringLiteral("winter tyres")},
    {QStringLiteral("Cardiff trip"), QString()},
};

// Far wider than the field.
const QString kLong = QStringLiteral("Dentist appointment at the new practice");

// A click here opens the menu of recent searches; the "menu" step relies on that.
constexpr QPoint kArrow(20, 15);

// Both sides of the list comparison pass through here, so the order of the rows in the window is
// not tested, but a missing, extra or doubled row still shows up.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The search field in the main window, driven as a user drives it. After every step the field
// shows its text with the caret in view, and the list shows exactly the events that match it.
class tst_MainWindowSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<EventDb> m_db;
    // Both pointers are set again by init() for every table row; a helper that uses them must not
    // run before that.
    MainWindow *w = nullptr;
    QxSearchField *f = nullptr;
    QStringList m_menuRows; // as the last search menu showed them

    // Measured from the right edge at the time of the call, so it still hits the button after a
    // "width" step. At the starting width of 172 it is (157, 15).
    QPoint cancelPoint() const { return QPoint(f->Width() - 15, 15); }

    void trigger(const char *item) { w->menuItem(QString::fromLatin1(item))->trigger(); }

    // Splits the action into verb and argument and carries it out. A failing check in here leaves
    // only this method, not the test, which is why run() asks currentTestFailed() right after the
    // call.
    void perform(const QString &action)
    {
        const QString verb = action.section(QLatin1Char(' '), 0, 0);
        // Takes everything after the first blank, further blanks included: "release in text" gives
        // "in text", and two blanks after "history" give a search that begins with a blank.
        const QString arg = action.section(QLatin1Char(' '), 1);
        // Steps come slower than a double click.
        f->lastClickTicks = Ticks() - GetDblTime() - 1;
        // Sends one key click per character, so "type Tax" makes the field react three times,
        // unlike the "ime" step, which brings its text in one event.
        if (verb == QLatin1String("type")) {
            QTest::keyClicks(f, arg);
        } else if (verb == QLatin1String("key")) {
            // "key Shift+Left", "key Backspace*3"
            const bool shift = arg.startsWith(QLatin1String("Shift+"));
            // Drops the six characters of "Shift+" if they are there, then whatever follows the
            // star: "Shift+Left" becomes "Left", "Backspace*3" becomes "Backspace".
            const QString name = arg.mid(shift ? 6 : 0).section(QLatin1Char('*'), 0, 0);
            // Without a star the section is empty and toInt() gives 0, which is raised to 1.
            // "Backspace*12" gives 12.
            const int times = std::max(1, arg.section(QLatin1Char('*'), 1).toInt());
            static const QMap<QString, Qt::Key> keys{
                {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
                {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right},
                {QStringLiteral("Delete"), Qt::Key_Delete}, {QStringLiteral("Backspace"), Qt::Key_Backspace},
                {QStringLiteral("Escape"), Qt::Key_Escape},
            };
            // A misspelt key name would otherwise fetch a default value from the map and send a
            // meaningless key, and the failure would then seem to lie in the field.
            QVERIFY2(keys.contains(name), qPrintable(arg));
            for (int i = 0; i < times; ++i)
                QTest::keyClick(f, keys.value(name), shift ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (verb == QLatin1String("ime")) {
            // An input method's or a compose sequence's text arrives as one key of several characters.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, arg);
            QCoreApplication::sendEvent(f, &key);
        } else if (verb == QLatin1String("paste")) {
            QApplication::clipboard()->setText(arg);
            trigger("EditPaste");
        } else if (verb == QLatin1String("cut")) {
            trigger("EditCut");
        } else if (verb == QLatin1String("clear")) {
            trigger("EditClear");
        } else if (verb == QLatin1String("drop")) {
            // The events only point to this object, so it has to outlive both of them.
            QMimeData data;
            data.setText(arg);
            // A drop reaches only the widget that the drag entered.
            QDragEnterEvent enter(QPoint(60, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f, &enter);
            QDropEvent drop(QPointF(60, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f, &drop);
            // An ignored drop is reported here as such, rather than later as a text that did not
            // change.
            QVERIFY(drop.isAccepted());
        } else if (verb == QLatin1String("menu")) {
            // The answer has to exist before the click that opens the menu. Its number is a row
            // counted from 0 with the separator included: for two searches, a separator and the
            // clearing row, "menu 3" is the last.
            MenuAnswer answer(arg.toInt());
            QTest::mouseClick(f, Qt::LeftButton, {}, kArrow);
            m_menuRows = answer.rowsMarkingDisabled();
        } else if (verb == QLatin1String("history")) {
            // The host may fill the recent searches itself.
            f->Searches = arg.split(QLatin1Char('|'));
        } else if (verb == QLatin1String("hover")) {
            // From the text, so that there is a move even if the pointer was left on the button.
            QTest::mouseMove(f, QPoint(60, 15));
            QTest::mouseMove(f, cancelPoint());
        } else if (verb == QLatin1String("leave")) {
            // Moves the pointer over another widget, so the field has to notice that it has left.
            QTest::mouseMove(w->Listbox1, QPoint(40, 40));
        } else if (verb == QLatin1String("press")) {
            QTest::mousePress(f, Qt::LeftButton, {}, cancelPoint());
        } else if (verb == QLatin1String("release")) {
            // "release in text" lets go away from the button after a press on it; a plain
            // "release" lets go on it.
            QTest::mouseRelease(f, Qt::LeftButton, {},
                                arg == QLatin1String("in text") ? QPoint(60, 15) : cancelPoint());
        } else if (verb == QLatin1String("focus")) {
            if (arg == QLatin1String("list"))
                w->Listbox1->setFocus();
            else
                f->SetFocus();
        } else if (verb == QLatin1String("width")) {
            // The field keeps its left edge and its margin at the window's right.
            w->setWidth(arg.toInt());
            // Waits for the layout to settle. 278 is the part of the window's width that the field
            // does not get: 450 leaves 172, 350 leaves 72 and 700 leaves 422.
            QTRY_COMPARE(f->Width(), arg.toInt() - 278);
        } else if (verb == QLatin1String("disable")) {
            f->setEnabled(false);
        } else {
            // Catches a misspelt verb in a table, which would otherwise do nothing and could pass
            // unseen.
            QFAIL(qPrintable(QStringLiteral("unknown step: ") + action));
        }
    }

    QStringList listed() const
    {
        // Reads the first column, which holds the descriptions, since these are compared with the
        // ones matching() returns.
        QStringList out;
        for (int i = 0; i < w->Listbox1->ListCount(); ++i)
            out << w->Listbox1->Cell(i, 0);
        return sorted(out);
    }

    // A second, independent statement of the search rule: case is ignored, and a hit in either the
    // description or the notes is enough. "Dent" gives Dentist and Dentures fitting; "-" gives
    // Dentist, by its note "check-up". An empty search is contained in every string and gives all
    // six events, which is what a cleared field must list.
    static QStringList matching(const QString &search)
    {
        QStringList out;
        for (const auto &[description, notes] : kEvents)
            if (description.contains(search, Qt::CaseInsensitive) || notes.contains(search, Qt::CaseInsensitive))
                out << description;
        return sorted(out);
    }

    QString cancelLook() const
    {
        // Asked first, so that a pressed or hover flag left set on an invisible button does not
        // count as its look. Below, pressed wins over hover, as both can hold at once.
        if (!f->HasCancelButton || !f->CancelVisible)
            return QStringLiteral("hidden");
        return f->CancelButtonPressed ? QStringLiteral("pressed")
               : f->OverCancelButton  ? QStringLiteral("hover")
                                      : QStringLiteral("normal");
    }

    // "in view" once the caret lies inside the text rectangle and no text is scrolled out at the
    // left while there is room for it.
    QString view() const
    {
        // Brings the text rectangle up to date before its width is used, as the field may have
        // been resized since it was last worked out.
        f->UpdateTextRectData();
        const auto g = f->Graphics();
        const QString text = f->Text();
        const int caret = std::min(f->SelStart(), Len(text));
        // Keeps two pixels free beside the measured text: in a rectangle 70 wide, text of 68 fits
        // and text of 69 does not.
        auto fits = [&](const QString &s) { return ToInteger(g->StringWidth(s)) + 2 <= f->pTextRect_Width; };
        // BasePos is the number of characters scrolled out at the left, so one larger than the
        // caret's position would hide the caret. This can happen when a long, scrolled text is
        // replaced by a short one.
        if (f->BasePos < 0 || f->BasePos > caret)
            return QStringLiteral("caret left of the view (scrolled by %1)").arg(f->BasePos);
        // Measures the characters between the left edge of the view and the caret. Mid() counts
        // from 1, so with BasePos 5 and the caret at 9 these are the sixth to the ninth.
        if (!fits(Mid(text, f->BasePos + 1, caret - f->BasePos)))
            return QStringLiteral("caret right of the view (scrolled by %1)").arg(f->BasePos);
        // Starts one character earlier than the check above, at the last one scrolled out. If that
        // one and all the rest would fit, the field is scrolled further than it need be.
        if (f->BasePos > 0 && fits(Mid(text, f->BasePos)))
            return QStringLiteral("text scrolled out while it fits (scrolled by %1)").arg(f->BasePos);
        return QStringLiteral("in view");
    }

    // Puts the whole state into one string, so that a single comparison covers it and a failure
    // prints all of it next to the action. The wording must stay the same as in expected(), where
    // "in view" is fixed text. Each arg() call fills the lowest numbers still open, so the order
    // of the calls matters.
    QString shown(const QString &action) const
    {
        return QStringLiteral("after \"%1\": text \"%2\", caret %3, button %4, %5, rows %6")
            .arg(action, f->Text())
            .arg(f->SelStart())
            .arg(cancelLook(), view(), listed().join(QLatin1String("; ")));
    }

    static QString expected(const Step &s)
    {
        return QStringLiteral("after \"%1\": text \"%2\", caret %3, button %4, in view, rows %5")
            .arg(s.action, s.text)
            .arg(s.caret)
            .arg(s.cancel, matching(s.text).join(QLatin1String("; ")));
    }

    // Stops at the first step that goes wrong, since later steps build on its result. Both exits
    // leave only this method, so a caller with more checks to make has to ask currentTestFailed()
    // itself.
    void run(const Steps &steps)
    {
        for (const Step &s : steps) {
            perform(s.action);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(shown(s.action), expected(s));
        }
    }

    // The field as drawn.
    QImage grabField() const { return f->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // Every row streams its values in this order, and runMenuCase() fetches them by these names; a
    // change here touches both.
    static void addMenuColumns()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("menu");    // the rows of the last menu shown
        QTest::addColumn<QStringList>("history"); // the recent searches at the end
    }

    void runMenuCase()
    {
        QFETCH(Steps, steps);
        QFETCH(QStringList, menu);
        QFETCH(QStringList, history);
        run(steps);
        if (QTest::currentTestFailed())
            return;
        // Holds the rows as they stood when the last menu was opened, before its answer took
        // effect. After "menu 3" clears the history they still show the old searches, while
        // Searches below is already empty.
        QCOMPARE(m_menuRows, menu);
        QCOMPARE(f->Searches, history);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<EventDb>();
        // A fixed day keeps the result independent of the real date. The events follow it, one a
        // day from 1 to 6 January 2027.
        EventDb::setToday(2026, 12, 17);
        for (int i = 0; i < kEvents.size(); ++i)
            EventDb::add(Date::FromFields(2027, 1, 1 + i), kEvents[i].first, QStringLiteral("Miscellaneous"),
                         kEvents[i].second);
        w = MainWindow::Instance();
        w->setWidth(450);
        w->Show();
        QApplication::setActiveWindow(w);
        // Keyboard focus depends on an active window, so the focus check further down would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(w, 30000));
        w->UpdateList(-1);
        f = w->QxSearchField1;
        // The starting point of the "width" step's sum: 450 - 278. If the window's layout changes,
        // this fails before any script runs.
        QCOMPARE(f->Width(), 172);
        f->SetFocus();
        QTRY_VERIFY(f->hasFocus());
        // An empty search lists everything, so a script begins with all six events on show, and a
        // wrong list later comes from one of its steps.
        QCOMPARE(listed(), matching(QString()));
        // The test object lives on from row to row. A script that opens no menu, such as "Escape",
        // expects no rows and would otherwise see those of an earlier one.
        m_menuRows.clear();
    }

    void cleanup()
    {
        // The window goes first, while the database it lists from is still there. The fixed time
        // is lifted last, so that it does not carry over.
        w->Close();
        m_db.reset();
        Clock::setFixedNow(std::nullopt);
    }

    // Covers the ways text can change without plain typing. The scripts pick texts that match
    // different events, so a list that was not refreshed differs: "Cart" finds nothing, but "Car"
    // finds two events.
    void listFollowsEveryChange_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("paste over the text") << Steps{{"type Dent", "Dent", 4, "normal"},
                                                      {"key Up", "Dent", 0, "normal"},
                                                      {"key Shift+Down", "Dent", 0, "normal"},
                                                      {"paste Tax", "Tax", 0, "normal"}};
        QTest::newRow("paste into the empty field") << Steps{{"paste Car", "Car", 0, "normal"}};
        QTest::newRow("cut to empty") << Steps{{"type Tax", "Tax", 3, "normal"},
                                               {"key Up", "Tax", 0, "normal"},
                                               {"key Shift+Down", "Tax", 0, "normal"},
                                               {"cut", "", 0, "hidden"}};
        QTest::newRow("Edit Delete") << Steps{
            {"type Cart", "Cart", 4, "normal"}, {"key Shift+Left", "Cart", 3, "normal"}, {"clear", "Car", 3, "normal"}};
        QTest::newRow("forward delete to empty") << Steps{{"type Tax", "Tax", 3, "normal"},
                                                          {"key Up", "Tax", 0, "normal"},
                                                          {"key Delete", "ax", 0, "normal"},
                                                          {"key Delete", "x", 0, "normal"},
                                                          {"key Delete", "", 0, "hidden"}};
        // The search is lower case on purpose of the match: "birth" must find "Birthday of Anna",
        // and the caret goes to its end, at 5.
        QTest::newRow("a recent search") << Steps{
            {"history birth", "", 0, "hidden"}, {"type Dent", "Dent", 4, "normal"}, {"menu 0", "birth", 5, "normal"}};
        // A drop replaces the whole text instead of being inserted at the pointer. The caret is
        // expected to go from 4 to 3, the end of the new text, while in the empty field of the
        // next row it stays at 0.
        QTest::newRow("a drop") << Steps{{"type Dent", "Dent", 4, "normal"}, {"drop Tax", "Tax", 3, "normal"}};
        QTest::newRow("a drop on the empty field") << Steps{{"drop Car", "Car", 0, "normal"}};
    }

    void listFollowsEveryChange()
    {
        QFETCH(Steps, steps);
        run(steps);
    }

    // The scripts first scroll the field with a text of 39 characters and then shorten, replace or
    // move through it. The fault they look for is a scroll position kept from the old text, which
    // view() reports.
    void replacedTextStaysInView_data()
    {
        QTest::addColumn<Steps>("steps");
        const int n = Len(kLong);
        QTest::newRow("typed over the whole text") << Steps{{"type " + kLong, kLong, n, "normal"},
                                                            {"key Up", kLong, 0, "normal"},
                                                            {"key Shift+Down", kLong, 0, "normal"},
                                                            {"type car", "car", 3, "normal"}};
        QTest::newRow("cut, then typed") << Steps{{"type " + kLong, kLong, n, "normal"},
                                                  {"key Up", kLong, 0, "normal"},
                                                  {"key Shift+Down", kLong, 0, "normal"},
                                                  {"cut", "", 0, "hidden"},
                                                  {"type tax", "tax", 3, "normal"}};
        QTest::newRow("a recent search") << Steps{
            {"history car", "", 0, "hidden"}, {"type " + kLong, kLong, n, "normal"}, {"menu 0", "car", 3, "normal"}};
        QTest::newRow("a drop") << Steps{{"type " + kLong, kLong, n, "normal"}, {"drop Tax", "Tax", 3, "normal"}};
        // Leaves 27 of 39 characters with the caret behind them. As the text shrinks the field has
        // to scroll back, or view() finds room at the left that is not used.
        QTest::newRow("shortened from the end") << Steps{{"type " + kLong, kLong, n, "normal"},
                                                         {"key Backspace*12", Left(kLong, n - 12), n - 12, "normal"}};
        // Narrowing the field to 72 must keep the caret in view at the end; widening it to 422
        // must bring back scrolled-out text as far as there is room.
        QTest::newRow("a narrower, then a wider window") << Steps{{"type " + kLong, kLong, n, "normal"},
                                                                  {"width 350", kLong, n, "normal"},
                                                                  {"width 700", kLong, n, "normal"}};
        QTest::newRow("to the end and back") << Steps{{"type " + kLong, kLong, n, "normal"},
                                                      {"key Up", kLong, 0, "normal"},
                                                      {"key Down", kLong, n, "normal"},
                                                      {"key Left*3", kLong, n - 3, "normal"}};
    }

    void replacedTextStaysInView()
    {
        QFETCH(Steps, steps);
        run(steps);
    }

    void textStaysInsideItsRectangle_data()
    {
        QTest::addColumn<Steps>("steps");
        // Wide letters and digits overflow the rectangle by different amounts, so a character cut
        // at its edge falls in different places. The caret at the end tests the left edge, "key
        // Up" the right one.
        const QString wide(24, QLatin1Char('W'));
        const QString digits(24, QLatin1Char('0'));
        QTest::newRow("wide letters") << Steps{{"type " + wide, wide, 24, "normal"}};
        QTest::newRow("digits") << Steps{{"type " + digits, digits, 24, "normal"}};
        QTest::newRow("from the start") << Steps{{"type " + wide, wide, 24, "normal"}, {"key Up", wide, 0, "normal"}};
        QTest::newRow("selected") << Steps{
            {"type " + wide, wide, 24, "normal"}, {"key Up", wide, 0, "normal"}, {"key Shift+Down", wide, 0, "normal"}};
    }

    void textStaysInsideItsRectangle()
    {
        QFETCH(Steps, steps);
        run(steps);
        if (QTest::currentTestFailed())
            return;
        // The same field drawn with and without its text (the caret shown in both) may differ
        // inside the text rectangle only.
        f->privateShowCariot = true;
        // The script's last step has already updated the text rectangle through view(), so the
        // pixels can be held against it below.
        const QImage withText = grabField();
        const QString text = f->pText;
        f->pText.clear();
        const QImage without = grabField();
        f->pText = text;
        const QRect rect(f->pTextRect_X, f->pTextRect_Y, f->pTextRect_Width, f->pTextRect_Height);
        QStringList outside;
        int inside = 0;
        for (int y = 0; y < withText.height(); ++y)
            for (int x = 0; x < withText.width(); ++x) {
                // A pixel that is the same in both pictures belongs to the frame, the button or
                // the background and says nothing about the text.
                if (withText.pixel(x, y) == without.pixel(x, y))
                    continue;
                if (rect.contains(x, y))
                    ++inside;
                else if (outside.size() < 5)
                    outside << QStringLiteral("(%1, %2)").arg(x).arg(y);
            }
        QCOMPARE(outside.join(QLatin1Char(' ')), QString());
        // Without this, a field that draws no text at all would give two equal pictures and pass.
        QVERIFY(inside > 0); // and the text shows
    }

    // A hover or pressed look must end with its cause. In two rows the button vanishes under the
    // pointer, and when "Car" brings it back it has to look normal, not hovered.
    void cancelButtonLooksEnd_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("the pointer leaves")
            << Steps{{"type Tax", "Tax", 3, "normal"}, {"hover", "Tax", 3, "hover"}, {"leave", "Tax", 3, "normal"}};
        QTest::newRow("the search is cancelled") << Steps{{"type Tax", "Tax", 3, "normal"},
                                                          {"hover", "Tax", 3, "hover"},
                                                          {"press", "Tax", 3, "pressed"},
                                                          {"release", "", 0, "hidden"},
                                                          {"type Car", "Car", 3, "normal"}};
        // Letting go off the button must keep the text, and the look goes to normal, not hover,
        // since the pointer is then over the text.
        QTest::newRow("released off the button") << Steps{{"type Tax", "Tax", 3, "normal"},
                                                          {"hover", "Tax", 3, "hover"},
                                                          {"press", "Tax", 3, "pressed"},
                                                          {"release in text", "Tax", 3, "normal"}};
        QTest::newRow("the button goes with the text") << Steps{{"type Tax", "Tax", 3, "normal"},
                                                                {"hover", "Tax", 3, "hover"},
                                                                {"key Backspace*3", "", 0, "hidden"},
                                                                {"type Car", "Car", 3, "normal"}};
    }

    void cancelButtonLooksEnd()
    {
        QFETCH(Steps, steps);
        run(steps);
    }

    // The chosen row must be recognised by its place, not its title: past searches may read like a
    // separator or like the clearing row.
    void menuRowsByPlace_data()
    {
        addMenuColumns();
        const QString clearAll = QStringLiteral("Clear all searches...");
        QTest::newRow("a past search \"-\"")
            << Steps{{"history -|Tax", "", 0, "hidden"}, {"menu 0", "-", 1, "normal"}}
            << QStringList{"-", "Tax", "<separator>", clearAll} << QStringList{"-", "Tax"};
        QTest::newRow("a past search that reads like the last row")
            << Steps{{"history " + clearAll + "|Tax", "", 0, "hidden"}, {"menu 0", clearAll, 21, "normal"}}
            << QStringList{clearAll, "Tax", "<separator>", clearAll} << QStringList{clearAll, "Tax"};
        // The blanks around the search must survive in the menu, the history and the field. 21
        // characters and two blanks put the caret at 23.
        QTest::newRow("the same with blanks around")
            << Steps{{"history  " + clearAll + " ", "", 0, "hidden"}, {"menu 0", " " + clearAll + " ", 23, "normal"}}
            << QStringList{" " + clearAll + " ", "<separator>", clearAll} << QStringList{" " + clearAll + " "};
        // Row 3 has the same title as row 0, but it is the one that empties the history, and the
        // text "Car" stays as it is.
        QTest::newRow("the last row") << Steps{{"history " + clearAll + "|Tax", "", 0, "hidden"},
                                               {"type Car", "Car", 3, "normal"},
                                               {"menu 3", "Car", 3, "normal"}}
                                      << QStringList{clearAll, "Tax", "<separator>", clearAll} << QStringList{};
    }

    void menuRowsByPlace() { runMenuCase(); }

    void inputMethodText_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("at the end") << Steps{
            {"type Den", "Den", 3, "normal"}, {"ime ti", "Denti", 5, "normal"}, {"type st", "Dentist", 7, "normal"}};
        // The three characters go in together at caret 1: "D" + "ent" + "ist", with the caret at 1
        // + 3 = 4. "Dist" matches no event, "Dentist" one.
        QTest::newRow("in the middle") << Steps{{"type Dist", "Dist", 4, "normal"},
                                                {"key Up", "Dist", 0, "normal"},
                                                {"key Right", "Dist", 1, "normal"},
                                                {"ime ent", "Dentist", 4, "normal"}};
        QTest::newRow("over a selection") << Steps{{"type Tax", "Tax", 3, "normal"},
                                                   {"key Up", "Tax", 0, "normal"},
                                                   {"key Shift+Down", "Tax", 0, "normal"},
                                                   {"ime Car", "Car", 3, "normal"}};
    }

    void inputMethodText()
    {
        QFETCH(Steps, steps);
        run(steps);
    }

    // Disabling the field may take the focus from the field itself but not from another widget.
    // The text and its button stay as they are in both rows.
    void disablingTakesOnlyTheFieldsFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("focusAfter"); // "list" or "none"
        QTest::newRow("the list keeps its focus") << "list"
                                                  << "list";
        QTest::newRow("the field gives its focus up") << "field"
                                                      << "none";
    }

    void disablingTakesOnlyTheFieldsFocus()
    {
        QFETCH(QString, focus);
        QFETCH(QString, focusAfter);
        run(Steps{
            {"type Tax", "Tax", 3, "normal"}, {"focus " + focus, "Tax", 3, "normal"}, {"disable", "Tax", 3, "normal"}});
        if (QTest::currentTestFailed())
            return;
        QWidget *expectedFocus = focusAfter == QLatin1String("list") ? static_cast<QWidget *>(w->Listbox1) : nullptr;
        QCOMPARE(QApplication::focusWidget(), expectedFocus);
        // The field's own flag has to agree with Qt's idea of the focus, whichever widget had it
        // before.
        QVERIFY(!f->HasFocus);
    }

    // Also covers the menu with no searches to offer: it shows one disabled row, and answering
    // with row 0 changes nothing.
    void emptyFieldShowsNoCancelButton_data()
    {
        addMenuColumns();
        QTest::newRow("Escape") << Steps{{"type Tax", "Tax", 3, "normal"}, {"key Escape", "", 0, "hidden"}}
                                << QStringList{} << QStringList{};
        QTest::newRow("Escape in a scrolled text")
            << Steps{{"type " + kLong, kLong, Len(kLong), "normal"}, {"key Escape", "", 0, "hidden"}} << QStringList{}
            << QStringList{};
        QTest::newRow("no recent searches") << Steps{{"type Tax", "Tax", 3, "normal"}, {"menu 0", "Tax", 3, "normal"}}
                                            << QStringList{"No recent searches. (disabled)"} << QStringList{};
        // "menu 2" is the clearing row after "Car" and the separator. The menu is then opened
        // again, because the rows compared are those of the last one.
        QTest::newRow("after clearing the history")
            << Steps{{"history Car", "", 0, "hidden"}, {"menu 2", "", 0, "hidden"}, {"menu 0", "", 0, "hidden"}}
            << QStringList{"No recent searches. (disabled)"} << QStringList{};
    }

    void emptyFieldShowsNoCancelButton() { runMenuCase(); }
};

VEMMIT_TEST(tst_MainWindowSearch)
#include "tst_MainWindowSearch.moc"
