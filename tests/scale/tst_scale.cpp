// The real board on screens of other densities: the test sets Qt's scale
// factor for the program (the program reads none itself) and checks that the
// board is laid out in proportion, its circles round and smooth, its bevels
// and captions whole, and its lid picture drawn from the larger rendering.
#include "boardcolours.h"
#include "boardgeometry.h"
#include "realprogram.h"
#include "xgame.h"
#include "xsession.h"

#include <QTest>

#include <cmath>

namespace {

constexpr QSize ScreenSize(1600, 1200);
constexpr int AquaShape = 0; // the first shape of the colour bar

// A point of the board's layout, in its logical pixels, at a scale.
QPoint At(QPointF logical, qreal scale)
{
    return QPoint(int(std::floor(logical.x() * scale)), int(std::floor(logical.y() * scale)));
}

// The device pixels a place of the layout covers at a scale.
QRect AtScale(const QRect& logical, qreal scale)
{
    return QRect(At(logical.topLeft(), scale),
                 At(logical.topLeft() + QPoint(logical.width(), logical.height()), scale) - QPoint(1, 1));
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 96; }

// How far apart the first dark pixels are, from the centre outwards, along a
// row or a column: the circle's outline diameter in that direction.
int Diameter(const QImage& view, QPoint centre, bool horizontal)
{
    auto edge = [&](int step) {
        QPoint p = centre;
        for (int n = 0; n < 200; ++n) {
            p += horizontal ? QPoint(step, 0) : QPoint(0, step);
            if (!view.rect().contains(p))
                return p;
            if (IsDark(view.pixel(p)))
                return p;
        }
        return p;
    };
    const QPoint first = edge(-1), last = edge(+1);
    return horizontal ? last.x() - first.x() : last.y() - first.y();
}

// Mean difference per channel between two images of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * a.width() * a.height());
}

} // namespace

class TScaleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TXSession> session_;

