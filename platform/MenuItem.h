#pragma once

#include <QAction>
#include <QList>
#include <QString>

#include <memory>

class QMenu;
class QWidget;

// The framework's menu item, over a QAction whose objectName is the item's Name. An item that
// has items appended becomes a menu (a QMenu it owns). A caption of "-" makes a separator; the
// key equivalent is the framework's text ("Cmd+Q"), Cmd standing for Ctrl here.
class MenuItem : public QAction {
    Q_OBJECT
public:
    // QuitMenuItem marks the application's Quit command, AppleMenuItem items that belong in the
    // application menu; both behave as plain items on this desktop.
    enum Kind { PlainItem, QuitMenuItem, AppleMenuItem };

    explicit MenuItem(Kind kind = PlainItem, QObject *parent = nullptr);
    ~MenuItem() override;

    Kind kind() const { return m_kind; }

    QString Name() const { return objectName(); }
    void setName(const QString &name) { setObjectName(name); }
    // The caption as stored ("&" marks the access letter).
    QString Text() const { return m_caption; }
    void setText(const QString &caption);
    QString KeyboardShortcut() const { return m_keyText; }
    void setKeyboardShortcut(const QString &keyText);
    bool AutoEnable() const { return m_autoEnable; }
    void setAutoEnable(bool autoEnable) { m_autoEnable = autoEnable; }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled);

    // Adds an item at the end of this menu.
    void Append(MenuItem *item);
    int Count() const { return int(m_items.size()); }
    MenuItem *Item(int index) const;
    // The direct sub-item of that name, or null.
    MenuItem *Child(const QString &name) const;
    // The item of that name anywhere below this one, or null.
    MenuItem *FindItem(const QString &name) const;

    // Gives the control the item's key equivalent as if it had been typed there.
    void SendKeyTo(QWidget *control) const;

    // The menu that shows the sub-items; null until one is appended.
    QMenu *menu() const { return m_menu.get(); }

private:
    Kind m_kind;
    QString m_caption;
    QString m_keyText;
    bool m_autoEnable = false;
    std::unique_ptr<QMenu> m_menu;
    QList<MenuItem *> m_items;
};
