// A window that shows the add/remove pair and the search field in each of their looks, to be
// looked at (under Xvfb, or saved with --grab FILE) before a real window hosts them.
#include "controls/AddRemoveButtons.h"
#include "controls/QxSearchField.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

namespace {

QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    // The parent owns the label and deletes it, so callers may ignore the returned pointer. Plain
    // text keeps Qt from guessing at markup.
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    return label;
}

AddRemoveButtons *pair(QWidget *parent, int x, int y)
{
    auto *buttons = new AddRemoveButtons(parent);
    buttons->setGeometry(x, y, 45, 20);
    buttons->OpenControl();
    return buttons;
}

// The menu and cancel button flags are set before OpenControl(). The field comes back enabled, so
// a caller wanting the disabled look must switch it off afterwards.
QxSearchField *field(QWidget *parent, int x, int y)
{
    auto *f = new QxSearchField(parent);
    f->setGeometry(x, y, 172, 26);
    f->HasMenu = true;
    f->HasCancelButton = true;
    f->OpenControl();
    f->setEnabled(true);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString grabFile;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--grab"));
    // Without a file name after it, --grab is ignored and the window stays open as usual.
    if (at >= 0 && at + 1 < args.size())
        grabFile = args.at(at + 1);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Controls"));
    window.resize(420, 300);

    caption(&window, QStringLiteral("normal"), 20, 14);
    pair(&window, 20, 34);
    caption(&window, QStringLiteral("remove disabled"), 110, 14);
    pair(&window, 110, 34)->setRemoveEnabled(false);
    caption(&window, QStringLiteral("add pressed"), 250, 14);
    AddRemoveButtons *pressed = pair(&window, 250, 34);
    // Held down: a press without a release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent() delivers before it returns, so an event on the stack is enough. As no release
    // follows, the button is still held when the window is drawn.
    QApplication::sendEvent(pressed, &press);

    caption(&window, QStringLiteral("placeholder"), 20, 74);
    field(&window, 20, 92)->setPlaceHolder(QStringLiteral("Search"));
    caption(&window, QStringLiteral("search active"), 220, 74);
    QxSearchField *active = field(&window, 220, 92);
    active->setText(QStringLiteral("dentist"));
    active->NewSearch(QStringLiteral("dentist"));
    caption(&window, QStringLiteral("focused, selection"), 20, 144);
    QxSearchField *focused = field(&window, 20, 162);
    focused->setText(QStringLiteral("Birthday party"));
    focused->setSelStart(0);
    // Start 0 and length 8 select "Birthday".
    focused->setSelLen(8);
    caption(&window, QStringLiteral("disabled"), 220, 144);
    QxSearchField *disabled = field(&window, 220, 162);
    disabled->setText(QStringLiteral("Anniversary"));
    disabled->setEnabled(false);
    caption(&window, QStringLiteral("unfocused selection"), 20, 214);
    QxSearchField *grey = field(&window, 20, 232);
    grey->setText(QStringLiteral("Holiday"));
    // Counted from 0, start 2 and length 3 select "lid" in "Holiday". This field is not given the
    // focus, so its selection can be compared with the focused one.
    grey->setSelStart(2);
    grey->setSelLen(3);
    caption(&window, QStringLiteral("disabled, placeholder"), 220, 214);
    QxSearchField *disabledEmpty = field(&window, 220, 232);
    disabledEmpty->setPlaceHolder(QStringLiteral("Search"));
    disabledEmpty->setEnabled(false);

    window.show();
    window.activateWindow();
    // Comes after the window is shown and activated, and goes to one field only, since a window
    // has a single focus widget.
    focused->SetFocus();

    if (!grabFile.isEmpty()) {
        // The delay of 300 ms lets the event loop start and the window settle before it is
        // grabbed. Capturing by reference works because main() stays in app.exec() until quit() is
        // called.
        QTimer::singleShot(300, &window, [&] {
            window.grab().save(grabFile);
            app.quit();
        });
    }
    return app.exec();
}
