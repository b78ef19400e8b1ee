// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/private_runtime_folder.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QtGlobal>

#include "transfold/core/signals_held.h"

namespace transfold::app {

namespace {

// The folder made, for the handlers below, which may only read a plain C string; empty when none.
char g_folder[PATH_MAX] = {};

// The signals that end a process by default and that no other handler of the program takes
// (SIGINT, SIGTERM and SIGHUP go to RemoveTemporaryFilesOnSignals, which removes the folder too).
constexpr int kEndingSignals[] = {SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                                  SIGVTALRM, SIGPROF, SIGXCPU, SIGABRT};

void RemoveFolder()
{
    if (g_folder[0] != '\0') {
        ::rmdir(g_folder);
    }
}

extern "C" void RemoveFolderAndDie(int signal)
{
    RemoveFolder();
    std::signal(signal, SIG_DFL);
    std::raise(signal); // delivered as the handler returns, ending the process as it would have
}

extern "C" void RemoveFolderAtExit()
{
    RemoveFolder();
}

// Every way out that the process lives to see removes the folder: a return from main (the
// destructor), exit() (as Qt calls on a lost display), and every ending signal it may handle.
void RemoveOnEveryWayOut()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    RemoveTemporaryFilesOnSignals(SignalsHeld::signalsEndAfterPlacing() ? HeldSignal::Ends
                                                                        : HeldSignal::Noted);
    std::atexit(RemoveFolderAtExit);
    for (const int signal : kEndingSignals) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if (now.sa_handler != SIG_DFL) {
            continue; // ignored (as SIGPIPE may be) or handled elsewhere: left as it is
        }
        struct sigaction remove {};
        remove.sa_handler = RemoveFolderAndDie;
        sigemptyset(&remove.sa_mask);
        sigaction(signal, &remove, nullptr);
    }
}

} // namespace

PrivateRuntimeFolder::PrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty()) {
        base = "/tmp";
    }
    QByteArray name = base + "/transfold-runtime-XXXXXX";
    if (name.size() >= PATH_MAX) {
        return;
    }
    RemoveOnEveryWayOut();
    {
        // made and known to the handlers in one step, so that no signal leaves it behind
        const SignalsHeld held;
        // mkdtemp makes the folder with mode 0700, as Qt expects of a runtime folder
        if (::mkdtemp(name.data()) == nullptr) {
            return;
        }
        std::memcpy(g_folder, name.constData(), static_cast<std::size_t>(name.size()) + 1);
        m_slot = RegisterMadeFolder(name);
    }
    m_path = name;
    qputenv("XDG_RUNTIME_DIR", m_path);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (m_path.isEmpty()) {
        return;
    }
    qunsetenv("XDG_RUNTIME_DIR");
    const SignalsHeld held;
    ::rmdir(m_path.constData());
    g_folder[0] = '\0';
    ForgetMadeFolder(m_slot);
}

} // namespace transfold::app
