#include "workers/serial_worker.h"

#include "workers/work_nice.h"

#include <algorithm>
#include <pthread.h>
#include <system_error>

namespace workers {

SerialWorker::SerialWorker(size_t backlog) : m_backlog(std::max<size_t>(backlog, 1))
{
    // The thread may be renewed as soon as it runs.
    const std::lock_guard<std::mutex> lock(m_lock);
    Start(m_threads.emplace_back());
}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_posted.notify_all();
    // No thread is renewed once m_stop is set, so the list no longer changes.
    for (Thread& thread : m_threads)
        thread.thread.join();
}

void SerialWorker::Post(std::function<void()> task)
{
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_taken.wait(lock, [this] { return m_tasks.size() < m_backlog; });
        m_tasks.push_back(std::move(task));
    }
    m_posted.notify_all();
}

void SerialWorker::Wait()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_taken.wait(lock, [this] { return m_tasks.empty() && !m_running; });
}

void SerialWorker::Start(Thread& thread) { thread.thread = std::thread(&SerialWorker::Work, this, std::ref(thread)); }

void SerialWorker::Work(Thread& self)
{
    pthread_setname_np(pthread_self(), "serial worker");
    {
        const WorkThreadNice nice([this, &self] { Renew(self); });
        Serve(self);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    self.ended = true;
}

void SerialWorker::Renew(Thread& self)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stop)
            return;
        // Those that ended only have to return from their thread function.
        std::erase_if(m_threads, [](Thread& thread) {
            if (thread.ended)
                thread.thread.join();
            return thread.ended;
        });
        Thread& successor = m_threads.emplace_back();
        try {
            Start(successor);
        } catch (const std::system_error&) {
            // No thread to spare: the old one keeps serving at the nice value it has.
            m_threads.pop_back();
            return;
        }
        self.retired = true;
    }
    m_posted.notify_all();
}

// A successor starts no task while its predecessor still runs one, so the order holds.
void SerialWorker::Serve(const Thread& self)
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_posted.wait(lock, [&] { return self.retired || (!m_running && (!m_tasks.empty() || m_stop)); });
        if (self.retired || m_tasks.empty())
            return;
        const std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_running = true;
        lock.unlock();
        m_taken.notify_all();
        task();
        lock.lock();
        m_running = false;
        m_taken.notify_all();
        m_posted.notify_all();
    }
}

} // namespace workers
