// The drive guard of the tests: a drive (the stick, a file-server volume) is reached only
// through the folder walk, from a descriptor of the drive's own root, one name at a time.
// Loaded into the console's program ahead of the C library (LD_PRELOAD, by the test that
// starts it) or linked into a test program, it takes the C library's calls that open,
// list, create, rename or remove by a path, and ends the program with the call, the path
// and the caller's stack on standard error when such a path lies on a watched drive:
// the test fails there, whichever call site made it, listed or not.
//
// Watched drives: the folders of AGTERM_WATCHED_DRIVES (separated by ':'), read at the
// start, or those a test program hands agterm_drive_guard_watch around the console code it
// runs (its own fixtures, written by path, stay outside that scope).
//
// Allowed: a call relative to a descriptor (the walk); the drive's root itself opened or
// listed for reading, or made (the walk's start); anything off the watched drives.
#include "DriveGuard.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

constexpr int MaxRoots = 16;

// The watched roots, each as spelt and as the file system resolves it. Written only
// while no console code runs (at the start, or by the test's thread between its calls).
struct TRoots
{
    int count = 0;
    char paths[MaxRoots * 2][PATH_MAX];
};

TRoots Roots;
std::atomic<bool> Watching{false};
pthread_mutex_t RootsLock = PTHREAD_MUTEX_INITIALIZER;
thread_local bool InGuard = false;
// A thread of the test's own (one that frees a reader held up on a pipe) is not judged.
thread_local bool OwnThread = false;

// Removes "." and "..", doubled and final slashes from an absolute path, in place.
void Clean(char *path)
{
    char out[PATH_MAX];
    size_t length = 0;
    const char *p = path;
    while (*p) {
        while (*p == '/')
            ++p;
        if (!*p)
            break;
        const char *end = std::strchr(p, '/');
        const size_t size = end ? size_t(end - p) : std::strlen(p);
        if (size == 1 && p[0] == '.') {
        } else if (size == 2 && p[0] == '.' && p[1] == '.') {
            while (length > 0 && out[length - 1] != '/')
                --length;
            if (length > 0)
                --length;
        } else if (length + 1 + size < sizeof out) {
            out[length++] = '/';
            std::memcpy(out + length, p, size);
            length += size;
        }
        p += size;
    }
    if (length == 0)
        out[length++] = '/';
    out[length] = '\0';
    std::memcpy(path, out, length + 1);
}

void AddRoot(const char *root, size_t size)
{
    if (size == 0 || size >= PATH_MAX || Roots.count + 2 > MaxRoots * 2)
        return;
    char *spelt = Roots.paths[Roots.count];
    std::memcpy(spelt, root, size);
    spelt[size] = '\0';
    if (spelt[0] != '/')
        return;
    Clean(spelt);
    ++Roots.count;
    char resolved[PATH_MAX];
    // A drive not made yet is watched as it is spelt.
    if (realpath(spelt, resolved) && std::strcmp(resolved, spelt) != 0) {
        std::strcpy(Roots.paths[Roots.count], resolved);
        ++Roots.count;
    }
}

void SetRoots(const char *list)
{
    pthread_mutex_lock(&RootsLock);
    InGuard = true;
    Roots.count = 0;
    for (const char *p = list; p && *p;) {
        const char *end = std::strchr(p, ':');
        const size_t size = end ? size_t(end - p) : std::strlen(p);
        AddRoot(p, size);
        p += size;
        if (*p == ':')
            ++p;
    }
    InGuard = false;
    Watching.store(Roots.count > 0);
    pthread_mutex_unlock(&RootsLock);
}

__attribute__((constructor)) void Start()
{
    // Loaded before anything is judged, the unwinder's own library: a first backtrace
    // loads it by path.
    void *frames[2];
    InGuard = true;
    backtrace(frames, 2);
    InGuard = false;
    SetRoots(std::getenv("AGTERM_WATCHED_DRIVES"));
}

// 0: off the watched drives; 1: a root itself; 2: below a root.
int Where(const char *path)
{
    char full[PATH_MAX];
    if (path[0] == '/') {
        if (std::strlen(path) >= sizeof full)
            return 0;
        std::strcpy(full, path);
    } else {
        if (!getcwd(full, sizeof full) || std::strlen(full) + 1 + std::strlen(path) >= sizeof full)
            return 0;
        std::strcat(full, "/");
        std::strcat(full, path);
    }
    Clean(full);
    int where = 0;
    for (int i = 0; i < Roots.count && where < 2; ++i) {
        const char *root = Roots.paths[i];
        const size_t size = std::strlen(root);
        if (std::strncmp(full, root, size) != 0)
            continue;
        if (full[size] == '\0')
            where = 1;
        else if (full[size] == '/' || size == 1)
            where = 2;
    }
    return where;
}

