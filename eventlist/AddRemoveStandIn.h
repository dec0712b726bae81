#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// Holds the add/remove pair's place in the main window until the drawn pair is part of the
// program: two small buttons raising Add and Remove, each only while enabled.
class AddRemoveStandIn : public QWidget {
    Q_OBJECT
public:
    explicit AddRemoveStandIn(QWidget *parent = nullptr);

    bool AddEnabled() const;
    void setAddEnabled(bool enabled);
    bool RemoveEnabled() const;
    void setRemoveEnabled(bool enabled);

    std::function<void()> Add;
    std::function<void()> Remove;

private:
    QToolButton *m_add;
    QToolButton *m_remove;
};
