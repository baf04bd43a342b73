// Where a statement's row loops learn that the call they serve was interrupted.
#pragma once

#include <accessdb/Interrupter.h>

#include <cstdint>

namespace accessdb::sql {

/// The interrupter the statement call running on this thread watches, and its count of
/// interruptions when the call began. The row loops of every plan read it, so that no plan needs
/// to carry the statement it belongs to.
struct InterruptWatchState {
    const Interrupter *interrupter = nullptr;
    std::uint64_t start = 0;
};
inline thread_local InterruptWatchState interruptWatchState;

[[noreturn]] void throwInterrupted();

/// Throws InterruptedError when the call this thread runs has been interrupted since it began.
/// Cheap enough for every row.
inline void checkInterrupted()
{
    const InterruptWatchState &watch = interruptWatchState;
    if (watch.interrupter && watch.interrupter->interruptions() != watch.start) [[unlikely]]
        throwInterrupted();
}

/// Makes this thread watch interrupter (may be null: nothing is watched) for as long as it
/// lives, and puts back what was watched before. A call nested in one watching the same
/// interrupter keeps the outer call's start, so an interruption between the two is not lost.
class InterruptWatch {
public:
    explicit InterruptWatch(const Interrupter *interrupter) : previous_(interruptWatchState)
    {
        if (interrupter != previous_.interrupter)
            interruptWatchState = {interrupter, interrupter ? interrupter->interruptions() : 0};
    }
    ~InterruptWatch() { interruptWatchState = previous_; }
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

private:
    InterruptWatchState previous_;
};

} // namespace accessdb::sql
