// The WMV writer: frames and PCM audio into a Windows Media file, from a system profile or a
// profile file, in one or two passes.
#pragma once

#include "platform/win/types.h"
#include "platform/wmf/wm_interfaces.h"

#include <deque>

// The number of system profiles of a format version; 0 when any step fails.
DWORD CountSystemProfiles(WMT_VERSION version);

class CEncWMV {
public:
    CEncWMV();
    virtual ~CEncWMV();
    CEncWMV(const CEncWMV&) = delete;
    CEncWMV& operator=(const CEncWMV&) = delete;

    [[nodiscard]] virtual int LoadProfile(LPCWSTR path);
    [[nodiscard]] virtual int CreateProfile(int kind, int indexV4, int indexV7, int indexV8);
    // A profile whose audio is encoded only in two passes is refused with the audio's 814 while
    // the two-pass flag is clear, before anything is made.
    virtual int Open(LPCWSTR path, const BITMAPINFOHEADER* header, int rate, int audioRate, int channels, int bits);
    virtual int WriteVideo(const void* bits);
    // S_FALSE when it ended within the analysis pass: nothing was encoded and no file is left.
    virtual HRESULT Close();
    virtual int EndPass();
    virtual int BeginPass();
    virtual BOOL IsTwoPass();
    virtual void SetTwoPass(BOOL twoPass);
    virtual void SetVideoFormat(const BITMAPINFOHEADER* header, int rate);
    virtual HRESULT ReleaseAll();
    virtual HRESULT CreateWriter(LPCWSTR path);
    virtual HRESULT SetupVideoInput();
    virtual HRESULT SetupAudioInput(int audioRate, int channels, int bits);

    BOOL HasVideoInput() const;
    HRESULT BeginWriting();

    // From here on, the samples of each frame written outside an analysis pass, and of the audio
    // given after it, are held back instead of written: another output may yet fail at that frame.
    // EndPass writes what is held and ends the holding; Close drops it.
    virtual void HoldFrames();
    // Writes the held samples of the pass's first frames, and of the audio given after them, in
    // the order they came: 0, or the number of the first that failed.
    virtual int ReleaseFrames(int frames);
    // Drops the samples still held as if they had never been given: the frame counter and the
    // audio's time go back to the frames released.
    virtual void DropHeldFrames();

protected:
    struct HeldSample {
        DWORD input = 0;
        QWORD time = 0;
        ComPtr<INSSBuffer> sample;
        // Written once this many frames of the pass are released.
        int frames = 0;
        // 0 for a frame.
        int audioBytes = 0;
    };

    // Writes the sample, or holds it while frames are held; HRESULT of the writer.
    HRESULT Send(HeldSample held);
    // Ends the holding and writes what is held: 0, or the number of the first that failed.
    int EndHolding();
    // The audio's time goes back by bytes that were held and dropped.
    virtual void ForgetAudio(int64_t bytes);

    // The profile held has an audio stream that is encoded only in two passes.
    bool NeedsTwoPasses() const;

    // The video's timing and size, kept as the stream header of an AVI stream would keep them.
    struct StreamHeader {
        DWORD dwScale;
        DWORD dwRate;
        DWORD dwStart;
        RECT rcFrame;
    };

    int m_frameCount = 0;
    ComPtr<IWMProfile> m_profile;
    ComPtr<IWMWriter> m_writer;
    ComPtr<IWMInputMediaProps> m_videoInput;
    DWORD m_videoInputNumber = 0;
    StreamHeader m_streamHeader{};
    BITMAPINFOHEADER m_frameHeader{};
    ComPtr<IWMWriterPreprocess> m_preprocessor;
    BOOL m_twoPass = FALSE;
    ComPtr<IWMInputMediaProps> m_audioInput;
    DWORD m_audioInputNumber = 0;
    BOOL m_opened = FALSE;
    BOOL m_holding = FALSE;
    std::deque<HeldSample> m_held;
};

class CEncWMVWMA : public CEncWMV {
public:
    CEncWMVWMA();
    ~CEncWMVWMA() override;

    int EndPass() override;
    int BeginPass() override;
    HRESULT SetupAudioInput(int audioRate, int channels, int bits) override;
    virtual int WriteAudio(const void* data, int bytes);

    BOOL HasAudioInput() const;
    int GetPadBytes() const;
    void PadAudio();

protected:
    void ForgetAudio(int64_t bytes) override;

private:
    int64_t m_audioBytes = 0;
    WAVEFORMATEX m_audioFormat{};
};
