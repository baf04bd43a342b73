// Work handed to a thread of its own while the caller goes on.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace accessdb {

/// Runs one task at a time on a thread of its own (started with the first task), so that the
/// caller need not wait for work whose result it needs only later. The caller waits for the
/// task before starting another and before anything that depends on it; what the task threw
/// comes out of that wait.
class BackgroundTask {
public:
    BackgroundTask() = default;
    /// Waits for the task under way (dropping what it threw) and ends the thread.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;

    /// Starts the task; the one before must have been waited for. When no thread can be started
    /// the task runs here and now, and wait() reports it as if it had run on the thread.
    void start(std::function<void()> task);
    /// Returns once no task is under way; rethrows what the task waited for threw.
    void wait();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> task_; // handed over, not yet taken by the thread
    bool running_ = false;       // from start() until the task has finished
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace accessdb
