#pragma once

#include <QString>
#include <QUrl>

// Hands a URL to the desktop, which opens it with the user's program for it (a "mailto:" URL in
// the mail program, a web address in the browser). The outcome is the desktop's; nothing is
// reported. A bare host name ("www.example.org") is taken as a web site.
void ShowURL(const QString &url);

// The URL that ShowURL hands on for a text.
QUrl ShowURLTarget(const QString &url);
