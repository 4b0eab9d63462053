#pragma once
// Writes palette bitmaps: Windows BMP, BITMAPINFOHEADER, uncompressed,
// bottom-up rows, 4 or 8 bits per pixel, the whole palette stored.

#include "palette.h"

#include <QString>

// Writes `image` with `bitsPerPixel` (4 or 8) and checks the file by reading
// it back with Qt. Stops the program on any failure.
void WriteBmp(const QString& path, const IndexedImage& image, int bitsPerPixel);
