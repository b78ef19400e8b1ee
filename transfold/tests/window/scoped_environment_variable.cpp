// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/window/scoped_environment_variable.h"

#include <QtGlobal>

namespace transfold::app::testing {

// Saves the variable in the first constructor, which the second runs before it overwrites, and
// keeps unset apart from set but empty, so the destructor knows whether to write a value back or
// remove the variable. The name is kept as a pointer and must outlive the object.
ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name)
    : m_name(name),
      m_saved(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
{}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const QByteArray& value)
    : ScopedEnvironmentVariable(name)
{
    qputenv(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (m_saved) {
        qputenv(m_name, *m_saved);
    } else {
        qunsetenv(m_name);
    }
}

} // namespace transfold::app::testing
