#include "workers/work_nice.h"

#include <cerrno>
#include <mutex>
#include <new>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace workers {
namespace {

struct Registry {
    std::mutex lock;
    int nice = 0;
    WorkThreadNice* first = nullptr; // the work threads, linked through their own records
};

pid_t ThisThread() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// errno tells a failure from -1, which is a valid nice value.
bool NiceOf(pid_t thread, int& nice)
{
    errno = 0;
    nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return errno == 0;
}

bool SetNice(pid_t thread, int nice) { return setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice) == 0; }

// Never destroyed: work threads of static objects still leave it while the program ends. Kept in
// static storage, not on the heap, so a work thread that makes it first allocates nothing either.
Registry& TheRegistry()
{
    alignas(Registry) static unsigned char storage[sizeof(Registry)];
    static Registry* registry = [] {
        auto* made = new (storage) Registry;
        if (!NiceOf(getpid(), made->nice))
            made->nice = 0;
        return made;
    }();
    return *registry;
}

// Whether a thread started from this one may take nice: the kernel's own answer, asked of this
// thread and undone at once (going back up is always allowed).
bool SuccessorsMayTake(int nice)
{
    const pid_t self = ThisThread();
    int own = 0;
    if (!NiceOf(self, own))
        return false;
    if (nice >= own)
        return true;
    if (!SetNice(self, nice))
        return false;
    SetNice(self, own);
    return true;
}

} // namespace

int WorkNice()
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    return registry.nice;
}

bool ChooseWorkNice(int nice)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    if (!SuccessorsMayTake(nice))
        return false;
    registry.nice = nice;
    for (WorkThreadNice* member = registry.first; member; member = member->m_next) {
        if (member->m_renewing || SetNice(member->m_thread, nice) || errno == ESRCH)
            continue;
        member->m_renewing = true;
        member->m_renew();
    }
    return true;
}

WorkThreadNice::WorkThreadNice(std::function<void()> renew) : m_thread(ThisThread()), m_renew(std::move(renew))
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    // A thread started by a work thread may sit above the chosen value; it still runs, only later.
    SetNice(m_thread, registry.nice);
    m_next = registry.first;
    if (m_next)
        m_next->m_prev = this;
    registry.first = this;
}

WorkThreadNice::~WorkThreadNice()
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    (m_prev ? m_prev->m_next : registry.first) = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
}

} // namespace workers
