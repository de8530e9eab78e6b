#include "image/tiff_rgba.h"

#include "image/packed_dib.h"
#include "image/tiff_orientation.h"
#include "image/tiff_pieces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A contiguous strip above this is streamed row by row rather than held whole: a picture of one
// huge strip then costs little more than its frame.
constexpr tmsize_t kLargestStripHeldWhole = tmsize_t{4} << 20;

struct TiffFreer {
    void operator()(void* block) const { _TIFFfree(block); }
};
template <typename T>
using TiffBuffer = std::unique_ptr<T, TiffFreer>;

template <typename T>
TiffBuffer<T> TiffAlloc(uint64_t count)
{
    const uint64_t bytes = count * sizeof(T);
    if (count == 0 || bytes / sizeof(T) != count || bytes > static_cast<uint64_t>(INT64_MAX))
        return nullptr;
    TiffBuffer<T> block(static_cast<T*>(_TIFFmalloc(static_cast<tmsize_t>(bytes))));
    if (block)
        std::memset(block.get(), 0, static_cast<size_t>(bytes));
    return block;
}

class RgbaImage {
public:
    RgbaImage() = default;
    ~RgbaImage()
    {
        if (m_begun)
            TIFFRGBAImageEnd(&m_image);
    }
    RgbaImage(const RgbaImage&) = delete;
    RgbaImage& operator=(const RgbaImage&) = delete;

    bool Begin(TIFF* tiff)
    {
        char message[1024] = {};
        m_begun = TIFFRGBAImageOK(tiff, message) && TIFFRGBAImageBegin(&m_image, tiff, 0, message);
        return m_begun;
    }
    TIFFRGBAImage& Get() { return m_image; }

private:
    TIFFRGBAImage m_image{};
    bool m_begun = false;
};

// count RGBA entries into frame row `row` (bottom-up) from picture column left, reversed when
// the entries run from the picture's right to its left; the alpha bits are dropped.
void Store(BITMAPINFOHEADER* frame, uint32_t row, uint32_t left, const uint32_t* in, uint32_t count, bool reversed)
{
    BYTE* out = DibPixels(frame) + DibRowStride(frame->biWidth) * row + 3 * static_cast<size_t>(left);
    // Two loops rather than a choice per pixel, so each runs straight through.
    if (reversed) {
        for (uint32_t i = count; i-- > 0; out += 3) {
            out[0] = static_cast<BYTE>(TIFFGetB(in[i]));
            out[1] = static_cast<BYTE>(TIFFGetG(in[i]));
            out[2] = static_cast<BYTE>(TIFFGetR(in[i]));
        }
        return;
    }
    for (uint32_t i = 0; i < count; ++i, out += 3) {
        out[0] = static_cast<BYTE>(TIFFGetB(in[i]));
        out[1] = static_cast<BYTE>(TIFFGetG(in[i]));
        out[2] = static_cast<BYTE>(TIFFGetR(in[i]));
    }
}

// Separate planes as the conversion takes them: red (or grey), green, blue, then alpha (the
// fourth ink of CMYK counts as alpha there).
struct PlaneSet {
    uint16_t colour;
    uint16_t all;
};

PlaneSet PlanesOf(const TIFFRGBAImage& image)
{
    if (image.isContig)
        return {1, 1};
    const bool grey = image.photometric == PHOTOMETRIC_MINISWHITE || image.photometric == PHOTOMETRIC_MINISBLACK ||
                      image.photometric == PHOTOMETRIC_PALETTE;
    const uint16_t colour = grey ? 1 : 3;
    return {colour, static_cast<uint16_t>(colour + (image.alpha ? 1 : 0))};
}

