#include "platform/dbc/ConnectionGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using dbc::ConnectionGate;

namespace {

// Counts the threads using the connection; a second one at the same time is a fault.
struct Users
{
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};

    void use()
    {
        if (inside.fetch_add(1) != 0)
            ++overlaps;
        for (volatile int i = 0; i < 1000000; i = i + 1) {
        }
        inside.fetch_sub(1);
    }
};

} // namespace

TEST(ConnectionGateTest, OneThreadAtATimeWhateverLendsAndEntersAtOnce)
{
    ConnectionGate gate;
    Users users;
    for (int round = 0; round < 50; ++round) {
        std::latch lent[2] = {std::latch(1), std::latch(1)};
        std::vector<std::thread> borrowers;
        for (std::latch &mine : lent) {
            borrowers.emplace_back([&] {
                mine.wait();
                gate.enter();
                users.use();
                gate.giveBack();
            });
        }
        // The second loan waits for the first borrower, and the owner waits for the second.
        for (size_t i = 0; i < borrowers.size(); ++i) {
            gate.lend(borrowers[i].get_id());
            lent[i].count_down();
        }
        gate.enter();
        users.use();
        for (std::thread &t : borrowers)
            t.join();
    }
    EXPECT_EQ(users.overlaps.load(), 0);
}
