#include "workers/work_nice.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace workers {
namespace {

struct Member {
    std::function<void()> renew;
    bool renewing = false; // its successor is started; it only has to end
};

struct Registry {
    std::mutex lock;
    int nice = 0;
    std::map<pid_t, Member> members;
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

// Never destroyed: work threads of static objects still leave it while the program ends.
Registry& TheRegistry()
{
    static Registry* registry = [] {
        auto* made = new Registry;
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
    for (auto& [thread, member] : registry.members) {
        if (member.renewing || SetNice(thread, nice) || errno == ESRCH)
            continue;
        member.renewing = true;
        member.renew();
    }
    return true;
}

WorkThreadNice::WorkThreadNice(std::function<void()> renew) : m_thread(ThisThread())
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    // A thread started by a work thread may sit above the chosen value; it still runs, only later.
    SetNice(m_thread, registry.nice);
    registry.members[m_thread] = Member{std::move(renew)};
}

WorkThreadNice::~WorkThreadNice()
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    registry.members.erase(m_thread);
}

} // namespace workers
