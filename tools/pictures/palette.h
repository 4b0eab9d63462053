#pragma once
// Reduces full-colour renderings to small palettes for the bitmap files.

#include <QImage>
#include <QRect>
#include <QVector>

#include <cstdint>
#include <vector>

struct IndexedImage {
    int width = 0;
    int height = 0;
    QVector<QRgb> palette;
    std::vector<std::uint8_t> pixels; // row by row from the top, one index each
};

// Perceptually weighted squared distance between two colours.
int ColourDistance(QRgb a, QRgb b);

class Quantizer {
public:
    // `image` is a rendering with straight (not premultiplied) alpha. Pixels
    // whose alpha is below one half become `transparentKey` when one is given
    // (it is then palette entry 0); every other pixel is treated as opaque.
    Quantizer(const QImage& image, int paletteSize, const QRgb* transparentKey);

    // Gives the opaque pixels of `region` `count` palette entries of their own:
    // `fixed` as they are, the rest chosen to fit the pixels. Those pixels are
    // then drawn only from these entries. With `neutral`, every chosen entry
    // is a grey.
    void AddRegion(const QRect& region, int count, const QVector<QRgb>& fixed, bool neutral = false);

    // The finished image; unused palette entries are black.
    IndexedImage Result() const;

private:
    QImage image_;
    int paletteSize_;
    bool keyed_;
    IndexedImage result_;
};
