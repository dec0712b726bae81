#pragma once

#include <QString>

// The framework's file type. Registering it only records it: no document opens through it.
class FileType {
public:
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;

    // The framework registers a type as it is converted to text; here the text is its Name.
    QString toText() const;
    bool isRegistered() const;
};
