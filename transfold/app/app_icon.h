// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's icon, drawn in code: a yellow-on-blue picture folding into a striped one.
#include <QIcon>

namespace transfold::app {

QIcon WindowIcon();

} // namespace transfold::app
