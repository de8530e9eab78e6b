// One thread of its own that runs the tasks posted to it one after another, in the order posted:
// a stage whose steps depend on each other still runs beside the thread that feeds it. The thread
// takes the nice value chosen for work threads (work_nice.h); when it cannot, a successor takes
// over after the running task.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace workers {

class SerialWorker {
public:
    // backlog (at least one): how many posted tasks may wait to start; Post waits while they do.
    explicit SerialWorker(size_t backlog);
    // Runs every task posted, then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues task after those posted before it. A task must not throw.
    void Post(std::function<void()> task);
    // Returns when every task posted so far has finished; what they wrote is then seen here.
    void Wait();

private:
    // The serving thread, and the retired ones not yet joined; a retired one ends after its task.
    struct Thread {
        std::thread thread;
        bool retired = false;
        bool ended = false;
    };

    void Start(Thread& thread);
    void Work(Thread& self);
    void Serve(const Thread& self);
    // On the thread choosing a nice value that self cannot take: starts its successor.
    void Renew(Thread& self);

    const size_t m_backlog;
    std::mutex m_lock;
    std::condition_variable m_posted; // a task came or ended, a thread retired, or the worker is to stop
    std::condition_variable m_taken; // a task started or finished
    std::deque<std::function<void()>> m_tasks;
    bool m_running = false; // a task is running
    bool m_stop = false;
    std::list<Thread> m_threads;
};

} // namespace workers
