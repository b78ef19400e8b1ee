// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/signals_held.h"
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace transfold {

namespace {

// Enough for every frame of a sequence and a few more files beside it.
constexpr int kTemporarySlots = 1024;

// The registered temporary files' names; a handler reads them, so they are plain C strings that
// only change while the interrupting signals are blocked.
std::atomic<char*> g_temporaries[kTemporarySlots];

// The thread that holds the interrupting signals, while one does. The system hands a signal sent to
// the process to any thread that does not block it, such as a worker left by the colour quantizer
// or an encoder; such a thread passes it on to the holder, where it waits as if sent there.
std::atomic<int> g_holds{0};
std::atomic<pthread_t> g_holder{};

extern "C" void RemoveTemporariesAndDie(int signal)
{
    if (g_holds.load() > 0 && pthread_equal(pthread_self(), g_holder.load()) == 0) {
        pthread_kill(g_holder.load(), signal);
        return;
    }
    for (std::atomic<char*>& slot : g_temporaries) {
        if (char* name = slot.load(); name != nullptr) {
            ::unlink(name);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

sigset_t InterruptingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

SignalsHeld::SignalsHeld() : m_held(InterruptingSignals())
{
    pthread_sigmask(SIG_BLOCK, &m_held, &m_previous);
    m_previousHolder = g_holder.exchange(pthread_self());
    g_holds.fetch_add(1);
}

SignalsHeld::~SignalsHeld()
{
    g_holds.fetch_sub(1);
    g_holder.store(m_previousHolder);
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

int SignalsHeld::takePending()
{
    sigset_t pending;
    if (sigpending(&pending) != 0) {
        return 0;
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (sigismember(&pending, signal) == 1 && sigismember(&m_previous, signal) == 0) {
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signal);
            const timespec now{0, 0};
            if (sigtimedwait(&one, nullptr, &now) == signal) {
                return signal;
            }
        }
    }
    return 0;
}

void RemoveTemporaryFilesOnSignals()
{
    // a signal the caller ignores stays ignored: under nohup, or as a shell script's background
    // job, a hangup or an interrupt must not end the run
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if (now.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction remove {};
        remove.sa_handler = RemoveTemporariesAndDie;
        sigemptyset(&remove.sa_mask);
        sigaction(signal, &remove, nullptr);
    }
    // past a file-size limit a write then fails with "File too large" and is cleaned up as usual
    std::signal(SIGXFSZ, SIG_IGN);
}

int RegisterTemporaryFile(const QByteArray& native)
{
    char* copy = strdup(native.constData());
    if (copy == nullptr) {
        return -1;
    }
    const SignalsHeld held;
    for (int k = 0; k < kTemporarySlots; ++k) {
        char* empty = nullptr;
        if (g_temporaries[k].compare_exchange_strong(empty, copy)) {
            return k;
        }
    }
    free(copy);
    return -1;
}

void ForgetTemporaryFile(int slot)
{
    if (slot < 0 || slot >= kTemporarySlots) {
        return;
    }
    const SignalsHeld held;
    free(g_temporaries[slot].exchange(nullptr));
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

} // namespace transfold
