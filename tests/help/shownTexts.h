#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

// Every text that a window shows or can show: its caption, and the
// captions, hints, labels and text boxes of its components.
inline QStringList ShownTexts(const QWidget* window)
{
    QStringList texts{window->windowTitle()};
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        texts << child->toolTip();
        if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            texts << button->text();
        if (const auto* label = qobject_cast<const QLabel*>(child))
            texts << label->text();
        if (const auto* box = qobject_cast<const QTextEdit*>(child))
            texts << box->toPlainText().split(QLatin1Char('\n'));
    }
    texts.removeAll(QString());
    return texts;
}
