#pragma once

#include "GifFile.h"

#include <QByteArray>

// A bitmap file of a picture with a palette: 4 bits a pixel (at most 16 colours) or 8 (at most
// 256), rows from the bottom up, each padded to four bytes, no compression.
QByteArray bmpFileBytes(const pictures::IndexedImage &image, int bitsPerPixel);

class Raster;
// A bitmap file in full colour: 24 bits a pixel, rows from the bottom up.
QByteArray bmpFileBytes(const Raster &raster);
