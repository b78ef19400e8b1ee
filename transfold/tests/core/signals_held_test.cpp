// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/signals_held.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace transfold;

// A signal sent to the process goes to any thread that does not block it, such as a worker the
// colour quantizer or an encoder left running: during a hold it must still wait for the holding
// thread, not end the process from the worker halfway through the renames.
TEST(SignalsHeld, AnInterruptHandedToAnotherThreadWaitsForTheHolder)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGINT, SIG_DFL);
        RemoveTemporaryFilesOnSignals();
        std::atomic<bool> stop{false};
        std::thread worker([&stop] {
            while (!stop.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        int taken = 0;
        {
            SignalsHeld held;
            ::kill(::getpid(), SIGINT); // the worker alone takes it
            for (int wait = 0; wait < 2000 && taken == 0; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                taken = held.takePending();
            }
        }
        stop.store(true);
        worker.join();
        ::_exit(taken == SIGINT ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}
