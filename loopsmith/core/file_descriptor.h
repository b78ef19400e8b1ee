// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An open file descriptor owned by one object at a time.
#include <utility>

namespace loopsmith {

// A descriptor that is closed when it goes; get() is -1 when none is held.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int get() const { return m_fd; }
    // Closes the descriptor held, if any.
    void reset();

private:
    int m_fd = -1;
};

} // namespace loopsmith
