#pragma once

#include <QRect>
#include <QString>

class Label;
class PushButton;
class QWidget;
class Window;

// What the add/edit window and the category manager build alike.

// A sheet titled "Untitled" with a close and a minimise box, resizable from 64 by 64 pixels.
void setUpEditingSheet(Window &window, const char *name, int width, int height);

// A button or a top-aligned label, named so that tests and accessibility find it.
PushButton *makeButton(QWidget *parent, const char *name, const QString &caption, QRect geometry);
Label *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry, bool rightAligned = false);
