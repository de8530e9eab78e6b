#include "image/tiff_pieces.h"

#include "image/packed_dib.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

bool TiffPieces::Open(TIFF* tiff, uint16_t planes, uint32_t rowsAtOnce)
{
    m_tiff = tiff;
    m_tiled = TIFFIsTiled(tiff) != 0;
    m_rowsAtOnce = std::max<uint32_t>(rowsAtOnce, 1);
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (m_tiled) {
        if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &m_pieceWidth) ||
            !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &m_pieceHeight))
            return false;
        m_pieceBytes = TIFFTileSize(tiff);
        m_chunkBytes = TIFFVTileSize(tiff, m_rowsAtOnce);
    } else {
        m_pieceWidth = width;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &m_pieceHeight);
        m_pieceHeight = std::min(m_pieceHeight, height);
        m_pieceBytes = TIFFStripSize(tiff);
        m_chunkBytes = TIFFVStripSize(tiff, m_rowsAtOnce);
    }
    // A piece is bounded as a frame is, whatever a small file claims.
    if (m_pieceWidth == 0 || m_pieceHeight == 0 || m_pieceBytes <= 0 || m_chunkBytes <= 0 ||
        static_cast<uint64_t>(m_pieceBytes) > kMaxPixelAreaBytes)
        return false;
    // Every run of rows handed out lies inside the piece's buffer.
    const uint64_t chunks = (uint64_t{m_pieceHeight} + m_rowsAtOnce - 1) / m_rowsAtOnce;
    if (static_cast<uint64_t>(m_chunkBytes) * chunks > static_cast<uint64_t>(m_pieceBytes))
        return false;
    m_buffers.clear();
    for (uint16_t p = 0; p < planes; ++p) {
        m_buffers.emplace_back(static_cast<unsigned char*>(_TIFFmalloc(m_pieceBytes)));
        if (!m_buffers.back())
            return false;
        std::memset(m_buffers.back().get(), 0, static_cast<size_t>(m_pieceBytes));
    }
    return true;
}

bool TiffPieces::Read(uint16_t plane, uint16_t sample, uint32_t left, uint32_t top)
{
    if (m_tiled)
        return TIFFReadEncodedTile(m_tiff, TIFFComputeTile(m_tiff, left, top, 0, sample), m_buffers[plane].get(),
                                   m_pieceBytes) > 0;
    return TIFFReadEncodedStrip(m_tiff, TIFFComputeStrip(m_tiff, top, sample), m_buffers[plane].get(), m_pieceBytes) >
           0;
}

bool TiffPieceIsInFile(TIFF* tiff, uint32_t piece)
{
    struct stat file {};
    if (fstat(TIFFFileno(tiff), &file) != 0 || file.st_size < 0)
        return false;
    const uint64_t size = static_cast<uint64_t>(file.st_size);
    const uint64_t offset = TIFFGetStrileOffset(tiff, piece);
    const uint64_t bytes = TIFFGetStrileByteCount(tiff, piece);
    return bytes > 0 && offset <= size && bytes <= size - offset;
}
