// Preloaded into a process under test: counts the calls that change files
// (writes to regular files, renames, links, deletions, truncations, syncs)
// and kills the process with SIGKILL just before call number
// $TALIREX_KILL_AT, as a power cut or a crash would stop it there. Without
// the variable nothing is killed; $TALIREX_STEP_COUNT names a file that
// receives the number of calls made when the process ends normally.
// (C linkage, so that the symbols replace those of the C library)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
long steps = 0;
}

static void step()
{
    static long killAt = -1;
    if (killAt < 0) {
        const char *at = getenv("TALIREX_KILL_AT");
        killAt = at ? atol(at) : 0;
    }
    ++steps;
    if (killAt > 0 && steps == killAt)
        raise(SIGKILL);
}

static bool isRegularFile(int fd)
{
    struct stat st;
    return fd > 2 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

#define REAL(name, ...)                                                                                      \
    using Fn = __VA_ARGS__;                                                                                  \
    static Fn real = nullptr;                                                                                \
    if (!real)                                                                                               \
    real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name))

extern "C" {

ssize_t write(int fd, const void *buf, size_t count)
{
    REAL("write", ssize_t(*)(int, const void *, size_t));
    if (isRegularFile(fd))
        step();
    return real(fd, buf, count);
}

ssize_t pwrite64(int fd, const void *buf, size_t count, off_t offset)
{
    REAL("pwrite64", ssize_t(*)(int, const void *, size_t, off_t));
    if (isRegularFile(fd))
        step();
    return real(fd, buf, count, offset);
}

ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    REAL("pwrite", ssize_t(*)(int, const void *, size_t, off_t));
    if (isRegularFile(fd))
        step();
    return real(fd, buf, count, offset);
}

int rename(const char *from, const char *to)
{
    REAL("rename", int (*)(const char *, const char *));
    step();
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    REAL("renameat", int (*)(int, const char *, int, const char *));
    step();
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    REAL("renameat2", int (*)(int, const char *, int, const char *, unsigned));
    step();
    return real(fromDir, from, toDir, to, flags);
}

int link(const char *from, const char *to)
{
    REAL("link", int (*)(const char *, const char *));
    step();
    return real(from, to);
}

int unlink(const char *path)
{
    REAL("unlink", int (*)(const char *));
    step();
    return real(path);
}

int ftruncate64(int fd, off_t length)
{
    REAL("ftruncate64", int (*)(int, off_t));
    step();
    return real(fd, length);
}

int ftruncate(int fd, off_t length)
{
    REAL("ftruncate", int (*)(int, off_t));
    step();
    return real(fd, length);
}

int fsync(int fd)
{
    REAL("fsync", int (*)(int));
    if (isRegularFile(fd))
        step();
    return real(fd);
}

int fdatasync(int fd)
{
    REAL("fdatasync", int (*)(int));
    if (isRegularFile(fd))
        step();
    return real(fd);
}

__attribute__((destructor)) static void reportSteps()
{
    const char *path = getenv("TALIREX_STEP_COUNT");
    if (!path)
        return;
    FILE *f = fopen(path, "w");
    if (f) {
        fprintf(f, "%ld\n", steps);
        fclose(f);
    }
}

} // extern "C"
