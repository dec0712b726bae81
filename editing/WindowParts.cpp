/*
 * Sets up sheets and makes their controls; each control belongs to the parent passed in, which
 * deletes it, so callers only borrow the pointer.
 */
#include "editing/WindowParts.h"

#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/Window.h"

void setUpEditingSheet(Window &window, const char *name, int width, int height)
{
    window.setObjectName(QString::fromLatin1(name));
    window.setTitle(QStringLiteral("Untitled"));
    window.setFrame(Window::SheetFrame);
    window.setTitleBarButtons(true, true, false);
    window.resize(width, height);
    // Set after the resize, the minimum enlarges a smaller window: a height of 40 ends up as 64.
    window.setMinimumSize(64, 64);
    window.setMaximumSize(32000, 32000);
}

PushButton *makeButton(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *button = new PushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

Label *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry, bool rightAligned)
{
    auto *label = new Label(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    // setAlignment() replaces both directions at once, so the top flag is joined to either side.
    label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    return label;
}
