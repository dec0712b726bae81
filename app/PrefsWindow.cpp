#include "app/PrefsWindow.h"

#include "app/Globals.h"
#include "app/Pictures.h"
#include "app/SupMisc.h"
#include "app/SupPrefs.h"
#include "eventlist/MainWindow.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Folders.h"
#include "platform/Label.h"
#include "platform/LoginItems.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Text.h"
#include "platform/TextField.h"

#include <QFileInfo>

namespace {

const char *const kSoundNames[] = {"Basso", "Blow", "Bottle", "Frog", "Funk",   "Glass",     "Hero",
                                   "Morse", "Ping", "Pop",    "Purr", "Sosumi", "Submarine", "Tink"};

} // namespace

PrefsWindow::PrefsWindow()
{
    setObjectName(QStringLiteral("PrefsWindow"));
    setTitle(QStringLiteral("Preferences"));
    setFrame(SheetFrame);
    setPlacement(2);
    setTitleBarButtons(true, false, false);
    setFixedDesignSize(433, 176);

    btnCancel = new PushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(333, 136, 80, 20);
    btnCancel->Action = [this] { btnCancel_Action(); };

    btnOK = new PushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(241, 136, 80, 20);
    btnOK->Action = [this] { btnOK_Action(); };

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(381, 14, 32, 32);
    Canvas1->setFocusPolicy(Qt::NoFocus);

    cbShowOnStart = new CheckBox(QStringLiteral("Show app window when app starts"), this);
    cbShowOnStart->setObjectName(QStringLiteral("cbShowOnStart"));
    cbShowOnStart->setGeometry(20, 14, 273, 20);

    cbAutoStart = new CheckBox(QStringLiteral("Start app when you log in"), this);
    cbAutoStart->setObjectName(QStringLiteral("cbAutoStart"));
    cbAutoStart->setGeometry(20, 39, 288, 20);

    cbBadge = new CheckBox(QStringLiteral("Display badge on the app icon for events due in"), this);
    cbBadge->setObjectName(QStringLiteral("cbBadge"));
    cbBadge->setGeometry(20, 64, 309, 20);

    edDays = new TextField(this);
    edDays->setObjectName(QStringLiteral("edDays"));
    edDays->setGeometry(333, 63, 28, 22);
    edDays->setLimitText(0);

    Label1 = new Label(QStringLiteral("day(s)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(367, 64, 46, 20);

    pmSound = new PopupMenu(this);
    pmSound->setObjectName(QStringLiteral("pmSound"));
    pmSound->setGeometry(102, 94, 121, 20);

    Label2 = new Label(QStringLiteral("Alert sound"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(20, 94, 79, 20);

    cbConfirm = new CheckBox(QStringLiteral("Confirm deletions"), this);
    cbConfirm->setObjectName(QStringLiteral("cbConfirm"));
    cbConfirm->setGeometry(20, 126, 139, 20);

    // Single-line labels level with the check box captions and the menu beside them.
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The box, the day count and "day(s)" read as one line.
    edDays->setAccessibleName(cbBadge->Caption());
    edDays->setAccessibleDescription(Label1->Text());
}

int PrefsWindow::DayCount(const QString &text)
{
    int n = ToInteger(Val(text));
    // Out of range falls back to the first-run value, not the nearer bound.
    if (n < 0 || n > 31)
        n = 2;
    return n;
}

QString PrefsWindow::LoginItemFile()
{
    return QFileInfo(Folders::ExecutablePath()).absolutePath() + QStringLiteral("/vemmit");
}

void PrefsWindow::Event_Open()
{
    Canvas1->setBackdrop(prefs32());
    cbShowOnStart->setValue(IsTrueText(SupPrefs::GetPref(QStringLiteral("ShowOnStart"))));
    cbAutoStart->setValue(IsTrueText(SupPrefs::GetPref(QStringLiteral("AutoStart"))));
    cbBadge->setValue(IsTrueText(SupPrefs::GetPref(QStringLiteral("Badge"))));
    const int n = DayCount(SupPrefs::GetPref(QStringLiteral("BadgeDays")));
    edDays->setText(Str(n));
    SavedBadgeValue = cbBadge->Value();
    SavedBadgeDays = n;

    pmSound->DeleteAllRows();
    QString sound = SupPrefs::GetPref(QStringLiteral("Sound"));
    if (sound.isEmpty())
        sound = QStringLiteral("Blow");
    for (const char *name : kSoundNames)
        pmSound->AddRow(QString::fromLatin1(name));
    for (int i = 0; i < pmSound->ListCount(); ++i) {
        if (pmSound->List(i) == sound) {
            pmSound->setListIndex(i);
            break;
        }
    }

    cbConfirm->setValue(IsTrueText(SupPrefs::GetPref(QStringLiteral("ConfirmDeletes"))));
}

void PrefsWindow::btnOK_Action()
{
    // What the user asked for and could not be kept, each said once.
    QStringList failures;
    const auto failed = [&failures](const QString &what, const QString &path, const QString &reason) {
        const QString message = QStringLiteral("Unable to ") + what + QLatin1Char(' ') + SupMisc::QStr(path) +
                                QStringLiteral(": ") + reason + QLatin1Char('.');
        if (!failures.contains(message))
            failures << message;
    };
    const auto store = [&failed](const QString &key, const QString &value) {
        QString reason;
        if (!SupPrefs::PutPref(key, value, &reason))
            failed(QStringLiteral("save the settings in"), SupPrefs::PrefFilePath(), reason);
    };

    store(QStringLiteral("ShowOnStart"), BoolText(cbShowOnStart->Value()));
    store(QStringLiteral("AutoStart"), BoolText(cbAutoStart->Value()));

    // Done on every OK, so that a login item removed behind the program's back comes back. The
    // entry is written over the old one, never removed first: a failed write keeps the old one.
    const QString file = LoginItemFile();
    if (QFileInfo::exists(file)) {
        LoginItems items;
        QString reason;
        if (cbAutoStart->Value()) {
            if (!items.AddFile(file, LoginItemName(), &reason))
                failed(QStringLiteral("write the start-up entry"), LoginItems::EntryPath(file), reason);
        } else if (!items.RemoveFile(file, &reason)) {
            failed(QStringLiteral("remove the start-up entry"), LoginItems::EntryPath(file), reason);
        }
    }

    store(QStringLiteral("Badge"), BoolText(cbBadge->Value()));
    const int n = DayCount(edDays->Text());
    store(QStringLiteral("BadgeDays"), Str(n));

    // The armed refresh redraws the badge under the new settings; it still plays the sound
    // stored before this OK, which is written after it.
    if (cbBadge->Value() != SavedBadgeValue || n != SavedBadgeDays) {
        MainWindow *main = MainWindow::Instance();
        main->CheckForAlerts = true;
        main->UpdateList(main->Listbox1->ListIndex());
    }

    store(QStringLiteral("Sound"), pmSound->Text());
    store(QStringLiteral("ConfirmDeletes"), BoolText(cbConfirm->Value()));

    // The sheet stays with the user's choices, to try OK again once the cause is mended, or to
    // Cancel knowing they were not kept. One message a file: each names its path in full.
    for (const QString &message : failures)
        Globals::ErrorMsg(message);
    if (!failures.isEmpty())
        return;
    Close();
}

void PrefsWindow::btnCancel_Action()
{
    Close();
}

bool PrefsWindow::Event_KeyDown(const QString &key)
{
    return CloseOnEscape(key);
}
