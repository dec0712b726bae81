/*
 * Builds a small fixed-size window of labels, a picture and a button, and fills it in a separate
 * step. The constructor makes and places the controls and wires their handlers; the texts and the
 * picture are set by Event_Open. The two link labels pass their clicks to ShowURL, one as a mailto
 * address read back from the label, the other as the address the main window supplies.
 */
#include "app/AboutWindow.h"

#include "app/Globals.h"
#include "app/Pictures.h"
#include "app/SupMisc.h"
#include "eventlist/MainWindow.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/ShowURL.h"

namespace {

// Gives a label the look that all five share. It sets the text colour to black, so makeLink has to
// run after it for a link to stay blue.
Label *makeLabel(QWidget *parent, const char *name, const QRect &frame, int size)
{
    auto *label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(frame);
    label->setTextSize(size);
    label->setTextColor(Qt::black);
    label->setAutoFillBackground(true);
    return label;
}

void makeLink(Label *label)
{
    label->setUnderline(true);
    label->setTextColor(QColor(0, 0, 255));
}

} // namespace

AboutWindow::AboutWindow()
{
    setObjectName(QStringLiteral("AboutWindow"));
    setTitle(QStringLiteral("About"));
    setFrame(MovableModalFrame);
    // Placement is left alone: Open centres the window over the main window instead.
    setTitleBarButtons(true, false, false);
    // The frames below are absolute and fit this size: stCopyright ends at 20 + 361 = 381 and
    // Canvas1 at 333 + 48 = 381, which leaves 20 at the right as at the left.
    setFixedDesignSize(401, 228);

    stProgramName = makeLabel(this, "stProgramName", QRect(20, 14, 295, 20), 14);
    stProgramName->setBold(true);
    stVersion = makeLabel(this, "stVersion", QRect(20, 44, 295, 20), 12);
    stCopyright = makeLabel(this, "stCopyright", QRect(20, 66, 361, 20), 12);

    stEmail = makeLabel(this, "stEmail", QRect(20, 100, 191, 20), 12);
    makeLink(stEmail);
    stEmail->setHelpTag(QStringLiteral("Open default email application to compose an email"));
    // Each hook passes its own label, so the enter and exit handlers work on their argument and
    // not on a fixed member.
    stEmail->MouseDown = [this](int x, int y) { return stEmail_MouseDown(stEmail, x, y); };
    stEmail->MouseEnter = [this] { stEmail_MouseEnter(stEmail); };
    stEmail->MouseExit = [this] { stEmail_MouseExit(stEmail); };

    stURL = makeLabel(this, "stURL", QRect(20, 124, 271, 20), 12);
    makeLink(stURL);
    stURL->setHelpTag(QStringLiteral("Open default web browser and go to applications' website"));
    stURL->MouseDown = [this](int x, int y) { return stURL_MouseDown(stURL, x, y); };
    stURL->MouseEnter = [this] { stURL_MouseEnter(stURL); };
    stURL->MouseExit = [this] { stURL_MouseExit(stURL); };

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(333, 14, 48, 48);
    Canvas1->setFocusPolicy(Qt::NoFocus);

    btnOk = new PushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // The button's middle lies at 160 + 80 / 2 = 200, half the window's width.
    btnOk->setGeometry(160, 188, 80, 20);
    btnOk->Action = [this] { btnOk_Action(); };
}

QString AboutWindow::SupportAddress()
{
    return QStringLiteral("support@quembravolt.example");
}

QString AboutWindow::OwnershipLine()
{
    return QStringLiteral("Copyright \u00A9 Quembravolt. All rights reserved.");
}

void AboutWindow::Event_Open()
{
    SupMisc::CenterWindow(MainWindow::Instance(), this);
    Canvas1->setBackdrop(app48());
    stCopyright->setText(OwnershipLine());
    stProgramName->setText(QStringLiteral("Quembravolt Vemmit"));
    stVersion->setText(QStringLiteral("Version ") + Globals::GetVersionStr());
    stEmail->setText(SupportAddress());
    // The same bare host name that the main window's Website command opens.
    stURL->setText(MainWindow::WebsiteAddress());
}

bool AboutWindow::stEmail_MouseDown(Label *, int, int)
{
    // The label's text is the address itself, so any words added to it in Event_Open would end up
    // in the link.
    ShowURL(QStringLiteral("mailto:") + stEmail->Text());
    return false;
}

void AboutWindow::stEmail_MouseEnter(Label *label)
{
    label->setMouseCursor(Qt::PointingHandCursor);
}

void AboutWindow::stEmail_MouseExit(Label *label)
{
    label->setMouseCursor(Qt::ArrowCursor);
}

bool AboutWindow::stURL_MouseDown(Label *, int, int)
{
    // Asks for the address again instead of reading the label, so the text of stURL can change
    // without changing the target.
    ShowURL(MainWindow::WebsiteAddress());
    return false;
}

void AboutWindow::stURL_MouseEnter(Label *label)
{
    label->setMouseCursor(Qt::PointingHandCursor);
}

void AboutWindow::stURL_MouseExit(Label *label)
{
    label->setMouseCursor(Qt::ArrowCursor);
}

void AboutWindow::btnOk_Action()
{
    Close();
}
