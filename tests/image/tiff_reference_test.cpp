// The TIFF reader against libtiff's own whole-picture RGBA reader: files of every layout the
// library writes, sound and damaged, pixel by pixel. 16-bit RGB files are held against the
// samples written, in the picture's orientation.
#include "image/tiff_file.h"

#include "tests/image/image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <tiffio.h>

namespace {

constexpr uint32_t kWidth = 37;
constexpr uint32_t kHeight = 23;

// What each pixel holds.
struct PixelKind {
    const char* name;
    uint16_t photometric;
    uint16_t bits;
    uint16_t samples;
    uint16_t extra = EXTRASAMPLE_UNSPECIFIED; // the kind of the last sample, when it is alpha
    bool hasExtra = false;
    uint16_t subsampling = 1; // horizontal and vertical YCbCr subsampling (uncompressed only)
};

const PixelKind kKinds[] = {
    {"bilevel", PHOTOMETRIC_MINISWHITE, 1, 1},
    {"grey", PHOTOMETRIC_MINISBLACK, 8, 1},
    {"white-is-zero grey", PHOTOMETRIC_MINISWHITE, 8, 1},
    {"grey with alpha", PHOTOMETRIC_MINISBLACK, 8, 2, EXTRASAMPLE_ASSOCALPHA, true},
    {"16-bit grey", PHOTOMETRIC_MINISBLACK, 16, 1},
    {"4-bit palette", PHOTOMETRIC_PALETTE, 4, 1},
    {"palette", PHOTOMETRIC_PALETTE, 8, 1},
    {"rgb", PHOTOMETRIC_RGB, 8, 3},
    {"rgb with associated alpha", PHOTOMETRIC_RGB, 8, 4, EXTRASAMPLE_ASSOCALPHA, true},
    {"rgb with unassociated alpha", PHOTOMETRIC_RGB, 8, 4, EXTRASAMPLE_UNASSALPHA, true},
    {"16-bit rgb", PHOTOMETRIC_RGB, 16, 3},
    {"16-bit rgb with alpha", PHOTOMETRIC_RGB, 16, 4, EXTRASAMPLE_UNASSALPHA, true},
    {"cmyk", PHOTOMETRIC_SEPARATED, 8, 4},
    {"ycbcr", PHOTOMETRIC_YCBCR, 8, 3},
    {"ycbcr 2x2", PHOTOMETRIC_YCBCR, 8, 3, EXTRASAMPLE_UNSPECIFIED, false, 2},
};

// How the pixels are stored.
struct Storage {
    const char* name;
    uint32_t rowsPerStrip; // 0: tiled
    uint32_t tileSide = 0;
};

const Storage kStorages[] = {
    {"strips of one row", 1},
    {"strips of eight rows", 8},
    {"one strip", kHeight},
    {"tiles", 0, 16},
};

struct Compression {
    const char* name;
    uint16_t scheme;
    uint16_t predictor = PREDICTOR_NONE;
};

const Compression kCompressions[] = {
    {"none", COMPRESSION_NONE},
    {"lzw", COMPRESSION_LZW},
    {"lzw with predictor", COMPRESSION_LZW, PREDICTOR_HORIZONTAL},
    {"deflate", COMPRESSION_ADOBE_DEFLATE},
    {"packbits", COMPRESSION_PACKBITS},
    {"jpeg", COMPRESSION_JPEG},
};

struct Layout {
    PixelKind kind;
    uint16_t planar;
    Compression compression;
    Storage storage;
    uint16_t orientation;

