// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's surfaces that the transition engine works on, all W x H (SetPicSize keeps them so).
#include <array>
#include <functional>

#include "transfold/core/surface.h"

namespace transfold {

struct Workspace {
    Workspace();

    std::array<Surface, 2> Master; // the two pictures every transition runs between
    std::array<Surface, 2> Mask;   // black lets the master through, white blanks it; ForeColor black
    std::array<Surface, 2> Tmp;    // work surfaces, BackColor white
    Surface PicOut;                // the frame after each step, BackColor white

    // Where the window lets pending events run (once per MergePicture, and in the captions' pauses).
    // Empty headless.
    std::function<void()> yieldHook;
    void Yield() const
    {
        if (yieldHook) {
            yieldHook();
        }
    }
};

} // namespace transfold
