// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded with LD_PRELOAD into a render the tests start, to make the system calls of writing fail
// as a full disk, a quota or a failing device makes them fail:
//   FAIL_FSYNC=ERRNO         every fsync and fdatasync fails with ERRNO (5 EIO, 28 ENOSPC)
//   FAIL_FSYNC_AT=N:ERRNO    the Nth fsync or fdatasync (from 1) fails with ERRNO
//   FAIL_RENAME=N:ERRNO      the Nth rename (from 1) fails with ERRNO
//   FAIL_RENAMES_FROM=N:ERRNO  every rename from the Nth on fails with ERRNO, as a device that
//                            stops taking changes part-way through
//   INTERRUPT_AT_RENAME=N[:SIGNAL]  the Nth rename first raises SIGINT (or SIGNAL), as a user's
//                            Ctrl+C, a kill or a hangup then would
//   INTERRUPT_AT_FCHMOD=N    the Nth fchmod (a new temporary file, while the frames are written)
//                            first raises SIGINT
//   FAIL_CLOSE=ERRNO         closing a file that was synced fails with ERRNO after it is closed,
//                            as NFS reports a write that failed on the server
//   FAIL_STAT_OF=PATH        stat of exactly PATH fails with EACCES, as for a folder whose status
//                            a network file system will not give
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Setting(const char* name, int part)
{
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return 0;
    }
    int first = 0;
    int second = 0;
    const int read = std::sscanf(value, "%d:%d", &first, &second);
    if (part == 0) {
        return read >= 1 ? first : 0;
    }
    return read >= 2 ? second : 0;
}

int g_renames = 0;
int g_fsyncs = 0;
int g_fchmods = 0;

// The files synced and not yet closed; a closed descriptor's number is taken again later.
constexpr int kMostSynced = 4096;
bool g_synced[kMostSynced] = {};

void MarkSynced(int fd)
{
    if (fd >= 0 && fd < kMostSynced) {
        g_synced[fd] = true;
    }
}

} // namespace

namespace {

// fsync and fdatasync alike: FAIL_FSYNC fails every one, FAIL_FSYNC_AT=N:ERRNO the Nth; the rest
// reach the real call.
int Sync(int fd, int (*real)(int))
{
    MarkSynced(fd);
    if (const int error = Setting("FAIL_FSYNC", 0); error != 0) {
        errno = error;
        return -1;
    }
    if (++g_fsyncs == Setting("FAIL_FSYNC_AT", 0)) {
        errno = Setting("FAIL_FSYNC_AT", 1);
        return -1;
    }
    return real(fd);
}

using SyncCall = int (*)(int);

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, "fsync"));
    return Sync(fd, real);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, "fdatasync"));
    return Sync(fd, real);
}

extern "C" int rename(const char* from, const char* to)
{
    ++g_renames;
    if (g_renames == Setting("INTERRUPT_AT_RENAME", 0)) {
        const int signal = Setting("INTERRUPT_AT_RENAME", 1);
        std::raise(signal != 0 ? signal : SIGINT);
    }
    if (g_renames == Setting("FAIL_RENAME", 0)) {
        errno = Setting("FAIL_RENAME", 1);
        return -1;
    }
    if (const int from = Setting("FAIL_RENAMES_FROM", 0); from != 0 && g_renames >= from) {
        errno = Setting("FAIL_RENAMES_FROM", 1);
        return -1;
    }
    using Real = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" int fchmod(int fd, mode_t mode)
{
    ++g_fchmods;
    if (g_fchmods == Setting("INTERRUPT_AT_FCHMOD", 0)) {
        std::raise(SIGINT);
    }
    using Real = int (*)(int, mode_t);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fchmod"));
    return real(fd, mode);
}

extern "C" int close(int fd)
{
    using Real = int (*)(int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "close"));
    const bool synced = fd >= 0 && fd < kMostSynced && g_synced[fd];
    if (synced) {
        g_synced[fd] = false;
    }
    const int result = real(fd);
    if (const int error = Setting("FAIL_CLOSE", 0); error != 0 && synced && result == 0) {
        errno = error;
        return -1;
    }
    return result;
}

extern "C" int stat(const char* path, struct stat* info)
{
    if (const char* failing = std::getenv("FAIL_STAT_OF");
        failing != nullptr && std::strcmp(path, failing) == 0) {
        errno = EACCES;
        return -1;
    }
    using Real = int (*)(const char*, struct stat*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "stat"));
    return real(path, info);
}
