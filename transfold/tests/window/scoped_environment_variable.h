// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One environment variable changed for the length of a scope and put back as it was.
#include <optional>

#include <QByteArray>

namespace transfold::app::testing {

// Remembers the variable `name` (set to what, or not set at all) and gives it back on destruction,
// also when a failed assertion leaves the test early; with a value, sets it to that value.
class ScopedEnvironmentVariable {
public:
    explicit ScopedEnvironmentVariable(const char* name);
    ScopedEnvironmentVariable(const char* name, const QByteArray& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_saved;
};

} // namespace transfold::app::testing
