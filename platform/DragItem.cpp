/*
 * Reads the dropped text; without mime data there is none, and the text is empty.
 */
#include "platform/DragItem.h"

#include <QMimeData>

bool DragItem::TextAvailable() const
{
    return m_data && m_data->hasText();
}

QString DragItem::Text() const
{
    return m_data ? m_data->text() : QString();
}
