// The yardsticks the game's start-up is measured against, each the least a
// Qt program can do to show part of what the game shows, in a window of the
// board's size whose background is the aqua the benchmark looks for:
//
//   yardstick bare        a plain window: no text, so no font set-up
//   yardstick captioned   the same with one push button and its caption
//   yardstick splash      a small window painted once as soon as it is
//                         exposed, then hidden, then the captioned window:
//                         the sequence the game shows, with nothing built
#include "boardgeometry.h"
#include "realprogram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace {

using RealProgram::SplashSize;

void PaintAqua(QWidget& window)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 255));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

// Shows the window and paints it at once, once the window system has
// exposed it (Qt drops a paint before that).
void ShowPaintedOnce(QWidget& window)
{
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (!window.windowHandle()->isExposed() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    window.repaint();
}

} // namespace

int main(int argc, char* argv[])
{
    const char* kind = argc > 1 ? argv[1] : "bare";
    QApplication application(argc, argv);

    if (std::strcmp(kind, "splash") == 0) {
        QWidget splash(nullptr, Qt::SplashScreen);
        splash.setWindowTitle(QStringLiteral("Splash"));
        splash.setFixedSize(SplashSize);
        ShowPaintedOnce(splash);
        splash.hide();
    }

    QWidget window;
    PaintAqua(window);
    window.setFixedSize(Board::ClientSize);
    if (std::strcmp(kind, "bare") == 0) {
        window.setWindowTitle(QStringLiteral("Bare"));
    } else {
        window.setWindowTitle(QStringLiteral("Captioned"));
        auto* button = new QPushButton(QStringLiteral("&Novo Jogo"), &window);
        button->setGeometry(Board::NovoJogoButton);
    }
    window.show();
    return QApplication::exec();
}
