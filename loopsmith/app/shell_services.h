// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window asks of the desktop: open a document with its default program, sound the beep.
#include <QString>

namespace loopsmith {

class ShellServices {
public:
    virtual ~ShellServices() = default;
    // Hands a document to the desktop's default action; the result is not looked at.
    virtual void openDocument(const QString& path) = 0;
    virtual void beep() = 0;
};

} // namespace loopsmith
