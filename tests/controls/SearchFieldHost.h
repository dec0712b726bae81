#pragma once

#include "controls/QxSearchField.h"

#include <QStringList>
#include <QWidget>
#include <QtTest>

// A shown, active window holding one search field as the main window designs it (172 by 26,
// arrow and cancel button), with every event of the field written to a log in order.
struct SearchFieldHost {
    QWidget window;
    QxSearchField *field = nullptr;
    QStringList log;

    explicit SearchFieldHost(bool live = true)
    {
        window.resize(260, 60);
        field = new QxSearchField(&window);
        field->setGeometry(10, 10, 172, 26);
        field->HasMenu = true;
        field->HasCancelButton = true;
        field->OpenControl();
        field->LiveSearch = live;
        field->TextChanged = [this](const QString &t) { log << QStringLiteral("TextChanged:") + t; };
        field->BeginSearch = [this](const QString &t) {
            log << QStringLiteral("BeginSearch:") + t;
            return false;
        };
        field->SearchAborted = [this] { log << QStringLiteral("SearchAborted"); };
        field->SelChanged = [this] { log << QStringLiteral("SelChanged"); };
        field->KeyDown = [this](const QString &) { log << QStringLiteral("KeyDown"); };
        field->Action = [this](const QString &item) { log << QStringLiteral("Action:") + item; };
    }

    // Shows the window and gives the field the focus.
    bool focus()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        field->SetFocus();
        return field->hasFocus();
    }

    // Shows the window with no control focused (activation focuses the field, the window's
    // only control, by itself).
    bool showWithoutFocus()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        field->ClearFocus();
        return !field->hasFocus();
    }

    // Types each character of the text as its own key press.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(field, c.toLatin1());
    }

    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
};
