#include "platform/PopupMenu.h"

#include "platform/Keyboard.h"

#include <QKeyEvent>

PopupMenu::PopupMenu(QWidget *parent) : QComboBox(parent)
{
    // A choice of the user raises Change; changes made from code go through setListIndex.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_quiet)
            raiseChange();
    });
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Chosen)
            Chosen();
    });
}

namespace {
constexpr int kTextRole = Qt::UserRole + 1;
}

QString PopupMenu::List(int row) const
{
    return row >= 0 && row < count() ? itemData(row, kTextRole).toString() : QString();
}

void PopupMenu::AddRow(const QString &text)
{
    AddRow(text, QVariant());
}

void PopupMenu::AddRow(const QString &text, const QVariant &tag)
{
    m_quiet = true;
    const int before = currentIndex();
    QString shown = text;
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    addItem(shown, tag);
    setItemData(count() - 1, text, kTextRole);
    // QComboBox selects the first row it gets; the framework's menu does not.
    if (before < 0)
        setCurrentIndex(-1);
    m_quiet = false;
}

void PopupMenu::DeleteAllRows()
{
    m_quiet = true;
    clear();
    m_quiet = false;
}

void PopupMenu::setListIndex(int row)
{
    if (row < -1 || row >= count())
        row = -1;
    if (row == currentIndex())
        return;
    m_quiet = true;
    setCurrentIndex(row);
    m_quiet = false;
    raiseChange();
}

void PopupMenu::raiseChange()
{
    if (Change)
        Change();
}

void PopupMenu::keyPressEvent(QKeyEvent *event)
{
    // QComboBox takes any character as the start of a row's name, Command held or not; a
    // command such as Command+W belongs to the window's KeyDown.
    const Keyboard::EventScope keyboard(event->modifiers());
    if (Keyboard::AsyncCommandKey() && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}