    bool Separate() const { return planar == PLANARCONFIG_SEPARATE; }
    bool Deep() const { return kind.bits == 16 && kind.samples == 3; }
    std::string Name() const
    {
        return std::string(kind.name) + (Separate() ? ", separate planes, " : ", contiguous, ") + compression.name +
               ", " + storage.name + ", orientation " + std::to_string(orientation);
    }
};

// What libtiff writes: JPEG only for whole bytes of 8 bits in blocks of 8 rows, subsampled
// YCbCr only as contiguous uncompressed samples, a predictor only on whole bytes.
bool Writable(const Layout& layout)
{
    const PixelKind& kind = layout.kind;
    if (kind.subsampling != 1)
        return !layout.Separate() && layout.compression.scheme == COMPRESSION_NONE;
    if (kind.samples == 1 && layout.Separate())
        return false; // the same file as contiguous
    if (layout.compression.predictor != PREDICTOR_NONE && kind.bits < 8)
        return false;
    if (layout.compression.scheme == COMPRESSION_JPEG)
        return kind.bits == 8 && kind.photometric != PHOTOMETRIC_PALETTE &&
               (layout.storage.tileSide != 0 || layout.storage.rowsPerStrip % 8 == 0 ||
                layout.storage.rowsPerStrip == kHeight);
    return true;
}

// The bytes of piece (strip or tile) `piece`, as written; 16-bit samples are held in machine order.
uint8_t PieceByte(uint32_t piece, size_t at)
{
    return static_cast<uint8_t>((at * 7 + piece * 31 + (at >> 4) * 3) ^ (at >> 9));
}

uint16_t PieceSample16(uint32_t piece, size_t index)
{
    return static_cast<uint16_t>(PieceByte(piece, 2 * index) | PieceByte(piece, 2 * index + 1) << 8);
}

// Writes the layout; JPEG files are compressed from the same bytes.
void WriteLayout(const std::string& path, const Layout& layout)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    const PixelKind& kind = layout.kind;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, kind.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kind.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, kind.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.orientation);
    ASSERT_EQ(TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression.scheme), 1);
    if (layout.compression.predictor != PREDICTOR_NONE)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, layout.compression.predictor);
    if (kind.hasExtra)
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind.extra);
    if (kind.subsampling != 1)
        TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, kind.subsampling, kind.subsampling);
    else if (kind.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    std::vector<uint16_t> red(size_t{1} << kind.bits), green(red.size()), blue(red.size());
    if (kind.photometric == PHOTOMETRIC_PALETTE) {
        for (size_t i = 0; i < red.size(); ++i) {
            red[i] = static_cast<uint16_t>(i * 4099 + 1000);
            green[i] = static_cast<uint16_t>(i * 257);
            blue[i] = static_cast<uint16_t>(65535 - i * 1031);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    const uint32_t planes = layout.Separate() ? kind.samples : 1;
    if (layout.storage.tileSide) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.storage.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.storage.tileSide);
        const tmsize_t size = TIFFTileSize(tiff);
        const uint32_t tiles = TIFFNumberOfTiles(tiff);
        ASSERT_EQ(tiles % planes, 0u);
        Bytes tile(static_cast<size_t>(size));
        for (uint32_t t = 0; t < tiles; ++t) {
            for (size_t i = 0; i < tile.size(); ++i)
                tile[i] = PieceByte(t, i);
            ASSERT_EQ(TIFFWriteEncodedTile(tiff, t, tile.data(), size), size) << t;
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.storage.rowsPerStrip);
        const uint32_t strips = TIFFNumberOfStrips(tiff);
        const uint32_t perPlane = strips / planes;
        for (uint32_t s = 0; s < strips; ++s) {
            const uint32_t top = (s % perPlane) * layout.storage.rowsPerStrip;
            const tmsize_t size = TIFFVStripSize(tiff, std::min(layout.storage.rowsPerStrip, kHeight - top));
            Bytes strip(static_cast<size_t>(size));
            for (size_t i = 0; i < strip.size(); ++i)
                strip[i] = PieceByte(s, i);
            ASSERT_EQ(TIFFWriteEncodedStrip(tiff, s, strip.data(), size), size) << s;
        }
    }
    ASSERT_EQ(TIFFWriteDirectory(tiff), 1);
    TIFFClose(tiff);
}

// libtiff's whole-picture reader with stop-on-error off; empty when it refuses the file.
std::vector<uint32_t> ReferenceRaster(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff)
        return {};
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    std::vector<uint32_t> raster(size_t{width} * height);
    const int read = TIFFReadRGBAImage(tiff, width, height, raster.data(), 0);
    TIFFClose(tiff);
    return read ? raster : std::vector<uint32_t>{};
}

