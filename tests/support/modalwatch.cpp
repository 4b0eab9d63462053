#include "modalwatch.h"

#include <QApplication>
#include <QWidget>

TModalWatch::TModalWatch(std::function<void(QWidget*)> inspect, std::function<void(QWidget*)> close)
    : poll_(std::make_unique<QTimer>())
{
    // Polls from the nested loop that the modal window runs.
    poll_->setInterval(10);
    QObject::connect(poll_.get(), &QTimer::timeout, poll_.get(), [this, inspect, close] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll_->stop();
        inspect(modal);
        close(modal);
        done_ = true;
    });
    poll_->start();
}

TModalWatch::~TModalWatch() = default;
