// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/core/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace transfold::test {

// Runs a program in a child process with fork and execve, then reads its redirected output back
// from disk. The pointer arrays are filled before the fork, so the child goes straight to its
// system calls. The parent reads the files only after the wait, when the program can no longer be
// writing them. ReadBytes serves both this read-back and FolderContents.
ProgramRun RunProgram(std::vector<QByteArray> argv, const std::vector<QByteArray>& environment,
                      const QByteArray& outPath, const QByteArray& errPath, const QByteArray& workingFolder)
{
    std::vector<QByteArray> env{"LC_ALL=C", "QT_QPA_PLATFORM=offscreen",
                                "ASAN_OPTIONS=verify_asan_link_order=0"};
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> argvPointers;
    for (QByteArray& a : argv) {
        argvPointers.push_back(a.data());
    }
    // execve takes no count: the null pointer marks the end of the list, here and for the
    // environment.
    argvPointers.push_back(nullptr);
    std::vector<char*> envPointers;
    for (QByteArray& e : env) {
        envPointers.push_back(e.data());
    }
    envPointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        if (!errPath.isEmpty()) {
            const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
        }
        if (!workingFolder.isEmpty() && ::chdir(workingFolder.constData()) != 0) {
            ::_exit(126);
        }
        ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    ProgramRun run;
    int status = 0;
    // A failed fork returns -1 and skips the wait, which leaves the result at status -1 and signal
    // 0.
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) {
            // The child's own 126 (chdir failed) and 127 (execve failed) arrive here too, looking
            // like the program's exit status.
            run.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            run.signal = WTERMSIG(status);
        }
    }
    run.out = ReadBytes(outPath);
    if (!errPath.isEmpty()) {
        run.err = ReadBytes(errPath);
    }
    return run;
}

QByteArray ReadBytes(const QByteArray& path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) {
        return bytes;
    }
    char buffer[65536];
    // read returns 0 at the end and -1 on an error; both stop the loop and keep the bytes gathered
    // so far.
    for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, got);
    }
    ::close(fd);
    return bytes;
}

std::map<QString, QByteArray> FolderContents(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A subfolder is listed as well, with empty bytes, because read fails on a directory.
        contents[name] = ReadBytes(QFile::encodeName(QDir(folder).filePath(name)));
    }
    return contents;
}

} // namespace transfold::test