private slots:
    void initTestCase()
    {
        QVERIFY_EXECUTABLE();
        session_ = std::make_unique<TXSession>(ScreenSize.width(), ScreenSize.height());
        QVERIFY2(session_->IsRunning(), qPrintable(session_->Error()));
    }

    void board_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }

    void board()
    {
        QFETCH(qreal, scale);
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        TXGame game(*session_);
        QVERIFY2(game.Start(RealProgram::Executable(), extra), qPrintable(game.Error()));
        const std::optional<QRect> geometry = game.Place();
        // The whole board, in proportion.
        QVERIFY2(std::abs(geometry->width() - Board::ClientSize.width() * scale) <= 1
                     && std::abs(geometry->height() - Board::ClientSize.height() * scale) <= 1,
                 qPrintable(QStringLiteral("window %1 x %2").arg(geometry->width()).arg(geometry->height())));

        // The first game's colour bar above row 1 shows when the board is painted.
        QImage view;
        QTRY_COMPARE_WITH_TIMEOUT((view = session_->Screenshot().copy(*geometry),
                                   QColor(view.pixel(At(Board::Centre(Board::ColourShapeAt(1, AquaShape)), scale)))),
                                  QColor(CodeColours[Board::ColourBarShapes[AquaShape].Code].Rgb),
                                  RealProgram::ChangeWaitMs);
        const QString shot = QDir::current().absoluteFilePath(QStringLiteral("scale-%1.png").arg(scale));
        view.save(shot);

        // Places follow the layout: pegs, holes and entry slots at their centres.
        for (const QPointF centre :
             {Board::Centre(Board::Peg(3, 1)), Board::Centre(Board::Peg(10, 4)), Board::Centre(Board::Hole(3, 1)),
              Board::Centre(Board::Hole(10, 4)), Board::Centre(Board::EntrySlot(1, 3))})
            QVERIFY2(view.pixel(At(centre, scale)) == SilverRgb,
                     qPrintable(QStringLiteral("%1,%2 shows %3 in %4")
                                    .arg(centre.x())
                                    .arg(centre.y())
                                    .arg(QColor(view.pixel(At(centre, scale))).name(), shot)));

        // Circles round: a board peg (row 5, slot 2) as wide as high, its
        // size in proportion; smooth: its rim has shades between outline,
        // fill and panel.
        const QRect pegPlace = Board::Peg(5, 2);
        const QPoint peg = At(Board::Centre(pegPlace), scale);
        const int across = Diameter(view, peg, true), down = Diameter(view, peg, false);
        QVERIFY2(std::abs(across - down) <= 1, qPrintable(QStringLiteral("%1 x %2").arg(across).arg(down)));
        QVERIFY2(std::abs(across - (Board::PegSize - 1) * scale) <= 2, qPrintable(QString::number(across)));
        QSet<QRgb> shades;
        const QRect box(At(pegPlace.topLeft(), scale), QSize(int(Board::PegSize * scale), int(Board::PegSize * scale)));
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                shades << view.pixel(x, y);
        QVERIFY2(shades.size() >= 8, qPrintable(QStringLiteral("%1 shades").arg(shades.size())));

        // Bevels: a board panel's outer ring light at its top and dark at its
        // right, each one solid line along the edge. At fractional scales an
        // edge may fall a device pixel either side of the exact product.
        const QRect panel = AtScale(Board::BoardPanel(5), scale);
        auto extreme = [&](QPoint around, QPoint step, bool lightest) {
            QPoint best = around - step;
            for (QPoint p = around - step; p != around + 2 * step; p += step)
                if (lightest ? qGray(view.pixel(p)) > qGray(view.pixel(best))
                             : qGray(view.pixel(p)) < qGray(view.pixel(best)))
                    best = p;
            return best;
        };
        const QPoint top = extreme(QPoint(panel.center().x(), panel.top()), QPoint(0, 1), true);
        const QPoint right = extreme(QPoint(panel.right(), panel.center().y()), QPoint(1, 0), false);
        const QRgb light = view.pixel(top), dark = view.pixel(right);
        QVERIFY2(qGray(light) > qGray(dark) + 40, qPrintable(shot));
        for (int x = panel.left() + 3; x < panel.right() - 3; ++x)
            QVERIFY2(view.pixel(x, top.y()) == light,
                     qPrintable(QStringLiteral("top bevel broken at %1 in %2").arg(x).arg(shot)));
        for (int y = panel.top() + 3; y < panel.bottom() - 3; ++y)
            QVERIFY2(view.pixel(right.x(), y) == dark,
                     qPrintable(QStringLiteral("right bevel broken at %1 in %2").arg(y).arg(shot)));

        // Captions whole: the ink of "Novo Jogo" stays inside its button's frame.
        const QRect button = AtScale(Board::NovoJogoButton, scale);
        QRect ink;
        for (int y = button.top() + 3; y < button.bottom() - 2; ++y)
            for (int x = button.left() + 1; x < button.right(); ++x)
                if (IsDark(view.pixel(x, y)))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(!ink.isEmpty(), qPrintable(shot));
        QVERIFY2(ink.left() > button.left() + 1 && ink.right() < button.right() - 1,
                 qPrintable(QStringLiteral("caption ink %1..%2 in button %3..%4")
                                .arg(ink.left())
                                .arg(ink.right())
                                .arg(button.left())
                                .arg(button.right())));

        // The lid picture: on a dense screen drawn from the larger rendering,
        // which it resembles more than the plain one enlarged.
        const QRect lid = AtScale(Board::LidPicture, scale);
        const QImage shown = view.copy(lid).convertToFormat(QImage::Format_RGB32);
        const QImage plain(QStringLiteral(TROVANA_PICTURES "/lid.bmp"));
        const QImage large(QStringLiteral(TROVANA_PICTURES "/lid@2x.png"));
        QVERIFY(!plain.isNull() && !large.isNull());
        // The whole picture: the hidden pegs do not show in front of it at start.
        const double fromPlain
            = MeanDifference(shown,
                             plain.scaled(lid.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32));
        const double fromLarge
            = MeanDifference(shown,
                             large.scaled(lid.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32));
        if (scale > 1.0)
            QVERIFY2(fromLarge < fromPlain * 0.8,
                     qPrintable(QStringLiteral("differs from large %1, from plain %2").arg(fromLarge).arg(fromPlain)));
        else
            QVERIFY2(fromPlain < fromLarge, qPrintable(QStringLiteral("%1 %2").arg(fromPlain).arg(fromLarge)));
    }
};

QTEST_GUILESS_MAIN(TScaleTest)
#include "tst_scale.moc"
