#pragma once

#include <QLineEdit>

#include <functional>

// Holds the search field's place in the main window until the drawn search field is part of the
// program: a line edit raising the same events (BeginSearch, SearchAborted, SearchMenuOpened).
class SearchFieldStandIn : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchFieldStandIn(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString &value) { QLineEdit::setText(value); }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled) { QLineEdit::setEnabled(enabled); }
    bool LiveSearch = false;
    bool HasMenu = true;
    bool HasCancelButton = true;
    void Refresh(bool) { update(); }

    std::function<bool(const QString &text)> BeginSearch;
    std::function<void()> SearchAborted;
    std::function<bool()> SearchMenuOpened;

private:
    void search();
};
