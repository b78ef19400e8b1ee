// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/signals_held.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace transfold {

namespace {

// Enough for every frame of a sequence and a few more files beside it.
constexpr int kTemporarySlots = 1024;
// Enough for a new folder many levels deep.
constexpr int kFolderSlots = 64;

// The registered temporary files' and folders' names; a handler reads them, so they are plain C
// strings that only change while the interrupting signals are held.
std::atomic<char*> g_temporaries[kTemporarySlots];
std::atomic<char*> g_folders[kFolderSlots];

// How many holds are under way, in any thread, and the signal that arrived meanwhile in a thread
// that did not block it: it waits for the last hold to end.
std::atomic<int> g_holds{0};
std::atomic<int> g_deferred{0};
std::atomic<bool> g_endAfterPlacing{false};

extern "C" void RemoveTemporariesAndDie(int signal)
{
    const int savedErrno = errno;
    g_deferred.store(signal);
    if (g_holds.load() > 0) {
        errno = savedErrno;
        return; // raised again when the hold ends
    }
    for (std::atomic<char*>& slot : g_temporaries) {
        if (char* name = slot.load(); name != nullptr) {
            ::unlink(name);
        }
    }
    // a folder is only removed while empty, so one made inside another goes first; each pass
    // removes the folders whose own new folders an earlier pass removed
    for (int pass = 0; pass < kFolderSlots; ++pass) {
        bool removed = false;
        for (int k = kFolderSlots - 1; k >= 0; --k) {
            if (char* name = g_folders[k].load(); name != nullptr && ::rmdir(name) == 0) {
                removed = true;
            }
        }
        if (!removed) {
            break;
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

int Register(std::atomic<char*>* table, int count, const QByteArray& native)
{
    char* copy = strdup(native.constData());
    if (copy == nullptr) {
        return -1;
    }
    const SignalsHeld held;
    for (int k = 0; k < count; ++k) {
        char* empty = nullptr;
        if (table[k].compare_exchange_strong(empty, copy)) {
            return k;
        }
    }
    free(copy);
    return -1;
}

void Forget(std::atomic<char*>* table, int count, int slot)
{
    if (slot < 0 || slot >= count) {
        return;
    }
    const SignalsHeld held;
    free(table[slot].exchange(nullptr));
}

} // namespace

SignalsHeld::SignalsHeld() : m_held(InterruptingSignals())
{
    g_holds.fetch_add(1);
    pthread_sigmask(SIG_BLOCK, &m_held, &m_previous);
}

SignalsHeld::~SignalsHeld()
{
    const bool last = g_holds.fetch_sub(1) == 1;
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    // one that another thread's cleanup kept waiting is delivered now
    if (last) {
        if (const int signal = g_deferred.exchange(0); signal != 0) {
            std::raise(signal);
        }
    }
}

bool SignalsHeld::signalsEndAfterPlacing()
{
    return g_endAfterPlacing.load();
}

int SignalsHeld::takePending()
{
    if (const int signal = g_deferred.exchange(0); signal != 0) {
        return signal;
    }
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

void RemoveTemporaryFilesOnSignals(HeldSignal held)
{
    g_endAfterPlacing.store(held == HeldSignal::Ends);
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
    return Register(g_temporaries, kTemporarySlots, native);
}

void ForgetTemporaryFile(int slot)
{
    Forget(g_temporaries, kTemporarySlots, slot);
}

int RegisterMadeFolder(const QByteArray& native)
{
    return Register(g_folders, kFolderSlots, native);
}

void ForgetMadeFolder(int slot)
{
    Forget(g_folders, kFolderSlots, slot);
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
