// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command of the window that a toolbar shows as a ToolbarButton and a menu as a plain entry.
#include <QWidgetAction>

namespace loopsmith {

// A command that a toolbar shows as a ToolbarButton; a menu shows it as a plain entry.
class ToolbarCommand : public QWidgetAction {
    Q_OBJECT
public:
    ToolbarCommand(const QIcon& icon, const QString& text, QObject* parent);

protected:
    QWidget* createWidget(QWidget* parent) override;
};

} // namespace loopsmith
