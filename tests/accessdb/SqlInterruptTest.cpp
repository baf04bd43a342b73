// Stopping a statement from another thread: the call under way ends with InterruptedError, a
// write statement leaves the file exactly as it was, and the same interrupter lets later calls run.
#include "TempFile.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Interrupter.h>
#include <accessdb/Statement.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace accessdb;

namespace {

// Each statement below reads about 27 million row combinations: without an interruption it would
// run for many seconds.
constexpr int RowCount = 300;

// Runs call while another thread interrupts again and again until it has returned, so that the
// interruption meets the call under way whenever the call gets going; true when it was stopped.
bool interruptedWhileRunning(Interrupter &interrupter, const std::function<void()> &call)
{
    std::atomic_bool done{false};
    std::thread stopper([&] {
        while (!done) {
            interrupter.interrupt();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    bool stopped = false;
    try {
        call();
    } catch (const InterruptedError &) {
        stopped = true;
    }
    done = true;
    stopper.join();
    return stopped;
}

class SqlInterrupt : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = folder_.path() / "interrupt.mdb";
        auto writer = Writer::create(path_);
        writer->createTable({"Nums", {{"Id", ColumnType::Long}, {"N", ColumnType::Long}}, {{"PK", {"Id"}, {}, true, true}}});
        for (int i = 1; i <= RowCount; ++i)
            writer->insert("Nums", {Value{std::int64_t{i}}, Value{std::int64_t{i % 7}}});
        writer->commit();
        writer.reset();
    }

    TempFolder folder_;
    std::filesystem::path path_;
    Interrupter interrupter_;
};

TEST_F(SqlInterrupt, QueryUnderWayStopsAndLaterCallsRun)
{
    const auto database = Database::open(path_);
    const SqlTarget target{database.get(), nullptr, &interrupter_};

    Statement count(target, "SELECT COUNT(*) FROM Nums AS a, Nums AS b, Nums AS c WHERE a.N + b.N + c.N >= 0");
    EXPECT_TRUE(interruptedWhileRunning(interrupter_, [&] { count.query()->next(); }));

    // The interrupter only stops what runs when it is used: an open result that is not being
    // read keeps its rows, and a statement started afterwards runs to its end.
    Statement small(target, "SELECT Id FROM Nums WHERE Id <= 3 ORDER BY Id");
    auto rows = small.query();
    interrupter_.interrupt();
    int read = 0;
    while (rows->next())
        ++read;
    EXPECT_EQ(read, 3);
    Statement countAll(target, "SELECT COUNT(*) FROM Nums");
    auto total = countAll.query();
    ASSERT_TRUE(total->next());
    EXPECT_EQ(std::get<std::int64_t>(total->values().at(0)), RowCount);
}

TEST_F(SqlInterrupt, WriteStatementUnderWayLeavesTheFileAsItWas)
{
    const char *statements[] = {
        "UPDATE Nums SET N = N + 1 WHERE N < (SELECT COUNT(*) FROM Nums AS a, Nums AS b WHERE a.N <> b.N + 100)",
        "DELETE FROM Nums WHERE Id IN (SELECT a.Id FROM Nums AS a, Nums AS b WHERE a.N = b.N + 100)",
        "INSERT INTO Nums (Id, N) SELECT a.Id * 1000000 + b.Id * 1000 + c.Id, 0 FROM Nums AS a, Nums AS b, Nums AS c",
    };
    for (const char *sql : statements) {
        SCOPED_TRACE(sql);
        const std::vector<std::uint8_t> before = readBytes(path_);
        auto writer = Writer::open(path_);
        Statement statement({writer->database().get(), writer.get(), &interrupter_}, sql);
        EXPECT_TRUE(interruptedWhileRunning(interrupter_, [&] { statement.execute(); }));
        writer->commit();
        EXPECT_EQ(readBytes(path_), before);
        {
            const auto committed = Database::open(path_);
            const CheckReport report = Checker(*committed).run();
            EXPECT_TRUE(report.ok()) << report.problems.front().message;
        }

        // The same writer goes on: the next statement runs and commits alone.
        EXPECT_EQ(Statement({writer->database().get(), writer.get(), &interrupter_},
                            "UPDATE Nums SET N = N + 1 WHERE Id = 1")
                      .execute(),
                  1);
        writer->commit();
        writer.reset();
        const auto database = Database::open(path_);
        Statement countAll({database.get(), nullptr}, "SELECT COUNT(*) FROM Nums");
        auto rows = countAll.query();
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(std::get<std::int64_t>(rows->values().at(0)), RowCount);
    }
}

} // namespace
