/*
 * Builds a whole BMP in memory, writes it at once, then loads it again and compares each pixel.
 * Put16 and Put32 append the low byte first, as the format demands. The header fields must keep
 * their order and widths, since a reader finds them by position.
 */
#include "bmpfile.h"

#include <QByteArray>
#include <QFile>
#include <QImage>

namespace {

void Put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void Put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

} // namespace

void WriteBmp(const QString& path, const IndexedImage& image, int bitsPerPixel)
{
    const int colours = 1 << bitsPerPixel;
    if ((bitsPerPixel != 4 && bitsPerPixel != 8) || image.palette.size() != colours)
        qFatal("WriteBmp: %s needs a palette of exactly %d colours", qPrintable(path), colours);

    // Rows are padded to a multiple of four bytes: 5 pixels at 4 bits make 20 bits, (20 + 31) / 32
    // = 1, so 4 bytes.
    const quint32 rowBytes = ((image.width * bitsPerPixel + 31) / 32) * 4;
    const quint32 pixelBytes = rowBytes * image.height;
    // Both headers plus four bytes for each palette entry: 118 for 16 colours, 1078 for 256.
    const quint32 offset = 14 + 40 + 4 * colours;

    QByteArray out;
    out.append("BM");
    Put32(out, offset + pixelBytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);

    Put32(out, 40);
    Put32(out, image.width);
    Put32(out, image.height); // positive: the bottom row comes first
    Put16(out, 1);
    Put16(out, bitsPerPixel);
    Put32(out, 0); // BI_RGB, uncompressed
    Put32(out, pixelBytes);
    Put32(out, 3780); // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, colours); // colours used: the whole palette
    Put32(out, 0);       // all colours important

    for (QRgb c : image.palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }

    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.pixels[std::size_t(y) * image.width + x];
            // At 4 bits the left pixel of a pair takes the high half of the byte: indexes 3 and 10
            // give 0x3a. Each index must be below 16 here.
            if (bitsPerPixel == 8)
                row[x] = char(index);
            else
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        qFatal("WriteBmp: cannot write %s", qPrintable(path));
    // Closing flushes buffered bytes, so that the check below reads the complete file.
    file.close();

    const QImage check(path);
    if (check.isNull() || check.size() != QSize(image.width, image.height))
        qFatal("WriteBmp: Qt does not read %s back", qPrintable(path));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const QRgb want = image.palette[image.pixels[std::size_t(y) * image.width + x]];
            if ((check.pixel(x, y) & 0xffffffu) != (want & 0xffffffu))
                qFatal("WriteBmp: %s reads back differently at %d,%d", qPrintable(path), x, y);
        }
}
