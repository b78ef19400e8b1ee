// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/toolbar_command.h"

#include <QToolBar>

#include "loopsmith/app/toolbar_button.h"

namespace loopsmith {

ToolbarCommand::ToolbarCommand(const QIcon& icon, const QString& text, QObject* parent)
    : QWidgetAction(parent)
{
    setIcon(icon);
    setText(text);
}

QWidget* ToolbarCommand::createWidget(QWidget* parent)
{
    // A null widget makes a menu fall back to its ordinary entry for the action.
    if (qobject_cast<QToolBar*>(parent) == nullptr) {
        return nullptr;
    }
    // The button copies icon, text and tooltip now; afterwards it follows only the enabled state.
    return new ToolbarButton(this, parent);
}

} // namespace loopsmith
