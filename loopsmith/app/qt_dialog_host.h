// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's real dialogs and message boxes.
#include "loopsmith/app/dialog_host.h"

namespace loopsmith {

// The real dialogs: QFileDialog and QMessageBox.
class QtDialogHost final : public DialogHost {
public:
    std::optional<QStringList> openFiles(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<FileChoice> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    void message(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    void report(QWidget* parent, const MessageReport& report) override;
    CloseChoice askBeforeClosing(QWidget* parent, const QString& text) override;
};

} // namespace loopsmith
