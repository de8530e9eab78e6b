// Decodes a TIFF picture of three 16-bit samples a pixel into the 48-bit frame form: top row
// first, red, green, blue in machine order, placed as the file's orientation says. Strips and
// tiles, contiguous or in separate planes, are read a whole piece per plane at a time (a huge
// contiguous strip row by row), so a picture costs its frame and one piece per plane.
#pragma once

#include "platform/win/types.h"

#include <tiffio.h>

// frame is a 48-bit block of the picture's width and height, header set. False when any piece
// does not decode.
bool ReadTiffRgb48(TIFF* tiff, BITMAPINFOHEADER* frame);
