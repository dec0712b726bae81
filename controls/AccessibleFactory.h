#pragma once

#include <QAccessible>
#include <QString>

// Registers, once for the whole run, the factory that gives every widget of class Widget the
// accessible interface Interface; the first widget made calls it.
template <class Widget, class Interface> void InstallAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &className, QObject *object) -> QAccessibleInterface * {
            if (className == QLatin1String(Widget::staticMetaObject.className()) && object && object->isWidgetType())
                return new Interface(static_cast<Widget *>(object));
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}
