#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <variant>

// Answers the next pop-up menu: notes its rows (a row's own text, "<separator>" for a separator)
// and which of them are enabled, then chooses a row or dismisses the menu. A choice that names
// no row, or a disabled one, dismisses it.
class MenuAnswer : public QObject {
public:
    // Chooses the first row with this text.
    explicit MenuAnswer(const QString &choice);
    // Chooses the row at this place, counting separators.
    explicit MenuAnswer(int choice);

    QStringList rows;
    QList<bool> enabled; // one for each row; a separator counts as enabled
    bool shown = false;

    // The rows that cannot be chosen.
    QStringList disabled() const;
    // The rows with " (disabled)" after each that cannot be chosen.
    QStringList rowsMarkingDisabled() const;

private:
    void poll();

    std::variant<QString, int> m_choice;
    QTimer m_timer;
};
