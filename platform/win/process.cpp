#include "platform/win/process.h"

#include "platform/win/error_codes.h"
#include "workers/work_nice.h"

#include <atomic>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

bool NiceOfClass(DWORD priorityClass, int& nice)
{
    switch (priorityClass) {
    case IDLE_PRIORITY_CLASS: nice = 19; return true;
    case BELOW_NORMAL_PRIORITY_CLASS: nice = 10; return true;
    case NORMAL_PRIORITY_CLASS: nice = 0; return true;
    case ABOVE_NORMAL_PRIORITY_CLASS: nice = -5; return true;
    case HIGH_PRIORITY_CLASS: nice = -10; return true;
    default: return false; // real-time scheduling is not offered
    }
}

DWORD ClassOfNice(int nice)
{
    if (nice >= 19)
        return IDLE_PRIORITY_CLASS;
    if (nice > 0)
        return BELOW_NORMAL_PRIORITY_CLASS;
    if (nice == 0)
        return NORMAL_PRIORITY_CLASS;
    return nice >= -5 ? ABOVE_NORMAL_PRIORITY_CLASS : HIGH_PRIORITY_CLASS;
}

// errno survives getpriority only when cleared first: -1 is a valid nice value.
bool NiceOf(pid_t thread, int& nice)
{
    errno = 0;
    nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return errno == 0;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

DWORD ErrorOf(int error) { return (error == EACCES || error == EPERM) ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER; }

// The main thread's nice value when last seen; a change from outside the program (renice of the
// process) is taken as the process's new class.
int MainThreadNiceSeen()
{
    static std::atomic<int> seen{workers::WorkNice()};
    int now = 0;
    if (NiceOf(getpid(), now) && seen.exchange(now) != now)
        workers::ChooseWorkNice(now);
    return now;
}

} // namespace

HANDLE GetCurrentProcess() { return kCurrentProcess; }

HANDLE GetCurrentThread() { return kCurrentThread; }

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass)
{
    int nice = 0;
    if (process != kCurrentProcess || !NiceOfClass(priorityClass, nice))
        return Fail(ERROR_INVALID_PARAMETER);
    MainThreadNiceSeen();
    // The user-interface thread keeps its own value: a value it gave up could not be had back.
    if (!workers::ChooseWorkNice(nice))
        return Fail(ErrorOf(errno));
    return TRUE;
}

DWORD GetPriorityClass(HANDLE process)
{
    if (process != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    MainThreadNiceSeen();
    return ClassOfNice(workers::WorkNice());
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    if (thread != kCurrentThread || priority < THREAD_PRIORITY_IDLE || priority > THREAD_PRIORITY_TIME_CRITICAL)
        return Fail(ERROR_INVALID_PARAMETER);
    int base = 0;
    if (!NiceOf(getpid(), base))
        return Fail(ERROR_INVALID_HANDLE);
    int nice = priority == THREAD_PRIORITY_IDLE ? 19 : base - 2 * priority;
    nice = nice < -20 ? -20 : (nice > 19 ? 19 : nice);
    const auto self = static_cast<id_t>(syscall(SYS_gettid));
    if (setpriority(PRIO_PROCESS, self, nice) != 0)
        return Fail(ErrorOf(errno));
    return TRUE;
}