// Mismatching pixels of the 24-bit frame against the raster, whose first row is the picture's
// bottom row and whose entries hold red in the low byte; the frame's first row is the bottom too,
// blue first.
int WrongPixels(const BITMAPINFOHEADER* frame, const std::vector<uint32_t>& raster)
{
    int wrong = 0;
    const auto* pixels = reinterpret_cast<const uint8_t*>(frame + 1);
    const auto width = static_cast<uint32_t>(frame->biWidth);
    for (uint32_t row = 0; row < static_cast<uint32_t>(frame->biHeight); ++row)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = raster[size_t{row} * width + x];
            const uint8_t* got = pixels + DibRowStride(width) * row + 3 * x;
            wrong += got[0] != TIFFGetB(p) || got[1] != TIFFGetG(p) || got[2] != TIFFGetR(p);
        }
    return wrong;
}

// The file's sample s of the pixel at file column x, file row y, as written.
uint16_t WrittenSample16(const Layout& layout, uint32_t x, uint32_t y, uint32_t s)
{
    const uint32_t samples = layout.kind.samples;
    const uint32_t perPixel = layout.Separate() ? 1 : samples;
    const uint32_t within = layout.Separate() ? 0 : s;
    if (layout.storage.tileSide) {
        const uint32_t side = layout.storage.tileSide;
        const uint32_t across = (kWidth + side - 1) / side;
        const uint32_t perPlane = across * ((kHeight + side - 1) / side);
        const uint32_t tile = (layout.Separate() ? s * perPlane : 0) + y / side * across + x / side;
        return PieceSample16(tile, (size_t{y % side} * side + x % side) * perPixel + within);
    }
    const uint32_t rows = layout.storage.rowsPerStrip;
    const uint32_t perPlane = (kHeight + rows - 1) / rows;
    const uint32_t strip = (layout.Separate() ? s * perPlane : 0) + y / rows;
    return PieceSample16(strip, (size_t{y % rows} * kWidth + x) * perPixel + within);
}

// Mismatching samples of a 48-bit frame (top row first, red first) against the written samples,
// placed as the orientation says.
int WrongSamples48(const BITMAPINFOHEADER* frame, const Layout& layout)
{
    const uint16_t o = layout.orientation;
    const bool bottomUp = o == ORIENTATION_BOTRIGHT || o == ORIENTATION_BOTLEFT || o == ORIENTATION_RIGHTBOT ||
                          o == ORIENTATION_LEFTBOT;
    const bool mirrored = o == ORIENTATION_TOPRIGHT || o == ORIENTATION_BOTRIGHT || o == ORIENTATION_RIGHTTOP ||
                          o == ORIENTATION_RIGHTBOT;
    int wrong = 0;
    const auto* pixels = reinterpret_cast<const uint8_t*>(frame + 1);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            for (uint32_t s = 0; s < 3; ++s) {
                uint16_t got = 0;
                std::memcpy(&got, pixels + (size_t{y} * kWidth + x) * 6 + 2 * s, 2);
                wrong += got !=
                         WrittenSample16(layout, mirrored ? kWidth - 1 - x : x, bottomUp ? kHeight - 1 - y : y, s);
            }
    return wrong;
}

std::vector<Layout> EveryWritableLayout()
{
    std::vector<Layout> layouts;
    uint16_t turn = 0;
    for (const PixelKind& kind : kKinds)
        for (uint16_t planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE})
            for (const Compression& compression : kCompressions)
                for (const Storage& storage : kStorages) {
                    // Each orientation in turn, so every one meets every kind of file.
                    const Layout layout{kind, planar, compression, storage, static_cast<uint16_t>(1 + turn % 8)};
                    if (!Writable(layout))
                        continue;
                    ++turn;
                    layouts.push_back(layout);
                }
    return layouts;
}

class TiffReferenceTest : public ::testing::Test {
protected:
    BITMAPINFOHEADER* Load(const std::string& name) { return CImgFileTiff().Load(dir.WidePath(name).c_str(), nullptr); }