[[noreturn]] void Breach(const char *call, const char *path)
{
    char message[PATH_MAX + 256];
    const int length = std::snprintf(message, sizeof message,
                                     "\nDrive guard: %s(\"%s\") reaches a watched drive by a path, not through the "
                                     "walk from the drive's root; the caller:\n",
                                     call, path);
    if (length > 0)
        (void)!write(STDERR_FILENO, message, size_t(length < int(sizeof message) ? length : int(sizeof message) - 1));
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
    } else {
        void *frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }
    std::abort();
}

// Whether the call is judged at all: the guard watches, and this is no call of its own.
bool Judged(const char *path)
{
    return path && Watching.load(std::memory_order_relaxed) && !InGuard && !OwnThread;
}

// A call by path that only reads what it opens: the root itself is the walk's start.
void JudgeOpen(const char *call, const char *path, int flags)
{
    if (!Judged(path))
        return;
    InGuard = true;
    const int where = Where(path);
    InGuard = false;
    const bool reads = (flags & O_ACCMODE) == O_RDONLY && !(flags & (O_CREAT | O_TRUNC));
    if (where == 2 || (where == 1 && !reads))
        Breach(call, path);
}

// A call by path that makes the root itself (the walk makes a missing drive folder).
void JudgeMake(const char *call, const char *path)
{
    if (!Judged(path))
        return;
    InGuard = true;
    const int where = Where(path);
    InGuard = false;
    if (where == 2)
        Breach(call, path);
}

// A call by path that changes or takes away what the path names: never on a drive.
void JudgeChange(const char *call, const char *path)
{
    if (!Judged(path))
        return;
    InGuard = true;
    const int where = Where(path);
    InGuard = false;
    if (where != 0)
        Breach(call, path);
}

// A call relative to a descriptor is the walk, unless its name is absolute or it is
// relative to the working folder.
bool ByPath(int folder, const char *path)
{
    return path && (folder == AT_FDCWD || path[0] == '/');
}

template <typename F>
F Next(F &slot, const char *name)
{
    if (!slot)
        slot = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    return slot;
}

mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

void agterm_drive_guard_watch(const char *roots)
{
    SetRoots(roots);
}

void agterm_drive_guard_test_thread()
{
    OwnThread = true;
}

int agterm_drive_guard_breach_at(const char *path)
{
    if (!path || !Watching.load())
        return 0;
    InGuard = true;
    const int where = Where(path);
    InGuard = false;
    return where == 2;
}

