// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/private_runtime_folder.h"

#include <cstdlib>
#include <unistd.h>

#include <QtGlobal>

namespace transfold::app {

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
    // mkdtemp makes the folder with mode 0700, as Qt expects of a runtime folder
    if (::mkdtemp(name.data()) == nullptr) {
        return;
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
    ::rmdir(m_path.constData());
}

} // namespace transfold::app
