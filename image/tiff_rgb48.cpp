#include "image/tiff_rgb48.h"

#include "image/packed_dib.h"
#include "image/tiff_orientation.h"
#include "image/tiff_pieces.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// As for the 24-bit reader: a contiguous strip above this is streamed row by row.
constexpr tmsize_t kLargestStripHeldWhole = tmsize_t{4} << 20;

// Where the file's pixels go in the frame.
class Rgb48Frame {
public:
    Rgb48Frame(BITMAPINFOHEADER* frame, uint16_t orientation)
        : m_pixels(DibPixels(frame)), m_width(static_cast<uint32_t>(frame->biWidth)),
          m_height(static_cast<uint32_t>(frame->biHeight)), m_orientation(OrientationOf(orientation))
    {
    }

    // Sample `sample` of the file's pixels from column left on in file row `row`; `in` holds
    // `count` pixels of `stride` samples each.
    void Put(uint32_t row, uint32_t left, uint32_t count, const unsigned char* in, uint32_t stride, uint32_t sample)
    {
        BYTE* out = m_pixels + (size_t{m_orientation.PictureRow(row, m_height)} * m_width) * 6;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t x = m_orientation.mirrored ? m_width - 1 - (left + i) : left + i;
            std::memcpy(out + size_t{x} * 6 + 2 * sample, in + (size_t{i} * stride + (stride == 1 ? 0 : sample)) * 2,
                        2);
        }
    }
    void PutPixels(uint32_t row, uint32_t left, uint32_t count, const unsigned char* in)
    {
        for (uint32_t sample = 0; sample < 3; ++sample)
            Put(row, left, count, in, 3, sample);
    }

private:
    BYTE* m_pixels;
    uint32_t m_width;
    uint32_t m_height;
    TiffOrientation m_orientation;
};

bool ReadPieces(TIFF* tiff, Rgb48Frame& out, uint32_t width, uint32_t height, bool separate)
{
    const uint16_t planes = separate ? 3 : 1;
    TiffPieces pieces;
    if (!pieces.Open(tiff, planes, 1))
        return false;
    for (uint32_t top = 0; top < height; top += pieces.PieceHeight())
        for (uint32_t left = 0; left < width; left += pieces.PieceWidth()) {
            const uint32_t rows = std::min(pieces.PieceHeight(), height - top);
            const uint32_t columns = std::min(pieces.PieceWidth(), width - left);
            for (uint16_t p = 0; p < planes; ++p) {
                if (!pieces.Read(p, p, left, top))
                    return false;
                for (uint32_t r = 0; r < rows; ++r) {
                    if (separate)
                        out.Put(top + r, left, columns, pieces.Rows(p, r), 1, p);
                    else
                        out.PutPixels(top + r, left, columns, pieces.Rows(0, r));
                }
            }
        }
    return true;
}

bool StreamRows(TIFF* tiff, Rgb48Frame& out, uint32_t width, uint32_t height)
{
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    if (scanline != static_cast<tmsize_t>(6 * static_cast<size_t>(width)))
        return false;
    std::unique_ptr<unsigned char[]> line(new (std::nothrow) unsigned char[static_cast<size_t>(scanline)]);
    if (!line)
        return false;
    for (uint32_t row = 0; row < height; ++row) {
        if (TIFFReadScanline(tiff, line.get(), row, 0) != 1)
            return false;
        out.PutPixels(row, 0, width, line.get());
    }
    return true;
}

} // namespace

bool ReadTiffRgb48(TIFF* tiff, BITMAPINFOHEADER* frame)
{
    const auto width = static_cast<uint32_t>(frame->biWidth);
    const auto height = static_cast<uint32_t>(frame->biHeight);
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    const bool separate = planar == PLANARCONFIG_SEPARATE;
    // Every row of a piece holds its three samples of 16 bits for each pixel.
    const tmsize_t rowBytes = TIFFIsTiled(tiff) ? TIFFTileRowSize(tiff) : TIFFScanlineSize(tiff);
    uint32_t pieceWidth = width;
    if (TIFFIsTiled(tiff) && !TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &pieceWidth))
        return false;
    if (rowBytes != static_cast<tmsize_t>((separate ? 2 : 6) * static_cast<uint64_t>(pieceWidth)))
        return false;
    Rgb48Frame out(frame, orientation);
    if (!TIFFIsTiled(tiff) && !separate && TIFFStripSize(tiff) > kLargestStripHeldWhole)
        return StreamRows(tiff, out, width, height);
    return ReadPieces(tiff, out, width, height, separate);
}
