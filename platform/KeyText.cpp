/*
 * Hands the event straight to Keys::KeyText, which does the translation.
 */
#include "platform/KeyText.h"

#include "platform/Keys.h"

QString KeyText(const QKeyEvent *event)
{
    return Keys::KeyText(event);
}
