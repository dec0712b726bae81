#pragma once

#include <QComboBox>
#include <QVariant>

#include <functional>

// The framework's popup menu. AddRow and DeleteAllRows raise nothing and leave the menu with no
// row chosen after DeleteAllRows; setting ListIndex to another row raises Change before the
// setter returns, the row already chosen raises nothing. A choice by the user raises Change too.
// A character typed with Command goes on to the window, as it does from the other controls.
class PopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    void AddRow(const QString &text);
    void AddRow(const QString &text, const QVariant &tag);
    void DeleteAllRows();
    int ListCount() const { return count(); }
    // The row's text as given; the menu shows "&&" as one "&", as the framework's menus do.
    QString List(int row) const;
    QVariant RowTag(int row) const { return itemData(row); }

    int ListIndex() const { return currentIndex(); }
    void setListIndex(int row);
    QString Text() const { return List(currentIndex()); }

    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled) { QComboBox::setEnabled(enabled); }

    // The host window's Change handler.
    std::function<void()> Change;
    // Raised after Change when the user chose a row (also the row already chosen), never for a
    // row set from code: what the user picked, as against what the program selected.
    std::function<void()> Chosen;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void raiseChange();
    bool m_quiet = false;
};
