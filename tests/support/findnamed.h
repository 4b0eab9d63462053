#pragma once

#include <QObject>
#include <QString>

// The component of a window with this name and kind, or null: how the tests
// find the parts of a window, by the names its layout gives them.
template <typename T = QWidget> T* FindNamed(const QObject& window, const QString& name)
{
    return window.findChild<T*>(name);
}
template <typename T = QWidget> T* FindNamed(const QObject& window, const char* name)
{
    return FindNamed<T>(window, QString::fromLatin1(name));
}
