#include "platform/vfw/avi_muxer.h"

#include "platform/vfw/avi_file_sink.h"
#include "platform/vfw/avifile.h"
#include "platform/vfw/compressor_catalogue.h"
#include "platform/win/text.h"
#include "tests/support/decoded_video.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using vfw::AviMuxer;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

AVISTREAMINFOW VideoInfo()
{
    AVISTREAMINFOW info{};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = kFourCCUncompressed;
    info.dwScale = 10000;
    info.dwRate = 299700;
    info.rcFrame = RECT{0, 0, kWidth, kHeight};
    return info;
}

void ExpectFramesDecode(const std::string& path, int frames)
{
    const DecodedVideo video = DecodeVideo(path);
    ASSERT_TRUE(video.opened);
    EXPECT_EQ(video.videoStreamCount, 1);
    ASSERT_EQ(video.frames.size(), static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        EXPECT_TRUE(video.frames[i] == TopDownRows(MakeDibFrame(kWidth, kHeight, i), kWidth, kHeight)) << "frame " << i;
}

TEST(AviMuxer, PastThePartLimitTheFileContinuesAsOpenDmlAndEveryFrameReadsBack)
{
    TempFolder folder;
    const std::string path = folder / "long.avi";
    // Small parts stand in for the 1 GiB limit, so the test stays quick.
    AviMuxer muxer(200 * 1024);
    ASSERT_TRUE(muxer.Create(path));
    const BITMAPINFOHEADER format = MakeDibHeader(kWidth, kHeight);
    ASSERT_EQ(muxer.AddStream(VideoInfo()), 0);
    ASSERT_TRUE(muxer.SetFormat(0, &format, sizeof format));
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(muxer.WriteChunk(0, MakeDibFrame(kWidth, kHeight, i).data(), format.biSizeImage, true, 1));
    EXPECT_FALSE(muxer.SetFormat(0, &format, sizeof format));
    ASSERT_TRUE(muxer.Finish());
    EXPECT_GE(muxer.PartCount(), 4);

    const std::string text = ReadFileText(path);
    EXPECT_NE(text.find("AVIX"), std::string::npos);
    EXPECT_NE(text.find("indx"), std::string::npos);
    EXPECT_NE(text.find("ix00"), std::string::npos);
    EXPECT_NE(text.find("dmlh"), std::string::npos);
    EXPECT_NE(text.find("idx1"), std::string::npos);
    ExpectFramesDecode(path, kFrames);
    RawStreamHeader strh;
    ASSERT_TRUE(ReadFirstStreamHeader(path, strh));
    EXPECT_EQ(strh.length, static_cast<uint32_t>(kFrames));
}

TEST(AviMuxer, ASmallFileStaysAPlainAviWithoutOpenDmlParts)
{
    TempFolder folder;
    const std::string path = folder / "short.avi";
    AviMuxer muxer;
    ASSERT_TRUE(muxer.Create(path));
    const BITMAPINFOHEADER format = MakeDibHeader(kWidth, kHeight);
    ASSERT_EQ(muxer.AddStream(VideoInfo()), 0);
    ASSERT_TRUE(muxer.SetFormat(0, &format, sizeof format));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(muxer.WriteChunk(0, MakeDibFrame(kWidth, kHeight, i).data(), format.biSizeImage, true, 1));
    ASSERT_TRUE(muxer.Finish());
    EXPECT_EQ(muxer.PartCount(), 1);
    const std::string text = ReadFileText(path);
    EXPECT_EQ(text.find("AVIX"), std::string::npos);
    EXPECT_EQ(text.find("indx"), std::string::npos);
    ExpectFramesDecode(path, 3);
}

TEST(AviMuxer, AFileWithNoFramesIsStillAValidAvi)
{
    TempFolder folder;
    const std::string path = folder / "empty.avi";
    AviMuxer muxer;
    ASSERT_TRUE(muxer.Create(path));
    const BITMAPINFOHEADER format = MakeDibHeader(kWidth, kHeight);
    ASSERT_EQ(muxer.AddStream(VideoInfo()), 0);
    ASSERT_TRUE(muxer.SetFormat(0, &format, sizeof format));
    ASSERT_TRUE(muxer.Finish());
    const DecodedVideo video = DecodeVideo(path);
    EXPECT_TRUE(video.opened);
    EXPECT_EQ(video.videoStreamCount, 1);
    EXPECT_TRUE(video.frames.empty());
}

// Every kind of file the muxer writes, held to the bytes it wrote when the table was made: a
// change to how headers, chunks, indexes or parts are laid out, or to what a failed write leaves,
// shows here even where a reader would still accept the file.
struct LayoutCase {
    const char* name;
    bool compressed; // a 'dc' stream of odd-sized, partly empty, key and non-key chunks
    bool audio; // 8-bit mono chunks of an odd size after each frame
    int frames;
    uint64_t partLimit;
    rlim_t fileLimit; // 0: none
    const char* writes; // each chunk's result, '1' written, '0' failed
    bool finished;
    int parts;
    uint64_t fileBytes;
    uint64_t fileHash;
};

std::vector<uint8_t> CompressedChunk(int index)
{
    if (index % 7 == 3)
        return {};
    std::vector<uint8_t> bytes(301 + 37 * static_cast<size_t>(index));
    for (size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = static_cast<uint8_t>(index * 7 + j);
    return bytes;
}

std::vector<uint8_t> AudioChunk(int index)
{
    std::vector<uint8_t> bytes(367);
    for (size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = static_cast<uint8_t>(128 + ((index * 367 + j) % 64));
    return bytes;
}

uint64_t Fnv1a(const std::string& bytes)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes)
        hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    return hash;
}

struct LayoutResult {
    std::string writes;
    bool finished = false;
    int parts = 0;
};

LayoutResult WriteLayoutCase(const LayoutCase& c, const std::string& path)
{
    LayoutResult result;
    AviMuxer muxer(c.partLimit);
    if (!muxer.Create(path))
        return result;
    AVISTREAMINFOW video = VideoInfo();
    BITMAPINFOHEADER format = MakeDibHeader(kWidth, kHeight);
    if (c.compressed) {
        video.fccHandler = mmioFOURCC('T', 'E', 'S', 'T');
        format.biCompression = mmioFOURCC('T', 'E', 'S', 'T');
    }
    EXPECT_EQ(muxer.AddStream(video), 0);
    EXPECT_TRUE(muxer.SetFormat(0, &format, sizeof format));
    if (c.audio) {
        AVISTREAMINFOW info{};
        info.fccType = streamtypeAUDIO;
        info.dwScale = 1;
        info.dwRate = 11025;
        info.dwSampleSize = 1;
        WAVEFORMATEX wave{};
        wave.wFormatTag = WAVE_FORMAT_PCM;
        wave.nChannels = 1;
        wave.nSamplesPerSec = 11025;
        wave.nAvgBytesPerSec = 11025;
        wave.nBlockAlign = 1;
        wave.wBitsPerSample = 8;
        EXPECT_EQ(muxer.AddStream(info), 1);
        EXPECT_TRUE(muxer.SetFormat(1, &wave, sizeof wave));
    }
    for (int i = 0; i < c.frames; ++i) {
        const std::vector<uint8_t> frame = c.compressed ? CompressedChunk(i) : MakeDibFrame(kWidth, kHeight, i);
        const bool key = !c.compressed || i % 5 == 0;
        result.writes += muxer.WriteChunk(0, frame.data(), frame.size(), key, 1) ? '1' : '0';
        if (c.audio) {
            const std::vector<uint8_t> sound = AudioChunk(i);
            result.writes += muxer.WriteChunk(1, sound.data(), sound.size(), true, 367) ? '1' : '0';
        }
    }
    result.finished = muxer.Finish();
    result.parts = muxer.PartCount();
    return result;
}

TEST(AviMuxer, EveryKindOfFileIsLaidOutByteForByteAsBefore)
{
    constexpr uint64_t kOneGiB = AviMuxer::kDefaultPartLimit;
    const std::string kEveryWrite(60, '1');
    const LayoutCase cases[] = {
        {"no frames", false, false, 0, kOneGiB, 0, "", true, 1, 4628, 0xfd9d4731d99c6fa8ull},
        {"uncompressed", false, false, 10, kOneGiB, 0, "1111111111", true, 1, 97028, 0x5598e98c0cfd50daull},
        {"compressed, key and non-key, odd and empty chunks", true, false, 20, kOneGiB, 0, "11111111111111111111", true,
         1, 16154, 0xd79136b4dcf6fbe1ull},
        {"audio interleaved", true, true, 15, kOneGiB, 0, "111111111111111111111111111111", true, 1, 22422,
         0x967835d18b7aa628ull},
        {"OpenDML parts, uncompressed with audio", false, true, 30, 40 * 1024, 0, kEveryWrite.c_str(), true, 8, 298114,
         0xce7f70ed444f99b2ull},
        {"OpenDML parts, compressed", true, false, 60, 4 * 1024, 0, kEveryWrite.c_str(), true, 26, 77580,
         0xc2052c83b6bc2296ull},
        // Audio chunks small enough still fit after a frame has failed.
        {"disk full after some frames", false, true, 12, kOneGiB, 60000, "111111111101010101010101", true, 1, 59762,
         0x0fda550d12047e13ull},
        {"disk full just past the header", false, false, 3, kOneGiB, 6000, "000", true, 1, 4628, 0xfd9d4731d99c6fa8ull},
        {"disk full in the second OpenDML part", false, false, 12, 40 * 1024, 70000, "111111100000", true, 3, 69412,
         0x6b1053a2b7f100a9ull},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "layout.avi";
        LayoutResult result;
        if (c.fileLimit) {
            const FileSizeLimit limit(c.fileLimit);
            result = WriteLayoutCase(c, path);
        } else {
            result = WriteLayoutCase(c, path);
        }
        const std::string bytes = ReadFileText(path);
        EXPECT_EQ(result.writes, c.writes);
        EXPECT_EQ(result.finished, c.finished);
        EXPECT_EQ(result.parts, c.parts);
        EXPECT_EQ(bytes.size(), c.fileBytes);
        EXPECT_EQ(Fnv1a(bytes), c.fileHash) << std::hex << Fnv1a(bytes);
        // Whatever happened, what is in the file reads back.
        EXPECT_TRUE(DecodeVideo(path, false).opened);
    }
}

TEST(AviFileSink, HeldBytesGoWithTheNextAppendAndOutliveOneThatFails)
{
    TempFolder folder;
    const std::string path = folder / "sink.avi";
    vfw::AviFileSink sink;
    ASSERT_TRUE(sink.Create(path));
    sink.Hold("RIFF0000", 8);
    EXPECT_EQ(sink.End(), 8u);
    EXPECT_EQ(ReadFileText(path), "");
    {
        const FileSizeLimit limit(12);
        EXPECT_FALSE(sink.Append({{"head", 4}, {"data that does not fit", 22}}));
        EXPECT_EQ(ReadFileText(path), "") << "the partial write is cut off";
        EXPECT_EQ(sink.End(), 8u) << "the held bytes stay";
    }
    // A patch reaches bytes still held as well as bytes on the disk.
    ASSERT_TRUE(sink.WriteAt(4, "12", 2));
    ASSERT_TRUE(sink.Append({{"ab", 2}, {"cd", 2}}));
    EXPECT_EQ(ReadFileText(path), "RIFF1200abcd");
    sink.Hold("tail", 4);
    ASSERT_TRUE(sink.WriteAt(6, "34ABCDta", 8));
    EXPECT_FALSE(sink.WriteAt(14, "xyz", 3)) << "past the end";
    ASSERT_TRUE(sink.Close());
    EXPECT_EQ(ReadFileText(path), "RIFF1234ABCDtail");
}

// A stream made by AVIMakeCompressedStream compresses every frame written to it itself, key
// frames as the options ask; what it wrote decodes back to the frames given.
TEST(AviFile, ACompressedStreamCompressesEachFrameWithItsOwnCompressor)
{
    struct Case {
        FOURCC fourcc;
        DWORD keyFrameEvery; // 0: no key frame option
        double minPsnr; // 1000: lossless
    };
    const Case cases[] = {
        {mmioFOURCC('H', 'F', 'Y', 'U'), 0, 1000},
        {mmioFOURCC('M', 'J', 'P', 'G'), 0, 25},
        {mmioFOURCC('F', 'M', 'P', '4'), 4, 25},
        // Its key frames are known from the index only.
        {mmioFOURCC('F', 'F', 'V', '1'), 4, 1000},
    };
    constexpr int kFrames = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(reinterpret_cast<const char*>(&c.fourcc), 4));
        if (!vfw::FindInstalledCompressor(c.fourcc))
            continue;
        TempFolder folder;
        const std::string path = folder / "compressed.avi";
        PAVIFILE file = nullptr;
        ASSERT_EQ(AVIFileOpenW(&file, Utf8ToUtf16(path).c_str(), OF_WRITE | OF_CREATE, nullptr), AVIERR_OK);
        AVISTREAMINFOW info = VideoInfo();
        info.fccHandler = c.fourcc;
        PAVISTREAM stream = nullptr;
        ASSERT_EQ(AVIFileCreateStreamW(file, &stream, &info), AVIERR_OK);
        AVICOMPRESSOPTIONS options{};
        options.fccType = streamtypeVIDEO;
        options.fccHandler = c.fourcc;
        options.dwQuality = 9000;
        options.dwKeyFrameEvery = c.keyFrameEvery;
        options.dwFlags = c.keyFrameEvery ? AVICOMPRESSF_KEYFRAMES : 0;
        PAVISTREAM compressed = nullptr;
        ASSERT_EQ(AVIMakeCompressedStream(&compressed, stream, &options, nullptr), AVIERR_OK);
        const BITMAPINFOHEADER format = MakeDibHeader(kWidth, kHeight);
        ASSERT_EQ(AVIStreamSetFormat(compressed, 0, &format, sizeof format), AVIERR_OK);
        BITMAPINFOHEADER stored{};
        LONG storedBytes = sizeof stored;
        ASSERT_EQ(AVIStreamReadFormat(compressed, 0, &stored, &storedBytes), AVIERR_OK);
        EXPECT_EQ(stored.biCompression, c.fourcc) << "the file holds the compressor's format";
        for (int i = 0; i < kFrames; ++i) {
            LONG samples = 0;
            LONG bytes = 0;
            ASSERT_EQ(AVIStreamWrite(compressed, i, 1, MakeDibFrame(kWidth, kHeight, i).data(),
                                     static_cast<LONG>(format.biSizeImage), 0, &samples, &bytes),
                      AVIERR_OK);
            EXPECT_EQ(samples, 1);
            EXPECT_GT(bytes, 0);
            EXPECT_LT(bytes, static_cast<LONG>(format.biSizeImage)) << "frame " << i;
        }
        AVIStreamRelease(compressed);
        AVIStreamRelease(stream);
        EXPECT_EQ(AVIFileFinish(file), AVIERR_OK);
        AVIFileRelease(file);

        const DecodedVideo video = DecodeVideo(path);
        ASSERT_TRUE(video.opened);
        EXPECT_EQ(video.codecTag, c.fourcc);
        ASSERT_EQ(video.frames.size(), static_cast<size_t>(kFrames));
        for (int i = 0; i < kFrames; ++i) {
            EXPECT_GE(Psnr(video.frames[i], TopDownRows(MakeDibFrame(kWidth, kHeight, i), kWidth, kHeight)), c.minPsnr)
                << "frame " << i;
            EXPECT_EQ(video.keyFrames[i], c.keyFrameEvery == 0 || i % c.keyFrameEvery == 0) << "frame " << i;
        }
    }
}

