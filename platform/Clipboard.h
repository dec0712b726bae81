#pragma once

#include <QString>

// The framework's clipboard: the system clipboard's plain text.
class Clipboard {
public:
    void SetText(const QString &text);
    bool TextAvailable() const;
    QString Text() const;
};
