#include "windowsystem/drawntitlebar.h"

#include "windowsystem/modalblock.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// GNOME's look for a window's own title bar, as GTK 3's Adwaita draws it on
// a window without a header bar of its own: a face with a light line along
// its top and a darker one along its bottom, the caption in bold in the
// middle, a close box as a plain cross at the right end. The inactive bar is
// flat and greyed.
struct TBarColours {
    QColor faceTop;
    QColor faceBottom;
    QColor topLine;
    QColor bottomLine;
    QColor ink;
};
const TBarColours ActiveColours{QColor(0xe1, 0xde, 0xdb), QColor(0xda, 0xd6, 0xd2), QColor(255, 255, 255, 204),
                                QColor(0xbf, 0xb8, 0xb1), QColor(0x2e, 0x34, 0x36)};
const TBarColours InactiveColours{QColor(0xf6, 0xf5, 0xf4), QColor(0xf6, 0xf5, 0xf4), QColor(255, 255, 255, 204),
                                  QColor(0xd5, 0xd0, 0xcc), QColor(0x92, 0x95, 0x95)};

const TBarColours& ColoursFor(const QWidget& window)
{
    return window.isActiveWindow() ? ActiveColours : InactiveColours;
}

// The close box: a square button at the right end, with its margin to the
// end of the bar; the caption keeps as much room free on either side, so
// that it stays in the middle of the window.
constexpr int BoxSize = 26;
constexpr int BoxMargin = 6;
constexpr int CrossHalf = 4;
constexpr qreal CrossPen = 1.75;
// The room on either side of a caption when there is no close box.
constexpr int PlainMargin = 8;
// The caption's face: the application's, in bold, at GNOME's title size.
constexpr qreal CaptionPoints = 11;

bool AsksForCloseBox(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    return !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowCloseButtonHint);
}

// A button that draws itself as GTK's close box does: a cross, and a round
// face under the pointer or while pressed. Screen readers see a push button.
class TCloseBox : public QAbstractButton {
public:
    explicit TCloseBox(QWidget* bar)
        : QAbstractButton(bar)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        resize(BoxSize, BoxSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = ColoursFor(*window()).ink;
        if (isDown() || underMouse()) {
            QColor face = ink;
            face.setAlpha(isDown() ? 56 : 28);
            painter.setPen(Qt::NoPen);
            painter.setBrush(face);
            painter.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        const QPointF middle = QRectF(rect()).center();
        painter.setPen(QPen(ink, CrossPen, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(middle + QPointF(-CrossHalf, -CrossHalf), middle + QPointF(CrossHalf, CrossHalf));
        painter.drawLine(middle + QPointF(-CrossHalf, CrossHalf), middle + QPointF(CrossHalf, -CrossHalf));
    }
};

} // namespace

TDrawnTitleBar::TDrawnTitleBar(QWidget* window, const QString& closeName)
    : QWidget(window),
      window_(window)
{
    setObjectName(QStringLiteral("drawnTitleBar"));
    setFocusPolicy(Qt::NoFocus);
    QFont face = QApplication::font();
    face.setBold(true);
    face.setPointSizeF(CaptionPoints);
    setFont(face);
    if (AsksForCloseBox(*window)) {
        closeBox_ = new TCloseBox(this);
        closeBox_->setAccessibleName(closeName);
        // As the compositor's close box would: the window is asked to close
        // and may refuse, and a window that a modal one blocks is not asked.
        // QWindow::close() itself would close a blocked window too, and a
        // screen reader presses the box of a window under a modal one as
        // easily as any other.
        connect(closeBox_, &QAbstractButton::clicked, this, [this] {
            QWindow* handle = window_->windowHandle();
            if (handle && !BlockedByModal(*window_))
                handle->close();
        });
    }
    window->installEventFilter(this);
    FollowWindowWidth();
}

void TDrawnTitleBar::FollowWindowWidth()
{
    setGeometry(0, 0, window_->width(), Height);
    if (closeBox_)
        closeBox_->move(width() - BoxMargin - BoxSize, (Height - 1 - BoxSize) / 2);
}

bool TDrawnTitleBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return handled;
}

bool TDrawnTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::Resize)
            FollowWindowWidth();
        else if (event->type() == QEvent::WindowTitleChange)
            update();
    }
    return false;
}

