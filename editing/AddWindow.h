#pragma once

#include <QDialog>

class BevelButton;
class Canvas;
class PopupMenu;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The window in which the user creates a new event or changes an existing one. The main window
// sets Globals::EditRecNo, fills the fields and shows it modally; "Save" writes the event.
class AddWindow : public QDialog {
    Q_OBJECT
public:
    // The implicit instance: made (and opened) on first use, and anew after it has been closed.
    static AddWindow *Instance();
    static bool HasInstance();

    // Returns once the window has closed.
    void ShowModal();
    void Close();

    QPushButton *btnDate = nullptr;
    QLabel *lblDate = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edDescription = nullptr;
    QLabel *Label3 = nullptr;
    QPlainTextEdit *edNotes = nullptr;
    QLineEdit *edAlert = nullptr;
    QLabel *lblAlert1 = nullptr;
    QLabel *lblAlert2 = nullptr;
    QLabel *Label6 = nullptr;
    PopupMenu *pmList = nullptr;
    BevelButton *btnLists = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnOK = nullptr;
    Canvas *Canvas1 = nullptr;
    QFrame *Separator1 = nullptr;
    QLabel *lblAlert21 = nullptr;

    void btnDate_Action();
    bool edDescription_KeyDown(const QString &key);
    void btnLists_Action();
    void btnCancel_Action();
    void btnOK_Action();
    bool Event_KeyDown(const QString &key);

    void PopulateCategories();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    AddWindow();
    void CreateControls();
    void Event_Open();

    bool m_closed = false;
};
