/*
 * Turns a key press into its text in three steps: a fixed code for the special keys, then the
 * event's own printable text, then a character derived from the key number.
 */
#include "platform/Keys.h"

#include <QKeyEvent>

namespace Keys {

QString KeyText(const QKeyEvent *event)
{
    auto code = [](int c) { return QString(QChar(c)); };
    switch (event->key()) {
    case Qt::Key_Home:
        return code(Home);
    case Qt::Key_Enter:
        return code(Enter);
    case Qt::Key_End:
        return code(End);
    case Qt::Key_Backspace:
        return code(Backspace);
    // Shift+Tab arrives as Backtab and gives the same code; only the event's modifiers tell the
    // two apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return code(Tab);
    case Qt::Key_PageUp:
        return code(PageUp);
    case Qt::Key_PageDown:
        return code(PageDown);
    case Qt::Key_Return:
        return code(Return);
    case Qt::Key_Escape:
        return code(Escape);
    case Qt::Key_Left:
        return code(Left);
    case Qt::Key_Right:
        return code(Right);
    case Qt::Key_Up:
        return code(Up);
    case Qt::Key_Down:
        return code(Down);
    case Qt::Key_Delete:
        return code(Delete);
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32)
        return text;
    // Ctrl+letter comes with a control code as its text; the key itself is what counts.
    const int key = event->key();
    // Ctrl+A brings Chr(1), which is also the code of Home; from key number 65 it becomes "a", or
    // "A" with Shift.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        QChar c(key);
        if (!(event->modifiers() & Qt::ShiftModifier))
            c = c.toLower();
        return QString(c);
    }
    return text;
}

} // namespace Keys
