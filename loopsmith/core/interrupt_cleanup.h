// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files that an interrupt (SIGINT, SIGTERM, SIGHUP) removes before the process ends
// with that signal, as it would have ended without them.
#include <csignal>
#include <string>

namespace loopsmith {

// Installs, once, the handler for each of the three signals whose action is still the default
// (an ignored signal stays ignored) and ignores SIGXFSZ if it is still the default, so that
// writing past the file size limit fails with "File too large" instead of ending the process.
// Called before any output is opened, a temporary file or not.
void PrepareForWriting();

// Registers `path` for removal on an interrupt (preparing for writing first). Returns the slot to
// give to ForgetOnInterrupt(), or -1 when the path is too long or every slot is taken (the file
// is then not removed on an interrupt).
int RemoveOnInterrupt(const std::string& path);

// Holds back the three interrupts for its lifetime, so that a file created and registered
// meanwhile is never left behind by one arriving between the two; they are delivered after.
class HeldInterrupts {
public:
    HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;
    ~HeldInterrupts();

private:
    sigset_t m_before;
};

// Stops removing the file of `slot` on an interrupt; -1 does nothing.
void ForgetOnInterrupt(int slot);

} // namespace loopsmith
