// Decodes a TIFF picture through the library's RGBA conversion (bilevel, grey, palette, RGB with
// or without alpha, CMYK, YCbCr, Lab, 16-bit samples) straight into a 24-bit frame block, to the
// pixels of the library's own whole-picture reader with stop-on-error off. Strips and tiles are
// read whole, one per sample plane at a time, and converted a few rows at a time, so a picture
// costs its frame and one such piece per plane, never a raster of its own size. A contiguous
// strip too large for that is read row by row instead.
#pragma once

#include "platform/win/types.h"

#include <tiffio.h>

// frame is a 24-bit block of the picture's width and height. A piece that does not decode shows
// what the library's reader shows there; false when the library's reader would refuse the
// picture.
bool ReadTiffRgba(TIFF* tiff, BITMAPINFOHEADER* frame);
