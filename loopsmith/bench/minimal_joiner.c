/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The least a joiner of files must do, as a yardstick for Make: every file opened, its size
 * asked once, read whole in one read into one reused buffer and appended to the output.
 *   loopsmith_bench_joiner OUT FILE...          appends to OUT ("-": standard output)
 *   loopsmith_bench_joiner --flushed OUT FILE...  writes OUT.new, syncs it and renames it over OUT
 * Exits 1 on any failure. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done <= 0) {
            return 0;
        }
        data += done;
        size -= (size_t)done;
    }
    return 1;
}

int main(int argc, char** argv)
{
    int first = 1;
    const int flushed = argc > 1 && strcmp(argv[1], "--flushed") == 0;
    first += flushed;
    if (argc < first + 2) {
        fprintf(stderr, "usage: %s [--flushed] OUT FILE...\n", argv[0]);
        return 2;
    }
    const char* output = argv[first];
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.new", output);
    const int out = strcmp(output, "-") == 0
                        ? 1
                        : open(flushed ? temporary : output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) {
        return 1;
    }
    unsigned char* buffer = NULL;
    size_t capacity = 0;
    for (int i = first + 1; i < argc; ++i) {
        const int in = open(argv[i], O_RDONLY);
        struct stat info;
        if (in < 0 || fstat(in, &info) != 0) {
            return 1;
        }
        const size_t size = (size_t)info.st_size;
        if (size > capacity) {
            free(buffer);
            capacity = size;
            buffer = malloc(capacity);
            if (buffer == NULL) {
                return 1;
            }
        }
        if (read(in, buffer, size) != (ssize_t)size || !WriteAll(out, buffer, size)) {
            return 1;
        }
        close(in);
    }
    free(buffer);
    if (flushed && (fsync(out) != 0 || close(out) != 0 || rename(temporary, output) != 0)) {
        return 1;
    }
    return 0;
}