// Strips or tiles, each of every plane decoded whole, in the order and with the buffers of the
// library's reader, and converted by the conversion's own routine: a strip rowsAtOnce rows at a
// time, a tile whole, as some routines step from row to row of a clipped tile their own way.
bool ReadPieces(TIFF* tiff, TIFFRGBAImage& image, BITMAPINFOHEADER* frame, uint32_t rowsAtOnce)
{
    const uint32_t width = image.width;
    const uint32_t height = image.height;
    const TiffOrientation orientation = OrientationOf(image.orientation);
    const PlaneSet planes = PlanesOf(image);
    TiffPieces pieces;
    if (!pieces.Open(tiff, planes.all, rowsAtOnce))
        return false;
    const uint32_t pieceWidth = pieces.PieceWidth();
    const uint32_t pieceHeight = pieces.PieceHeight();
    const uint32_t convertRows = pieces.Tiled() ? pieceHeight : rowsAtOnce;
    const uint64_t converted = uint64_t{pieceWidth} * convertRows;
    // The library refuses a picture whose first piece is not in the file at all.
    if (converted * sizeof(uint32_t) > kMaxPixelAreaBytes || !TiffPieceIsInFile(tiff, 0))
        return false;
    TiffBuffer<uint32_t> rgba = TiffAlloc<uint32_t>(converted);
    if (!rgba)
        return false;
    for (uint32_t top = 0; top < height; top += pieceHeight)
        for (uint32_t left = 0; left < width; left += pieceWidth) {
            // A piece that does not decode is converted as the decoder left its buffer.
            for (uint16_t p = 0; p < planes.all; ++p)
                pieces.Read(p, p, left, top);
            const uint32_t rows = std::min(pieceHeight, height - top);
            const uint32_t columns = std::min(pieceWidth, width - left);
            const auto skew = static_cast<int32_t>(pieceWidth - columns);
            for (uint32_t r = 0; r < rows; r += convertRows) {
                const uint32_t run = std::min(convertRows, rows - r);
                if (image.isContig) {
                    image.put.contig(&image, rgba.get(), 0, 0, columns, run, skew, 0, pieces.Rows(0, r));
                } else {
                    unsigned char* red = pieces.Rows(0, r);
                    unsigned char* green = planes.colour == 3 ? pieces.Rows(1, r) : red;
                    unsigned char* blue = planes.colour == 3 ? pieces.Rows(2, r) : red;
                    unsigned char* alpha = planes.all > planes.colour ? pieces.Rows(planes.colour, r) : nullptr;
                    image.put.separate(&image, rgba.get(), 0, 0, columns, run, skew, 0, red, green, blue, alpha);
                }
                for (uint32_t i = 0; i < run; ++i)
                    Store(frame, orientation.FrameRow(top + r + i, height),
                          orientation.PictureLeft(left, columns, width), rgba.get() + size_t{columns} * i, columns,
                          orientation.mirrored);
            }
        }
    return true;
}

// A contiguous strip too large to hold, row by row through the scanline reader. Rows after one
// that does not decode are converted from zero samples, as the library's reader converts its
// zeroed strip buffer.
bool StreamRows(TIFF* tiff, TIFFRGBAImage& image, BITMAPINFOHEADER* frame)
{
    const uint32_t width = image.width;
    const uint32_t height = image.height;
    const TiffOrientation orientation = OrientationOf(image.orientation);
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, height);
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    if (scanline <= 0 || !TiffPieceIsInFile(tiff, 0))
        return false;
    TiffBuffer<unsigned char> line = TiffAlloc<unsigned char>(static_cast<uint64_t>(scanline));
    TiffBuffer<uint32_t> rgba = TiffAlloc<uint32_t>(width);
    if (!line || !rgba)
        return false;
    bool damaged = false;
    for (uint32_t row = 0; row < height; ++row) {
        if (row % rowsPerStrip == 0)
            damaged = false;
        std::memset(line.get(), 0, static_cast<size_t>(scanline));
        if (!damaged)
            damaged = TIFFReadScanline(tiff, line.get(), row, 0) != 1;
        image.put.contig(&image, rgba.get(), 0, 0, width, 1, 0, 0, line.get());
        Store(frame, orientation.FrameRow(row, height), 0, rgba.get(), width, orientation.mirrored);
    }
    return true;
}

} // namespace

bool ReadTiffRgba(TIFF* tiff, BITMAPINFOHEADER* frame)
{
    RgbaImage reader;
    if (!reader.Begin(tiff))
        return false;
    TIFFRGBAImage& image = reader.Get();
    if (static_cast<int64_t>(image.width) != frame->biWidth || static_cast<int64_t>(image.height) != frame->biHeight)
        return false;
    uint16_t subsampleX = 1;
    uint16_t subsampleY = 1;
    if (image.photometric == PHOTOMETRIC_YCBCR)
        TIFFGetFieldDefaulted(tiff, TIFFTAG_YCBCRSUBSAMPLING, &subsampleX, &subsampleY);
    if (!TIFFIsTiled(tiff) && image.isContig && subsampleY == 1 && TIFFStripSize(tiff) > kLargestStripHeldWhole)
        return StreamRows(tiff, image, frame);
    // Subsampled YCbCr rows come in blocks of subsampleY rows.
    return ReadPieces(tiff, image, frame, std::max<uint32_t>(subsampleY, 1));
}
