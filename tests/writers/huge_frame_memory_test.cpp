// Frames far larger than the work-ahead budget, compressed with Motion JPEG on every core: the
// memory they take stays within the caller's frame and that budget. Run in a forked child that
// has never started the worker pool in the parent, and alone (its suite holds a resource lock),
// as each frame is 768 MiB.
#include "writers/enc_avi2.h"

#include "platform/vfw/vfw_types.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/path_text.h"
#include "tests/support/test_support.h"
#include "workers/ahead_budget.h"
#include "workers/part_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSide = 16384; // 16384 x 16384 x 3 bytes: 768 MiB
constexpr uint64_t kFrameBytes = uint64_t{kSide} * kSide * 3;
constexpr int kFrames = 4;
constexpr int kOneCore = 77; // the child's exit code when the pool has no worker
// The program's own code, libraries and buffers besides the frames.
constexpr uint64_t kSlack = uint64_t{96} << 20;

uint64_t StatusBytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(name) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::strtoull(line.c_str() + prefix.size(), nullptr, 10) * 1024;
    return 0;
}

// In the child: writes the frames and says how much the resident peak grew over the start.
int WriteHugeFrames(const std::string& path, int report)
{
    if (workers::PartPool::Instance().Threads() < 2)
        return kOneCore;
    const uint64_t start = StatusBytes("VmRSS");
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = kSide;
    header.biHeight = kSide;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(kFrameBytes);
    auto* frame = static_cast<uint8_t*>(std::malloc(kFrameBytes));
    if (!frame)
        return 2;
    CEncAVI2 writer;
    writer.GetSetting()->SetHandler(mmioFOURCC('M', 'J', 'P', 'G'));
    if (writer.Create(PathOf(path), &header, 299700) != 0)
        return 3;
    for (int i = 0; i < kFrames; ++i) {
        std::memset(frame, 0x40 + i * 0x20, kFrameBytes);
        if (writer.WriteFrame(frame) != 0)
            return 4;
    }
    writer.Close();
    std::free(frame);
    const uint64_t grown = StatusBytes("VmHWM") - start;
    return write(report, &grown, sizeof grown) == static_cast<ssize_t>(sizeof grown) ? 0 : 5;
}

} // namespace

TEST(HugeFrames, TakeNoMoreThanTheFrameAndTheWorkAheadBudget)
{
    if (!kResidentPeakIsTheProgramsOwn || !kAddressSpaceLimitWorks)
        GTEST_SKIP() << "a sanitizer's shadow memory hides the program's own peak";
    TempFolder folder;
    const std::string path = folder / "huge.avi";
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        _exit(WriteHugeFrames(path, report[1]));
    }
    close(report[1]);
    uint64_t grown = 0;
    const bool said = read(report[0], &grown, sizeof grown) == static_cast<ssize_t>(sizeof grown);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kOneCore)
        GTEST_SKIP() << "one CPU: nothing is compressed ahead";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(said);
    EXPECT_LE(grown, kFrameBytes + workers::AheadBudget::kBytes + kSlack)
        << "peak " << (grown >> 20) << " MiB for frames of " << (kFrameBytes >> 20) << " MiB";
}