struct ChildReport {
    int framesWritten;
    HRESULT failure;
    int failuresAfterwards;
};

// Writes frames through the file interface until the file size limit stops it, then closes.
ChildReport WriteUntilFull(const std::string& path)
{
    ChildReport report{0, AVIERR_OK, 0};
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    if (AVIFileOpenW(&file, Utf8ToUtf16(path).c_str(), OF_WRITE | OF_CREATE, nullptr) != AVIERR_OK)
        return report;
    const AVISTREAMINFOW info = VideoInfo();
    AVIFileCreateStreamW(file, &stream, &info);
    const BITMAPINFOHEADER format = MakeDibHeader(kWidth, kHeight);
    AVIStreamSetFormat(stream, 0, &format, sizeof format);
    for (int i = 0; i < 1000; ++i) {
        const HRESULT rc = AVIStreamWrite(stream, i, 1, MakeDibFrame(kWidth, kHeight, i).data(),
                                          static_cast<LONG>(format.biSizeImage), AVIIF_KEYFRAME, nullptr, nullptr);
        if (rc != AVIERR_OK) {
            report.failure = rc;
            break;
        }
        ++report.framesWritten;
    }
    for (int i = 0; i < 2; ++i)
        if (AVIStreamWrite(stream, report.framesWritten, 1, MakeDibFrame(kWidth, kHeight, 0).data(),
                           static_cast<LONG>(format.biSizeImage), AVIIF_KEYFRAME, nullptr, nullptr) != AVIERR_OK)
            ++report.failuresAfterwards;
    AVIStreamRelease(stream);
    AVIFileRelease(file);
    return report;
}

TEST(AviFile, AFullDiskFailsTheWriteAndLeavesTheFramesBeforeItReadable)
{
    TempFolder folder;
    const std::string path = folder / "full.avi";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The size limit makes the disk look full at about 25 frames.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{250000, 250000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const ChildReport report = WriteUntilFull(path);
        const ssize_t n = write(pipeEnds[1], &report, sizeof report);
        _exit(n == sizeof report ? 0 : 1);
    }
    close(pipeEnds[1]);
    ChildReport report{};
    ASSERT_EQ(read(pipeEnds[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    EXPECT_EQ(report.failure, AVIERR_FILEWRITE);
    EXPECT_EQ(report.failuresAfterwards, 2);
    EXPECT_GT(report.framesWritten, 10);
    ExpectFramesDecode(path, report.framesWritten);
}

} // namespace
