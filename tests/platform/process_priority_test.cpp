// Task priority as an ordinary user, while the pool and a serial worker are busy as in a run.
// Its own executable: the child below must be the first to start the pool's threads.
#include "platform/win/error_codes.h"
#include "platform/win/process.h"
#include "tests/support/thread_nice.h"
#include "workers/part_pool.h"
#include "workers/serial_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

// Spins for a while without sleeping, so a thread's nice value matters to it.
void Busy()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
    while (std::chrono::steady_clock::now() < end) {}
}

// Work of the kinds a run gives: frames split over the pool, tasks posted to it, and a serial
// stage; counts what finished, so a step can see the work go on.
class BusyRun {
public:
    BusyRun() : m_feeder([this] { Feed(); }) {}
    ~BusyRun()
    {
        m_stop = true;
        m_feeder.join();
    }
    long Finished() const { return m_parts + m_tasks + m_serial; }

private:
    void Feed()
    {
        workers::SerialWorker serial(2);
        workers::PartPool& pool = workers::PartPool::Instance();
        while (!m_stop) {
            pool.Run(pool.Threads() * 2, [this](int) {
                Busy();
                ++m_parts;
            });
            pool.Post([this] {
                Busy();
                ++m_tasks;
            });
            serial.Post([this] {
                Busy();
                ++m_serial;
            });
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<long> m_parts{0}, m_tasks{0}, m_serial{0};
    std::thread m_feeder;
};

// Waits (the machine may be loaded) until every work thread runs at nice and the run's work went
// on; says what it saw last.
std::string WaitForWorkAt(int nice, const BusyRun& run, int poolWorkers)
{
    const long before = run.Finished();
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        int pool = 0, serial = 0, other = 0;
        seen.clear();
        for (const ThreadNice& thread : ThreadsByProc()) {
            if (!IsWorkThread(thread.name))
                continue;
            seen += thread.name + " " + std::to_string(thread.nice) + "; ";
            if (thread.nice != nice)
                ++other;
            else
                ++(thread.name == "pool worker" ? pool : serial);
        }
        if (other == 0 && pool == poolWorkers && serial == 1 && run.Finished() > before + 50)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seen.empty() ? "no work thread" : seen;
}

struct Step {
    DWORD chosen;
    BOOL accepted;
    DWORD shown; // the class ticked afterwards
    int nice; // the work threads' nice value afterwards
};

// An ordinary user may go down and back up any number of times, as the work threads are renewed
// from the user-interface thread; High needs a right that user lacks, and changes nothing.
const Step kSteps[] = {
    {IDLE_PRIORITY_CLASS, TRUE, IDLE_PRIORITY_CLASS, 19},
    {NORMAL_PRIORITY_CLASS, TRUE, NORMAL_PRIORITY_CLASS, 0},
    {IDLE_PRIORITY_CLASS, TRUE, IDLE_PRIORITY_CLASS, 19},
    {NORMAL_PRIORITY_CLASS, TRUE, NORMAL_PRIORITY_CLASS, 0},
    {HIGH_PRIORITY_CLASS, FALSE, NORMAL_PRIORITY_CLASS, 0},
    {BELOW_NORMAL_PRIORITY_CLASS, TRUE, BELOW_NORMAL_PRIORITY_CLASS, 10},
    {HIGH_PRIORITY_CLASS, FALSE, BELOW_NORMAL_PRIORITY_CLASS, 10},
    {NORMAL_PRIORITY_CLASS, TRUE, NORMAL_PRIORITY_CLASS, 0},
};

// The child's body, as uid 65534 without RLIMIT_NICE; returns how many checks failed.
int StepThroughAsOrdinaryUser()
{
    int failed = 0;
    const auto check = [&failed](bool ok, size_t step, const std::string& what) {
        if (!ok) {
            ++failed;
            std::fprintf(stderr, "step %zu: %s\n", step, what.c_str());
        }
    };
    const BusyRun run;
    const int poolWorkers = workers::PartPool::Instance().Threads() - 1;
    check(WaitForWorkAt(0, run, poolWorkers).empty(), 0, "the run did not start at nice 0");
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& step = kSteps[i];
        SetLastError(0);
        const BOOL accepted = SetPriorityClass(GetCurrentProcess(), step.chosen);
        check(accepted == step.accepted, i, "accepted " + std::to_string(accepted));
        if (accepted != step.accepted)
            continue;
        if (!accepted)
            check(GetLastError() == static_cast<DWORD>(ERROR_ACCESS_DENIED), i, "not refused as access denied");
        check(GetPriorityClass(GetCurrentProcess()) == step.shown, i, "another class shown");
        const std::string seen = WaitForWorkAt(step.nice, run, poolWorkers);
        check(seen.empty(), i, "work threads: " + seen);
        errno = 0;
        check(getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())) == 0, i, "the main thread's value changed");
    }
    return failed;
}

} // namespace

TEST(ProcessPriority, AnOrdinaryUserGoesDownAndBackUpDuringARun)
{
    errno = 0;
    const bool root = geteuid() == 0;
    if (!root && getpriority(PRIO_PROCESS, 0) != 0)
        GTEST_SKIP() << "started with a nice value other than 0";
    std::fflush(nullptr); // the child's exit flushes what is buffered
    const pid_t child = fork();
    if (child == 0) {
        const rlimit none{0, 0};
        // The child starts at 0 and has neither CAP_SYS_NICE nor RLIMIT_NICE.
        if (setpriority(PRIO_PROCESS, 0, 0) != 0 || setrlimit(RLIMIT_NICE, &none) != 0)
            _exit(100);
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(101);
        // exit, not _exit: the pool joins its threads, the retired ones too.
        std::exit(std::min(StepThroughAsOrdinaryUser(), 99));
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (see the child's lines above)";
}

// Where the system allows a lower value (here, as root), High applies to the work threads.
TEST(ProcessPriority, HighAppliesWhereTheSystemAllowsIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs CAP_SYS_NICE";
    const pid_t child = fork();
    if (child == 0) {
        workers::SerialWorker serial(1);
        serial.Post([] {});
        serial.Wait();
        int failed = SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS) != TRUE;
        failed += GetPriorityClass(GetCurrentProcess()) != HIGH_PRIORITY_CLASS;
        for (const ThreadNice& thread : ThreadsByProc())
            failed += IsWorkThread(thread.name) && thread.nice != -10;
        failed += SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS) != TRUE;
        for (const ThreadNice& thread : ThreadsByProc())
            failed += IsWorkThread(thread.name) && thread.nice != 0;
        _exit(failed);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
