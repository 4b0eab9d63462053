// Draws every picture of the game and writes them into the folder given as
// the only argument (resources/pictures):
//   lid.bmp          164 x 42, 8 bits per pixel, 256-colour palette
//   helpglyph.bmp    32 x 16, 4 bits per pixel; normal and disabled halves
//   mainicon.bmp     32 x 32, 4 bits per pixel, the program icon
//   helpicon.bmp     32 x 32, 4 bits per pixel, the help window's icon
//   lid@2x.png, helpglyph@2x.png, icons/trovana-<size>.png, icons/help-<size>.png
//   trovana.svg      the program icon, scalable
// In the 16-colour bitmaps olive (128, 128, 0) is the transparent colour: it
// fills the background, the bottom-left pixel included, and nothing else.

#include "bmpfile.h"
#include "designs.h"
#include "palette.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <functional>

namespace {

const QRgb Olive = qRgb(128, 128, 0);

QRawFont LoadFace(const QString& file)
{
    QRawFont font(file, 100, QFont::PreferNoHinting);
    if (!font.isValid())
        qFatal("Cannot load the font %s", qPrintable(file));
    return font;
}

// Renders `draw`, made for `units` design units, into `size` pixels with straight alpha.
QImage Render(QSize size, QSizeF units, const std::function<void(Canvas&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / units.width(), size.height() / units.height());
    PainterCanvas canvas(painter);
    draw(canvas);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void SavePng(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG"))
        qFatal("Cannot write %s", qPrintable(path));
}

Detail DetailFor(int pixels) { return pixels <= 16 ? Detail::Small : pixels <= 32 ? Detail::Normal : Detail::Large; }

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2)
        qFatal("usage: picturegen <output folder>");
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath("icons"))
        qFatal("Cannot create %s/icons", argv[1]);

    // Debian's DejaVu faces (fonts-dejavu-extra and fonts-dejavu-core), read
    // from their files so that no other installed face can stand in for them.
    const Faces faces{LoadFace("/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"),
                      LoadFace("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")};

    // The lid: 256 colours, no transparency.
    const auto lid = [&](Canvas& c) { Lid::Draw(c, faces); };
    {
        Quantizer quantizer(Render({164, 42}, {Lid::Width, Lid::Height}, lid), 256, nullptr);
        quantizer.AddRegion(QRect(0, 0, 164, 42), 256, {});
        WriteBmp(out.filePath("lid.bmp"), quantizer.Result(), 8);
        SavePng(Render({328, 84}, {Lid::Width, Lid::Height}, lid).convertToFormat(QImage::Format_RGB32),
                out.filePath("lid@2x.png"));
    }

    // The help glyph: the normal image on the left, the disabled one on the right.
    const auto glyphPair = [&](int half) {
        QImage pair(2 * half, half, QImage::Format_ARGB32);
        pair.fill(Qt::transparent);
        QPainter painter(&pair);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (bool enabled : {true, false})
            painter.drawImage(enabled ? 0 : half, 0,
                              Render({half, half}, {HelpGlyph::Side, HelpGlyph::Side},
                                     [&](Canvas& c) { HelpGlyph::Draw(c, faces, enabled, DetailFor(half)); }));
        painter.end();
        return pair;
    };
    {
        Quantizer quantizer(glyphPair(16), 16, &Olive);
        quantizer.AddRegion(QRect(0, 0, 16, 16), 10, {qRgb(204, 0, 0)});
        quantizer.AddRegion(QRect(16, 0, 16, 16), 5, {}, true);
        WriteBmp(out.filePath("helpglyph.bmp"), quantizer.Result(), 4);
        SavePng(glyphPair(32), out.filePath("helpglyph@2x.png"));
    }

    // The program icon.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon = Render({size, size}, {MainIcon::Side, MainIcon::Side},
                                   [&](Canvas& c) { MainIcon::Draw(c, faces, DetailFor(size)); });
        SavePng(icon, out.filePath(QString("icons/trovana-%1.png").arg(size)));
        if (size == 32) {
            Quantizer quantizer(icon, 16, &Olive);
            quantizer.AddRegion(icon.rect(), 15,
                                {qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(0, 255, 255), qRgb(0, 0, 0),
                                 qRgb(255, 255, 255)});
            WriteBmp(out.filePath("mainicon.bmp"), quantizer.Result(), 4);
        }
    }
    {
        SvgCanvas svg(MainIcon::Side, 256, QStringLiteral("Trovana"));
        MainIcon::Draw(svg, faces, Detail::Large);
        QFile file(out.filePath("trovana.svg"));
        if (!file.open(QIODevice::WriteOnly) || file.write(svg.Document().toUtf8()) < 0)
            qFatal("Cannot write trovana.svg");
    }

    // The help window's icon.
    for (int size : {16, 32, 64}) {
        const QImage icon = Render({size, size}, {HelpIcon::Side, HelpIcon::Side},
                                   [&](Canvas& c) { HelpIcon::Draw(c, faces, DetailFor(size)); });
        SavePng(icon, out.filePath(QString("icons/help-%1.png").arg(size)));
        if (size == 32) {
            Quantizer quantizer(icon, 16, &Olive);
            quantizer.AddRegion(icon.rect(), 15, {qRgb(204, 0, 0), qRgb(255, 255, 255)});
            WriteBmp(out.filePath("helpicon.bmp"), quantizer.Result(), 4);
        }
    }
    return 0;
}
