#include "SqliteInterrupt.h"

namespace dbc {

namespace {

// Instructions between two calls of the handler: often enough to stop within a moment, rare
// enough to cost nothing measurable.
constexpr int ProgressInstructions = 1000;

// The marked step this thread is in, and the interruptions counted when it began.
struct StepState
{
    const SqliteInterrupt *interrupt = nullptr;
    quint64 start = 0;
};
thread_local StepState currentStep;

} // namespace

SqliteInterrupt::SqliteInterrupt(const SqliteApi &api, sqlite3 *db)
{
    api.progress_handler(db, ProgressInstructions, &SqliteInterrupt::progress, this);
}

int SqliteInterrupt::progress(void *self)
{
    const auto *interrupt = static_cast<const SqliteInterrupt *>(self);
    return currentStep.interrupt == interrupt
                   && interrupt->m_interruptions.load(std::memory_order_relaxed) != currentStep.start
               ? 1
               : 0;
}

SqliteInterrupt::Step::Step(const SqliteInterrupt *interrupt)
    : m_previous(currentStep.interrupt), m_previousStart(currentStep.start)
{
    currentStep = {interrupt, interrupt ? interrupt->m_interruptions.load(std::memory_order_relaxed) : 0};
}

SqliteInterrupt::Step::~Step()
{
    currentStep = {m_previous, m_previousStart};
}

} // namespace dbc