    ImageTestDir dir;
};

} // namespace

namespace {

// Mismatches of the frame read from the file against the reference; a description of what
// went wrong, empty when the frame is right.
std::string CompareWithReference(const std::string& path, const BITMAPINFOHEADER* frame, const Layout& layout)
{
    if (layout.Deep()) {
        if (!frame || frame->biBitCount != 48)
            return "not read in the 48-bit form";
        const int wrong = WrongSamples48(frame, layout);
        return wrong ? std::to_string(wrong) + " samples wrong" : "";
    }
    const std::vector<uint32_t> raster = ReferenceRaster(path);
    if (raster.empty())
        return frame ? "read where the library refuses the file" : "";
    if (!frame || frame->biBitCount != 24 || raster.size() != size_t(frame->biWidth) * size_t(frame->biHeight))
        return "not read as a 24-bit frame of the picture's size";
    const int wrong = WrongPixels(frame, raster);
    return wrong ? std::to_string(wrong) + " pixels wrong" : "";
}

} // namespace

TEST_F(TiffReferenceTest, EveryLayoutReadsAsTheLibrarysRgbaReader)
{
    for (const Layout& layout : EveryWritableLayout()) {
        WriteLayout(dir.Path("layout.tif"), layout);
        ASSERT_FALSE(ReferenceRaster(dir.Path("layout.tif")).empty()) << layout.Name();
        DibPtr frame(Load("layout.tif"));
        EXPECT_EQ(CompareWithReference(dir.Path("layout.tif"), frame.get(), layout), "") << layout.Name();
    }
}

namespace {

// Classic little-endian TIFF: the value of entry `index` of an offsets or byte-counts array.
class TiffPatcher {
public:
    explicit TiffPatcher(Bytes bytes) : m_bytes(std::move(bytes)) {}

    void SetStrileValue(uint16_t tag, uint32_t index, uint32_t value)
    {
        const uint32_t ifd = Get(4, 4);
        const uint32_t entries = Get(ifd, 2);
        for (uint32_t i = 0; i < entries; ++i) {
            const size_t entry = ifd + 2 + 12u * i;
            if (Get(entry, 2) != tag)
                continue;
            const uint32_t type = Get(entry + 2, 2);
            const uint32_t count = Get(entry + 4, 4);
            const int width = type == TIFF_SHORT ? 2 : 4;
            const size_t at = count * width <= 4 ? entry + 8 : Get(entry + 8, 4);
            ASSERT_LT(index, count);
            for (int b = 0; b < width; ++b)
                m_bytes.at(at + size_t{index} * width + b) = static_cast<uint8_t>(value >> (8 * b));
            return;
        }
        FAIL() << "no tag " << tag;
    }
    Bytes& BytesOf() { return m_bytes; }

private:
    uint32_t Get(size_t at, int count) const
    {
        uint32_t v = 0;
        for (int i = count - 1; i >= 0; --i)
            v = v << 8 | m_bytes.at(at + static_cast<size_t>(i));
        return v;
    }

    Bytes m_bytes;
};

enum class Damage {
    Garbage, // the second half of the piece's data overwritten
    CutShort, // the piece's byte count halved
    Missing, // the piece's data placed past the end of the file
};

struct DamageCase {
    const char* name;
    Damage damage;
    bool firstPiece; // the file's first piece, else one in the middle of the last plane
};

void DamageFile(const std::string& path, const DamageCase& c)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    const bool tiled = TIFFIsTiled(tiff);
    const uint32_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const uint32_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    const uint32_t perPlane = pieces / planes;
    const uint32_t piece = c.firstPiece ? 0 : (planes - 1) * perPlane + perPlane / 2;
    const uint64_t offset = TIFFGetStrileOffset(tiff, piece);
    const uint64_t count = TIFFGetStrileByteCount(tiff, piece);
    TIFFClose(tiff);

