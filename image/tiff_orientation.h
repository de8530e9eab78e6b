// How a TIFF file's rows and columns run against the picture's, as the library's RGBA reader
// takes the Orientation tag: the four transposing values are read as their untransposed kin.
#pragma once

#include <cstdint>

#include <tiffio.h>

struct TiffOrientation {
    bool bottomUp; // the file's first row is the picture's bottom row
    bool mirrored; // the file's first column is the picture's right column

    // The picture row (top = 0) of file row `row`.
    uint32_t PictureRow(uint32_t row, uint32_t height) const { return bottomUp ? height - 1 - row : row; }
    // The row of a bottom-up frame that holds file row `row`.
    uint32_t FrameRow(uint32_t row, uint32_t height) const { return height - 1 - PictureRow(row, height); }
    // The picture column of the leftmost of `columns` file columns from `left`.
    uint32_t PictureLeft(uint32_t left, uint32_t columns, uint32_t width) const
    {
        return mirrored ? width - left - columns : left;
    }
};

inline TiffOrientation OrientationOf(uint16_t orientation)
{
    return {orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_BOTLEFT ||
                orientation == ORIENTATION_RIGHTBOT || orientation == ORIENTATION_LEFTBOT,
            orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_BOTRIGHT ||
                orientation == ORIENTATION_RIGHTTOP || orientation == ORIENTATION_RIGHTBOT};
}
