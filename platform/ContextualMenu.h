#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QMenu;

// The framework's contextual menu: rows of text and separators popped up at the mouse. A chosen
// row reaches Event_Action with its place in the menu (separators counted, from 0) and its text;
// a dismissed menu raises nothing.
class ContextualMenu : public QObject {
    Q_OBJECT
public:
    explicit ContextualMenu(QObject *parent = nullptr);
    ~ContextualMenu() override;

    // A disabled row is shown greyed and cannot be chosen.
    void AddRow(const QString &text, bool enabled = true);
    void AddSeparator();
    void DeleteAllRows();
    int Count() const;
    // The text of a row ("" for a separator or past the end).
    QString List(int row) const;
    // Shows the menu at the mouse and returns once it has closed.
    void Open();

protected:
    virtual void Event_Action(int, const QString &) {}

private:
    std::unique_ptr<QMenu> m_menu;
};
