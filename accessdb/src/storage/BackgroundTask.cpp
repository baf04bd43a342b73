/*
 * Runs tasks one at a time on a worker thread that start() creates on first use. start() hands
 * each task to run() through task_ and sets running_, all under mutex_. run() clears running_ and
 * stores any exception in failure_ for wait() to rethrow. The destructor sets stopping_, so run()
 * returns once no task is pending.
 */
#include "storage/BackgroundTask.h"

#include <system_error>
#include <utility>

namespace accessdb {

BackgroundTask::~BackgroundTask()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundTask::start(std::function<void()> task)
{
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error &) {
            // When no thread can be created, the task runs here. running_ is never set, so wait()
            // returns at once and rethrows whatever was stored.
            try {
                task();
            } catch (...) {
                failure_ = std::current_exception();
            }
            return;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        task_ = std::move(task);
        running_ = true;
    }
    changed_.notify_all();
}

void BackgroundTask::wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !running_; });
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BackgroundTask::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return task_ || stopping_; });
        if (!task_)
            return;
        std::function<void()> task = std::exchange(task_, nullptr);
        // The mutex is released while the task runs, so the caller can enter wait() without
        // blocking until it ends.
        lock.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        task = nullptr; // its buffers go before the caller hears that it finished
        lock.lock();
        failure_ = failure;
        running_ = false;
        changed_.notify_all();
    }
}

} // namespace accessdb
