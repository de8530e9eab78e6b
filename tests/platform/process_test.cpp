#include "platform/afx/win_thread.h"
#include "platform/win/clock.h"
#include "platform/win/error_codes.h"
#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

int NiceOfThread(pid_t thread)
{
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

} // namespace

TEST(ProcessPriority, UnknownClassesAndHandlesAreRefused)
{
    EXPECT_FALSE(SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS));
    EXPECT_FALSE(SetPriorityClass(GetCurrentThread(), NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(GetPriorityClass(nullptr), 0u);
}

TEST(WorkerThread, RunsItsProcedureBelowNormalPriority)
{
    struct Report {
        std::atomic<int> nice{100};
        std::atomic<bool> ran{false};
        void* parameter = nullptr;
    };
    static Report report;
    const int base = NiceOfThread(getpid());
    CWinThread* thread = AfxBeginThread(
        [](LPVOID parameter) -> UINT {
            report.parameter = parameter;
            report.nice = NiceOfThread(static_cast<pid_t>(syscall(SYS_gettid)));
            report.ran = true;
            return 0;
        },
        &report, THREAD_PRIORITY_BELOW_NORMAL);
    ASSERT_NE(thread, nullptr);
    while (!report.ran)
        Sleep(1);
    EXPECT_EQ(report.parameter, &report);
    EXPECT_EQ(report.nice, std::min(base + 2, 19));
    EXPECT_EQ(AfxBeginThread(nullptr, nullptr), nullptr);
}

TEST(Clock, IsMonotonicAndSleepWaitsAtLeastItsTime)
{
    const DWORD before = timeGetTime();
    Sleep(20);
    const DWORD elapsed = timeGetTime() - before;
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 0x80000000u);
}
