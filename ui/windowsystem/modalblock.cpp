#include "windowsystem/modalblock.h"

#include <QApplication>
#include <QWidget>

bool BlockedByModal(const QWidget& window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    const auto owns = [](const QWidget* owner, const QWidget* owned) {
        for (; owned; owned = owned->parentWidget())
            if (owned == owner)
                return true;
        return false;
    };
    if (owns(modal, &window))
        return false;
    return modal->windowModality() == Qt::ApplicationModal || owns(&window, modal);
}
