// The strips or tiles of a TIFF picture, each read whole through the library's decoder into one
// buffer per sample plane. The buffers start zeroed and are kept from piece to piece, so a piece
// that does not decode leaves what the buffer held before, as the library's own RGBA reader
// leaves it. Memory: one strip or tile per plane read, nothing of the picture's size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <tiffio.h>

// Whether the library can load the data of strip or tile `piece` from the file at all: the check
// its RGBA reader makes on the first piece, whose failure refuses the picture.
bool TiffPieceIsInFile(TIFF* tiff, uint32_t piece);

class TiffPieces {
public:
    // planes: the sample planes that will be read (1 for contiguous samples); rowsAtOnce: the
    // rows handed out together (a block of subsampled YCbCr rows, else 1). False when the
    // file's pieces have no usable size or their buffers cannot be had.
    bool Open(TIFF* tiff, uint16_t planes, uint32_t rowsAtOnce);

    bool Tiled() const { return m_tiled; }
    uint32_t PieceWidth() const { return m_pieceWidth; }
    uint32_t PieceHeight() const { return m_pieceHeight; }

    // Decodes the whole piece of `sample` whose top-left pixel is (left, top) into buffer
    // `plane`. False when it did not decode; the buffer then holds what the decoder left.
    bool Read(uint16_t plane, uint16_t sample, uint32_t left, uint32_t top);

    // The decoded samples of the piece's rows from `row` (a multiple of rowsAtOnce) on.
    unsigned char* Rows(uint16_t plane, uint32_t row) const
    {
        return m_buffers[plane].get() + static_cast<size_t>(m_chunkBytes) * (row / m_rowsAtOnce);
    }

private:
    struct Freer {
        void operator()(unsigned char* block) const { _TIFFfree(block); }
    };

    TIFF* m_tiff = nullptr;
    bool m_tiled = false;
    uint32_t m_pieceWidth = 0;
    uint32_t m_pieceHeight = 0;
    uint32_t m_rowsAtOnce = 1;
    tmsize_t m_chunkBytes = 0;
    tmsize_t m_pieceBytes = 0;
    std::vector<std::unique_ptr<unsigned char, Freer>> m_buffers;
};