#define AGTERM_OPEN(name)                                                                                              \
    int name(const char *path, int flags, ...)                                                                         \
    {                                                                                                                  \
        static int (*real)(const char *, int, ...);                                                                    \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        const mode_t mode = ModeOf(flags, arguments);                                                                  \
        va_end(arguments);                                                                                             \
        JudgeOpen(#name, path, flags);                                                                                 \
        return Next(real, #name)(path, flags, mode);                                                                   \
    }
AGTERM_OPEN(open)
AGTERM_OPEN(open64)
#undef AGTERM_OPEN

#define AGTERM_OPENAT(name)                                                                                            \
    int name(int folder, const char *path, int flags, ...)                                                             \
    {                                                                                                                  \
        static int (*real)(int, const char *, int, ...);                                                               \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        const mode_t mode = ModeOf(flags, arguments);                                                                  \
        va_end(arguments);                                                                                             \
        if (ByPath(folder, path))                                                                                      \
            JudgeOpen(#name, path, flags);                                                                             \
        return Next(real, #name)(folder, path, flags, mode);                                                           \
    }
AGTERM_OPENAT(openat)
AGTERM_OPENAT(openat64)
#undef AGTERM_OPENAT

int __open_2(const char *path, int flags)
{
    static int (*real)(const char *, int);
    JudgeOpen("open", path, flags);
    return Next(real, "__open_2")(path, flags);
}

int __open64_2(const char *path, int flags)
{
    static int (*real)(const char *, int);
    JudgeOpen("open64", path, flags);
    return Next(real, "__open64_2")(path, flags);
}

int creat(const char *path, mode_t mode)
{
    static int (*real)(const char *, mode_t);
    JudgeChange("creat", path);
    return Next(real, "creat")(path, mode);
}

int creat64(const char *path, mode_t mode)
{
    static int (*real)(const char *, mode_t);
    JudgeChange("creat64", path);
    return Next(real, "creat64")(path, mode);
}

static int FopenFlags(const char *mode)
{
    return mode && mode[0] == 'r' && !std::strchr(mode, '+') ? O_RDONLY : O_RDWR | O_CREAT;
}

FILE *fopen(const char *path, const char *mode)
{
    static FILE *(*real)(const char *, const char *);
    JudgeOpen("fopen", path, FopenFlags(mode));
    return Next(real, "fopen")(path, mode);
}

FILE *fopen64(const char *path, const char *mode)
{
    static FILE *(*real)(const char *, const char *);
    JudgeOpen("fopen64", path, FopenFlags(mode));
    return Next(real, "fopen64")(path, mode);
}

FILE *freopen(const char *path, const char *mode, FILE *stream)
{
    static FILE *(*real)(const char *, const char *, FILE *);
    JudgeOpen("freopen", path, FopenFlags(mode));
    return Next(real, "freopen")(path, mode, stream);
}

DIR *opendir(const char *path)
{
    static DIR *(*real)(const char *);
    JudgeOpen("opendir", path, O_RDONLY);
    return Next(real, "opendir")(path);
}

int rename(const char *from, const char *to)
{
    static int (*real)(const char *, const char *);
    JudgeChange("rename", from);
    JudgeChange("rename", to);
    return Next(real, "rename")(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static int (*real)(int, const char *, int, const char *);
    if (ByPath(fromFolder, from))
        JudgeChange("renameat", from);
    if (ByPath(toFolder, to))
        JudgeChange("renameat", to);
    return Next(real, "renameat")(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    static int (*real)(int, const char *, int, const char *, unsigned int);
    if (ByPath(fromFolder, from))
        JudgeChange("renameat2", from);
    if (ByPath(toFolder, to))
        JudgeChange("renameat2", to);
    return Next(real, "renameat2")(fromFolder, from, toFolder, to, flags);
}

int link(const char *from, const char *to)
{
    static int (*real)(const char *, const char *);
    JudgeChange("link", from);
    JudgeChange("link", to);
    return Next(real, "link")(from, to);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    static int (*real)(int, const char *, int, const char *, int);
    if (ByPath(fromFolder, from))
        JudgeChange("linkat", from);
    if (ByPath(toFolder, to))
        JudgeChange("linkat", to);
    return Next(real, "linkat")(fromFolder, from, toFolder, to, flags);
}

int symlink(const char *target, const char *path)
{
    static int (*real)(const char *, const char *);
    JudgeChange("symlink", path);
    return Next(real, "symlink")(target, path);
}

int symlinkat(const char *target, int folder, const char *path)
{
    static int (*real)(const char *, int, const char *);
    if (ByPath(folder, path))
        JudgeChange("symlinkat", path);
    return Next(real, "symlinkat")(target, folder, path);
}

int unlink(const char *path)
{
    static int (*real)(const char *);
    JudgeChange("unlink", path);
    return Next(real, "unlink")(path);
}

int unlinkat(int folder, const char *path, int flags)
{
    static int (*real)(int, const char *, int);
    if (ByPath(folder, path))
        JudgeChange("unlinkat", path);
    return Next(real, "unlinkat")(folder, path, flags);
}

int remove(const char *path)
{
    static int (*real)(const char *);
    JudgeChange("remove", path);
    return Next(real, "remove")(path);
}

int mkdir(const char *path, mode_t mode)
{
    static int (*real)(const char *, mode_t);
    JudgeMake("mkdir", path);
    return Next(real, "mkdir")(path, mode);
}

int mkdirat(int folder, const char *path, mode_t mode)
{
    static int (*real)(int, const char *, mode_t);
    if (ByPath(folder, path))
        JudgeMake("mkdirat", path);
    return Next(real, "mkdirat")(folder, path, mode);
}

int rmdir(const char *path)
{
    static int (*real)(const char *);
    JudgeChange("rmdir", path);
    return Next(real, "rmdir")(path);
}

int truncate(const char *path, off_t length)
{
    static int (*real)(const char *, off_t);
    JudgeChange("truncate", path);
    return Next(real, "truncate")(path, length);
}

int truncate64(const char *path, off64_t length)
{
    static int (*real)(const char *, off64_t);
    JudgeChange("truncate64", path);
    return Next(real, "truncate64")(path, length);
}

int chmod(const char *path, mode_t mode)
{
    static int (*real)(const char *, mode_t);
    JudgeChange("chmod", path);
    return Next(real, "chmod")(path, mode);
}

int mkfifo(const char *path, mode_t mode)
{
    static int (*real)(const char *, mode_t);
    JudgeChange("mkfifo", path);
    return Next(real, "mkfifo")(path, mode);
}

} // extern "C"
