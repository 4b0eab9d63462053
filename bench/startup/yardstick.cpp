// The yardstick: the plainest Qt window of the board's size, which paints
// its background in the colour the benchmark looks for.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 255));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFixedSize(302, 463);
    window.show();
    return QApplication::exec();
}
