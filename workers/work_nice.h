// The nice value of the threads that do the work: the pool's workers and the serial workers.
// Linux lets an unprivileged thread raise its nice value but never lower it again, so a work thread
// that cannot go back down is renewed: its owner starts a successor from the thread that made the
// choice, which kept its own nice value, and the old thread ends after what it is running.
#pragma once

#include <functional>
#include <sys/types.h>

namespace workers {

// The nice value work threads take; at first the process's main thread's.
int WorkNice();

// Gives every work thread, now and to come, this nice value. Call it on a thread whose own nice
// value never changes (the user-interface thread): successors are started from it and inherit
// its value. When the system would not let this thread's successors reach nice (a lower value
// without CAP_SYS_NICE or a high enough RLIMIT_NICE), nothing changes and it returns false with
// errno set to EACCES or EPERM.
bool ChooseWorkNice(int nice);

// Held by a work thread for its whole life: it takes the chosen nice value at once and follows
// every later choice. When a choice is one this thread cannot take, renew is called on the
// choosing thread (while no other choice runs): it must start the thread's successor there and
// make this thread end soon, without waiting for it.
// It lives on the thread's stack and allocates nothing, so a work thread that never allocates
// gets no heap arena of its own (each one reserves address space).
class WorkThreadNice {
public:
    explicit WorkThreadNice(std::function<void()> renew);
    ~WorkThreadNice();
    WorkThreadNice(const WorkThreadNice&) = delete;
    WorkThreadNice& operator=(const WorkThreadNice&) = delete;

private:
    friend bool ChooseWorkNice(int nice);

    pid_t m_thread;
    std::function<void()> m_renew;
    bool m_renewing = false; // its successor is started; it only has to end
    WorkThreadNice* m_prev = nullptr;
    WorkThreadNice* m_next = nullptr;
};

} // namespace workers
