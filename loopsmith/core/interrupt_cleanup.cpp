// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/interrupt_cleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace loopsmith {
namespace {

// Keeps a fixed table of file paths that a signal handler unlinks before letting the signal end
// the process. RemoveOnInterrupt fills a free slot and ForgetOnInterrupt releases it, both under
// one mutex, while the handler reads the same table without locking. A HeldInterrupts object
// delays the signals in its thread, so that a path can be registered before they arrive.
constexpr int kSlots = 8;
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler: only fixed storage, written before its slot is marked in use.
char g_paths[kSlots][PATH_MAX];
volatile std::sig_atomic_t g_inUse[kSlots];

// Guards slot claims and releases between threads; the handler must not take it, since the thread
// it interrupted may already hold it.
std::mutex g_slotsLock;

extern "C" void RemoveAndEnd(int signal)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        if (g_inUse[slot] != 0) {
            unlink(g_paths[slot]); // async-signal-safe, as is everything here
        }
    }
    // the default action again, delivered as soon as this handler returns: the process ends
    // with the signal's own status
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void InstallHandlers()
{
    for (const int signal : kInterrupts) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            continue; // ignored or handled by the program: left as it is
        }
        struct sigaction handler = {};
        handler.sa_handler = RemoveAndEnd;
        sigemptyset(&handler.sa_mask);
        // A second interrupt of the three, such as SIGTERM during the SIGINT cleanup, waits until
        // the handler returns.
        for (const int other : kInterrupts) {
            sigaddset(&handler.sa_mask, other);
        }
        handler.sa_flags = SA_RESTART;
        sigaction(signal, &handler, nullptr);
    }
    struct sigaction fileSize = {};
    if (sigaction(SIGXFSZ, nullptr, &fileSize) == 0 && fileSize.sa_handler == SIG_DFL) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

} // namespace

void PrepareForWriting()
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
}

HeldInterrupts::HeldInterrupts()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kInterrupts) {
        sigaddset(&held, signal);
    }
    pthread_sigmask(SIG_BLOCK, &held, &m_before);
}

HeldInterrupts::~HeldInterrupts()
{
    // Puts back the saved mask instead of unblocking, so signals already blocked by the caller or
    // an outer HeldInterrupts stay blocked.
    pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

int RemoveOnInterrupt(const std::string& path)
{
    PrepareForWriting();
    // PATH_MAX counts the terminating NUL, so the longest path taken has PATH_MAX - 1 bytes.
    if (path.empty() || path.size() >= PATH_MAX) {
        return -1;
    }
    const std::lock_guard<std::mutex> lock(g_slotsLock);
    for (int slot = 0; slot < kSlots; ++slot) {
        if (g_inUse[slot] == 0) {
            std::memcpy(g_paths[slot], path.c_str(), path.size() + 1);
            // Keeps the compiler from setting the flag before the copy, so a handler interrupting
            // this thread never finds a marked slot with a partial path.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            g_inUse[slot] = 1;
            return slot;
        }
    }
    return -1;
}

void ForgetOnInterrupt(int slot)
{
    if (slot < 0 || slot >= kSlots) {
        return;
    }
    const std::lock_guard<std::mutex> lock(g_slotsLock);
    g_inUse[slot] = 0;
}

} // namespace loopsmith