    TiffPatcher file(ReadFileBytes(path));
    const uint16_t offsetsTag = tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS;
    const uint16_t countsTag = tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS;
    switch (c.damage) {
    case Damage::Garbage:
        for (uint64_t i = count / 2; i < count; ++i)
            file.BytesOf().at(offset + i) = static_cast<uint8_t>(0x80 ^ (i * 13));
        break;
    case Damage::CutShort: file.SetStrileValue(countsTag, piece, static_cast<uint32_t>(count / 2)); break;
    case Damage::Missing:
        file.SetStrileValue(offsetsTag, piece, static_cast<uint32_t>(file.BytesOf().size() + 4096));
        break;
    }
    WriteFileBytes(path, file.BytesOf());
}

} // namespace

// Where a piece does not decode, the picture is what libtiff's reader makes of it, or refused
// when libtiff refuses it.
TEST_F(TiffReferenceTest, ADamagedPieceReadsAsTheLibrarysRgbaReader)
{
    const DamageCase damages[] = {
        {"garbage in a middle piece", Damage::Garbage, false}, {"a middle piece cut short", Damage::CutShort, false},
        {"a middle piece missing", Damage::Missing, false},    {"garbage in the first piece", Damage::Garbage, true},
        {"the first piece missing", Damage::Missing, true},
    };
    const PixelKind kinds[] = {kKinds[1], kKinds[2], kKinds[7], kKinds[9]};
    TIFFErrorHandler errors = TIFFSetErrorHandler(nullptr);
    TIFFErrorHandler warnings = TIFFSetWarningHandler(nullptr);
    for (const PixelKind& kind : kinds)
        for (uint16_t planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE})
            for (const Compression& compression : kCompressions)
                for (const Storage& storage : {Storage{"strips of four rows", 4}, Storage{"tiles", 0, 16}})
                    for (const DamageCase& damage : damages) {
                        const Layout layout{kind, planar, compression, storage, ORIENTATION_TOPLEFT};
                        if (!Writable(layout))
                            continue;
                        WriteLayout(dir.Path("damaged.tif"), layout);
                        DamageFile(dir.Path("damaged.tif"), damage);
                        DibPtr frame(Load("damaged.tif"));
                        EXPECT_EQ(CompareWithReference(dir.Path("damaged.tif"), frame.get(), layout), "")
                            << layout.Name() << ", " << damage.name;
                    }
    TIFFSetErrorHandler(errors);
    TIFFSetWarningHandler(warnings);
}

// A contiguous strip too large to hold whole is read row by row, to the same pixels, also where
// its data breaks off.
TEST_F(TiffReferenceTest, AStripTooLargeToHoldReadsAsTheLibrarysRgbaReader)
{
    struct Case {
        const char* name;
        uint16_t photometric;
        uint16_t samples;
        uint32_t side;
        bool damaged;
    };
    const Case cases[] = {
        {"rgb", PHOTOMETRIC_RGB, 3, 1300, false},
        {"rgb, damaged", PHOTOMETRIC_RGB, 3, 1300, true},
        {"white-is-zero grey, damaged", PHOTOMETRIC_MINISWHITE, 1, 2200, true},
    };
    TIFFErrorHandler errors = TIFFSetErrorHandler(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIFF* tiff = TIFFOpen(dir.Path("large.tif").c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, c.side);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, c.side);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, c.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, c.photometric);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, c.side);
        Bytes strip(size_t{c.side} * c.side * c.samples);
        ASSERT_GT(strip.size(), size_t{4} << 20) << "larger than a strip held whole";
        for (size_t i = 0; i < strip.size(); ++i)
            strip[i] = PieceByte(0, i % 4093);
        ASSERT_EQ(TIFFWriteEncodedStrip(tiff, 0, strip.data(), static_cast<tmsize_t>(strip.size())),
                  static_cast<tmsize_t>(strip.size()));
        TIFFClose(tiff);
        if (c.damaged)
            DamageFile(dir.Path("large.tif"), {"", Damage::Garbage, true});
        const std::vector<uint32_t> raster = ReferenceRaster(dir.Path("large.tif"));
        ASSERT_FALSE(raster.empty());
        DibPtr frame(Load("large.tif"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(WrongPixels(frame.get(), raster), 0);
    }
    TIFFSetErrorHandler(errors);
}
