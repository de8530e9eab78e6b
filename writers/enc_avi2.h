// The AVI writer the application drives: per file, frames go the sequential path when the
// compressor starts a sequence, else (24-bit frames) through the compressing stream.
#pragma once

#include "writers/enc_avi_audio.h"

// How a file's frames are written, chosen from what opening it with its compressor gave.
enum class FrameWriting {
    Sequence, // the compressor's sequence, frame after frame (or ahead, beside the caller)
    Uncompressed, // 24-bit frames no compressor started a sequence for: stored as they are, through the stream
    None, // the file did not open: the error stands
};
FrameWriting ChooseFrameWriting(int openResult, WORD bitCount);

class CEncAVI2 : public CEncAVIAudioComp {
public:
    int WriteFrame(const void* bits) override;
    int Open(CString path) override;
    BOOL IsSequential() const { return m_sequential; }

protected:
    BOOL m_sequential = FALSE;
};
