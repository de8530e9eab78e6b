#include "writers/enc_avi2.h"

FrameWriting ChooseFrameWriting(int openResult, WORD bitCount)
{
    if (openResult == 0)
        return FrameWriting::Sequence;
    if (openResult == kErrorAviSequenceStart && bitCount == 24)
        return FrameWriting::Uncompressed;
    return FrameWriting::None;
}

int CEncAVI2::Open(CString path)
{
    m_sequential = TRUE;
    const int result = CEncAVI_Comp::Open(path);
    if (ChooseFrameWriting(result, m_frameHeader.biBitCount) == FrameWriting::Uncompressed) {
        m_sequential = FALSE;
        return 0;
    }
    return result;
}

int CEncAVI2::WriteFrame(const void* bits)
{
    return m_sequential ? CEncAVI_Comp::WriteFrame(bits) : CEncAVI::WriteFrame(bits);
}
