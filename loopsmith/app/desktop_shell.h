// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own services: QDesktopServices opens a document, QApplication sounds the beep.
#include "loopsmith/app/shell_services.h"

namespace loopsmith {

class DesktopShell final : public ShellServices {
public:
    void openDocument(const QString& path) override;
    void beep() override;
};

} // namespace loopsmith
