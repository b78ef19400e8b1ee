// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded with LD_PRELOAD into a make the tests start, to make the system calls that put a written
// file on the disk and in place fail, as a failing device, a full quota or NFS makes them fail:
//   FAIL_FSYNC=ERRNO    every fsync and fdatasync fails with ERRNO (5 EIO, 28 ENOSPC)
//   FAIL_RENAME=ERRNO   every rename fails with ERRNO
//   FAIL_STAT_OF=PATH   stat of exactly PATH fails with EACCES, as for a folder whose status a
//                       network file system will not give
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

int Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? 0 : std::atoi(value);
}

template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    if (const int error = Setting("FAIL_FSYNC"); error != 0) {
        errno = error;
        return -1;
    }
    static const auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    if (const int error = Setting("FAIL_FSYNC"); error != 0) {
        errno = error;
        return -1;
    }
    static const auto real = Real<int (*)(int)>("fdatasync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to)
{
    if (const int error = Setting("FAIL_RENAME"); error != 0) {
        errno = error;
        return -1;
    }
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

extern "C" int stat(const char* path, struct stat* info)
{
    if (const char* failing = std::getenv("FAIL_STAT_OF");
        failing != nullptr && std::strcmp(path, failing) == 0) {
        errno = EACCES;
        return -1;
    }
    static const auto real = Real<int (*)(const char*, struct stat*)>("stat");
    return real(path, info);
}