void TDrawnTitleBar::paintEvent(QPaintEvent*)
{
    const TBarColours& colours = ColoursFor(*window_);
    QPainter painter(this);
    QLinearGradient face(0, 0, 0, Height - 1);
    face.setColorAt(0, colours.faceTop);
    face.setColorAt(1, colours.faceBottom);
    painter.fillRect(QRect(0, 0, width(), Height - 1), face);
    painter.fillRect(QRect(0, 0, width(), 1), colours.topLine);
    painter.fillRect(QRect(0, Height - 1, width(), 1), colours.bottomLine);

    const int side = closeBox_ ? BoxMargin + BoxSize + BoxMargin : PlainMargin;
    const QRect room(side, 0, width() - 2 * side, Height - 1);
    const QString caption = fontMetrics().elidedText(window_->windowTitle(), Qt::ElideRight, room.width());
    painter.setPen(colours.ink);
    painter.drawText(room, Qt::AlignCenter, caption);
}

void TDrawnTitleBar::mousePressEvent(QMouseEvent* event)
{
    // The compositor moves the window while the button is held.
    if (event->button() == Qt::LeftButton && window_->windowHandle())
        window_->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

namespace {

TDrawnTitleBar* BarOf(const QWidget& window)
{
    return window.findChild<TDrawnTitleBar*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

bool HasDrawnTitleBar(const QWidget& window) { return BarOf(window) != nullptr; }

TDrawnTitleBar* GiveDrawnTitleBar(QWidget* window, const QString& closeName)
{
    if (TDrawnTitleBar* given = BarOf(*window))
        return given;
    const QList<QWidget*> held = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    auto* bar = new TDrawnTitleBar(window, closeName);

    // Room for the bar: a layout keeps the contents margins free, children
    // placed by hand move down themselves.
    QMargins margins = window->contentsMargins();
    margins.setTop(margins.top() + TDrawnTitleBar::Height);
    window->setContentsMargins(margins);
    if (!window->layout()) {
        for (QWidget* child : held) {
            if (!child->isWindow())
                child->move(child->x(), child->y() + TDrawnTitleBar::Height);
        }
    }
    // The window grows by the bar, within limits that grow as much (the
    // largest first, so that a fixed size stays fixed).
    if (window->maximumHeight() < QWIDGETSIZE_MAX)
        window->setMaximumHeight(window->maximumHeight() + TDrawnTitleBar::Height);
    if (window->minimumHeight() > 0)
        window->setMinimumHeight(window->minimumHeight() + TDrawnTitleBar::Height);
    window->resize(window->width(), window->height() + TDrawnTitleBar::Height);

    bar->raise();
    bar->show();
    return bar;
}

void TakeDrawnTitleBar(QWidget* window)
{
    TDrawnTitleBar* bar = BarOf(*window);
    if (!bar)
        return;
    delete bar;
    QMargins margins = window->contentsMargins();
    margins.setTop(margins.top() - TDrawnTitleBar::Height);
    window->setContentsMargins(margins);
    if (!window->layout()) {
        for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow())
                child->move(child->x(), child->y() - TDrawnTitleBar::Height);
        }
    }
    // The smallest first, so that a fixed size stays fixed.
    if (window->minimumHeight() > 0)
        window->setMinimumHeight(window->minimumHeight() - TDrawnTitleBar::Height);
    if (window->maximumHeight() < QWIDGETSIZE_MAX)
        window->setMaximumHeight(window->maximumHeight() - TDrawnTitleBar::Height);
    window->resize(window->width(), window->height() - TDrawnTitleBar::Height);
}
