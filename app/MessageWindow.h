#pragma once

#include "platform/Window.h"

#include <QRect>

class Canvas;
class Label;
class PushButton;

// What the message windows share: a fixed-size window without title-bar buttons, its message in
// a multi-line label beside a 48-pixel icon square. Each window makes its buttons and these two
// in its own order, which is also their keyboard order.
class MessageWindow : public Window {
    Q_OBJECT
public:
    Label *stMsg = nullptr;
    Canvas *Canvas1 = nullptr;

protected:
    MessageWindow(const char *name, int frame, int height);

    PushButton *addButton(const char *name, const QString &caption, QRect geometry);
    // The message label, messageHeight tall, then the icon square left of it.
    void addMessageAndIcon(int messageHeight);
};
