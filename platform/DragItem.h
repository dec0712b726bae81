#pragma once

#include <QString>

class QMimeData;

// The framework's drag item: what is being dropped on a control.
class DragItem {
public:
    explicit DragItem(const QMimeData *data) : m_data(data) {}

    bool TextAvailable() const;
    QString Text() const;

private:
    const QMimeData *m_data;
};
