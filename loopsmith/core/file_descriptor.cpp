// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/file_descriptor.h"

#include <unistd.h>

namespace loopsmith {

// Closes the held descriptor through reset(), on move assignment and destruction alike.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Self-assignment would otherwise close the descriptor being kept.
    if (this != &other) {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    reset();
}

void FileDescriptor::reset()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    // Keeps a later reset() from closing the same number again.
    m_fd = -1;
}

} // namespace loopsmith
