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
// runs; and in a test program, always, the stick of the system root it points the console
// at (AGTERM_SYSROOT, followed as it is set and unset), so that no test needs to remember
// to watch it. There the calls made straight from a test's own code (the innermost frame
// of our sources one below a "tests" folder, as the sanitizer's symbolizer names it) are
// its fixtures and checks, not judged; a test's check that goes through a console library
// by path (a shapefile reader) says so with its own hand (agterm_drive_guard_own_hand).
// Whatever the console's code does there by path, whichever test calls it, fails.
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));
extern "C" void __sanitizer_symbolize_pc(void *pc, const char *format, char *out, size_t size) __attribute__((weak));

namespace {

constexpr int MaxRoots = 16;

// The watched roots, each as spelt and as the file system resolves it.
struct TRoots
{
    int count = 0;
    char paths[MaxRoots * 2][PATH_MAX];
};

// The roots are changed while the console's threads judge their calls (the system root
// is set again between a test's steps): a new set is written into the buffer not in use
// and then published, so that a judge reads a whole set, old or new, without a lock.
TRoots RootBuffers[2];
std::atomic<const TRoots *> Roots{&RootBuffers[0]};
std::atomic<bool> Watching{false};
pthread_mutex_t RootsLock = PTHREAD_MUTEX_INITIALIZER;
// Those handed over (AGTERM_WATCHED_DRIVES, agterm_drive_guard_watch) and the stick of
// the followed system root, as given; joined into the published set.
char Given[PATH_MAX * 2];
char SystemStick[PATH_MAX];
bool FollowSystemRoot = false;
bool Census = false;
// In the static block of thread storage (the guard is loaded at the start, never later):
// a call the sanitizer's start-up makes before thread storage can be given out dynamically
// finds it there.
#define AGTERM_GUARD_THREAD thread_local __attribute__((tls_model("initial-exec")))
AGTERM_GUARD_THREAD bool InGuard = false;
// A thread of the test's own (one that frees a reader held up on a pipe) is not judged.
AGTERM_GUARD_THREAD bool OwnThread = false;
// Depth of the test's own hand on this thread: its fixtures and checks, not judged.
AGTERM_GUARD_THREAD int OwnHand = 0;
// The calls of the guard's own test stand for the console's: its code is judged too.
AGTERM_GUARD_THREAD bool JudgeTestCode = false;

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

// The real path of path, or of its longest part that exists with the rest appended: a
// drive not made yet is watched where it will be made.
bool ResolveAsFarAsItExists(const char *path, char *resolved)
{
    char head[PATH_MAX];
    std::strcpy(head, path);
    size_t length = std::strlen(head);
    while (length > 1) {
        if (realpath(head, resolved)) {
            const char *rest = path + length;
            if (std::strlen(resolved) + std::strlen(rest) >= PATH_MAX)
                return false;
            if (std::strcmp(resolved, "/") == 0 && rest[0] == '/')
                resolved[0] = '\0';
            std::strcat(resolved, rest);
            return true;
        }
        char *slash = std::strrchr(head, '/');
        if (!slash)
            return false;
        length = size_t(slash - head);
        if (length == 0)
            break;
        *slash = '\0';
    }
    return false;
}

void AddRoot(TRoots &roots, const char *root, size_t size)
{
    if (size == 0 || size >= PATH_MAX || roots.count + 2 > MaxRoots * 2)
        return;
    char *spelt = roots.paths[roots.count];
    std::memcpy(spelt, root, size);
    spelt[size] = '\0';
    if (spelt[0] != '/')
        return;
    Clean(spelt);
    ++roots.count;
    char resolved[PATH_MAX];
    if (ResolveAsFarAsItExists(spelt, resolved) && std::strcmp(resolved, spelt) != 0) {
        std::strcpy(roots.paths[roots.count], resolved);
        ++roots.count;
    }
}

void AddRoots(TRoots &roots, const char *list)
{
    for (const char *p = list; p && *p;) {
        const char *end = std::strchr(p, ':');
        const size_t size = end ? size_t(end - p) : std::strlen(p);
        AddRoot(roots, p, size);
        p += size;
        if (*p == ':')
            ++p;
    }
}

// Publishes the given roots and the system root's stick; with RootsLock held.
void Publish()
{
    const bool inGuard = InGuard;
    InGuard = true;
    TRoots &next = Roots.load() == &RootBuffers[0] ? RootBuffers[1] : RootBuffers[0];
    next.count = 0;
    AddRoots(next, Given);
    if (SystemStick[0])
        AddRoot(next, SystemStick, std::strlen(SystemStick));
    Roots.store(&next);
    Watching.store(next.count > 0);
    InGuard = inGuard;
}

void SetRoots(const char *list)
{
    pthread_mutex_lock(&RootsLock);
    Given[0] = '\0';
    if (list && std::strlen(list) < sizeof Given)
        std::strcpy(Given, list);
    Publish();
    pthread_mutex_unlock(&RootsLock);
}

// The stick of a system root, where the console finds it: "<root>/media/usb".
void FollowSystemRootValue(const char *root)
{
    pthread_mutex_lock(&RootsLock);
    SystemStick[0] = '\0';
    if (FollowSystemRoot && root && root[0] == '/' && std::strlen(root) + 11 < sizeof SystemStick) {
        std::strcpy(SystemStick, root);
        std::strcat(SystemStick, "/media/usb");
    }
    Publish();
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
    Census = std::getenv("AGTERM_DRIVE_GUARD_CENSUS") != nullptr;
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
    const TRoots &roots = *Roots.load();
    for (int i = 0; i < roots.count && where < 2; ++i) {
        const char *root = roots.paths[i];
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

// Whose code a source file is: 1 the test's own (below a "tests" folder), 2 the console's
// (below "src"), 0 neither (the C library, Qt, the system's headers).
int OwnerOf(const char *file)
{
    if (file[0] != '/' || std::strncmp(file, "/usr/", 5) == 0 || std::strlen(file) >= PATH_MAX)
        return 0;
    char clean[PATH_MAX];
    std::strcpy(clean, file);
    Clean(clean);
    if (std::strstr(clean, "/tests/tools/DriveGuard"))
        return 0;
    const char *test = nullptr;
    const char *console = nullptr;
    for (const char *p = std::strstr(clean, "/tests/"); p; p = std::strstr(p + 1, "/tests/"))
        test = p;
    for (const char *p = std::strstr(clean, "/src/"); p; p = std::strstr(p + 1, "/src/"))
        console = p;
    if (!test && !console)
        return 0;
    return test > console ? 1 : 2;
}

// The console's sources known to reach a drive by path still, whose calls are let through
// with a line on standard error until they go through the walk: Qt's settings class reads
// and writes a settings file on a drive by its path.
const char *const NotYetWalked[] = {"/src/outside/confstore/TCheckedSettings.cpp"};

bool NotYetWalkedSource(const char *file)
{
    for (const char *known : NotYetWalked) {
        const size_t length = std::strlen(file);
        const size_t size = std::strlen(known);
        if (length >= size && std::strcmp(file + length - size, known) == 0)
            return true;
    }
    return false;
}

enum class EMaker
{
    Console, // the console's code, or nothing told
    Test,    // straight from a test's own code
    Known    // the console's code through a source not yet walked
};

EMaker MakerOfFrames(void *const *frames, int count);

// The stacks told already, by a digest of their frames, with their maker (plus one).
std::atomic<std::uint64_t> Told[4096];

// Who made the call: the innermost frame of a source of ours, inlined ones first, a test's
// or the console's; a console's call through a source of NotYetWalked on its way is known.
// Only a test program asks, and only for a call on a watched drive, so its cost is that of
// the rare case.
EMaker MakerOfTheCall()
{
    if (!FollowSystemRoot || !__sanitizer_symbolize_pc)
        return EMaker::Console;
    void *frames[64];
    const int count = backtrace(frames, 64);
    // Each stack is told once: a loop of a test's (swapping a file for a link as fast as
    // it can) pays the symbolizer at its first turn only.
    std::uint64_t hash = 14695981039346656037ull;
    for (int i = 1; i < count; ++i)
        hash = (hash ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(frames[i]))) * 1099511628211ull;
    hash &= ~std::uint64_t(3);
    std::atomic<std::uint64_t> &slot = Told[hash % (sizeof Told / sizeof Told[0])];
    const std::uint64_t told = slot.load(std::memory_order_relaxed);
    if ((told & ~std::uint64_t(3)) == hash && (told & 3) != 0)
        return EMaker((told & 3) - 1);
    const EMaker maker = MakerOfFrames(frames, count);
    slot.store(hash | (std::uint64_t(maker) + 1), std::memory_order_relaxed);
    return maker;
}

EMaker MakerOfFrames(void *const *frames, int count)
{
    int owner = 0;
    for (int i = 1; i < count; ++i) {
        char files[4096];
        files[0] = files[1] = '\0';
        __sanitizer_symbolize_pc(static_cast<char *>(frames[i]) - 1, "%s", files, sizeof files - 1);
        files[sizeof files - 1] = '\0';
        // One file a frame, the inlined ones first, each ended by a null, an empty one last.
        for (const char *file = files; *file && file < files + sizeof files - 1; file += std::strlen(file) + 1) {
            char clean[PATH_MAX];
            if (file[0] != '/' || std::strlen(file) >= sizeof clean)
                continue;
            std::strcpy(clean, file);
            Clean(clean);
            if (owner == 0)
                owner = OwnerOf(clean);
            if (owner == 1)
                return EMaker::Test;
            if (NotYetWalkedSource(clean))
                return EMaker::Known;
            // Up to the test's own frame, a known source on the way still counts.
            if (OwnerOf(clean) == 1)
                return EMaker::Console;
        }
    }
    return EMaker::Console;
}

void Breach(const char *call, const char *path)
{
    // A test's own fixture or check, straight from its code.
    InGuard = true;
    const EMaker maker = MakerOfTheCall();
    InGuard = false;
    if (maker == EMaker::Test && !JudgeTestCode)
        return;
    if (maker == EMaker::Known) {
        char note[PATH_MAX + 128];
        const int size = std::snprintf(note, sizeof note, "Drive guard: %s(\"%s\") by a path, known, not yet walked\n",
                                       call, path);
        if (size > 0)
            (void)!write(STDERR_FILENO, note, size_t(size < int(sizeof note) ? size : int(sizeof note) - 1));
        return;
    }
    char message[PATH_MAX + 256];
    const int length = std::snprintf(message, sizeof message,
                                     "\nDrive guard: %s(\"%s\") reaches a watched drive by a path, not through the "
                                     "walk from the drive's root; the caller (a test's fixture made through the "
                                     "console's code goes in TestSupport::OwnHand):\n",
                                     call, path);
    if (length > 0)
        (void)!write(STDERR_FILENO, message, size_t(length < int(sizeof message) ? length : int(sizeof message) - 1));
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
    } else {
        void *frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }
    // A census of every such call of a whole program (AGTERM_DRIVE_GUARD_CENSUS set)
    // lets the call through and goes on.
    if (!Census)
        std::abort();
}

// Whether the call is judged at all: the guard watches, and this is no call of its own.
bool Judged(const char *path)
{
    // Nothing watched (as at the start, before thread storage is set up): nothing else read.
    if (!path || !Watching.load(std::memory_order_relaxed))
        return false;
    return !InGuard && !OwnThread && OwnHand == 0;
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

void agterm_drive_guard_own_hand(int entering)
{
    OwnHand += entering ? 1 : -1;
}

void agterm_drive_guard_judge_test_code(int judged)
{
    JudgeTestCode = judged != 0;
}

void agterm_drive_guard_follow_system_root()
{
    // Without the symbolizer the test's code is not told from the console's: only the
    // drives a test names around the console's code are watched then.
    if (!__sanitizer_symbolize_pc)
        return;
    pthread_mutex_lock(&RootsLock);
    FollowSystemRoot = true;
    pthread_mutex_unlock(&RootsLock);
    FollowSystemRootValue(std::getenv("AGTERM_SYSROOT"));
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

// The system root as the test program sets it: its stick is watched from then on.
int setenv(const char *name, const char *value, int overwrite)
{
    static int (*real)(const char *, const char *, int);
    const int result = Next(real, "setenv")(name, value, overwrite);
    if (result == 0 && std::strcmp(name, "AGTERM_SYSROOT") == 0)
        FollowSystemRootValue(std::getenv("AGTERM_SYSROOT"));
    return result;
}

int unsetenv(const char *name)
{
    static int (*real)(const char *);
    const int result = Next(real, "unsetenv")(name);
    if (result == 0 && std::strcmp(name, "AGTERM_SYSROOT") == 0)
        FollowSystemRootValue(nullptr);
    return result;
}

int putenv(char *assignment)
{
    static int (*real)(char *);
    const int result = Next(real, "putenv")(assignment);
    if (result == 0 && std::strncmp(assignment, "AGTERM_SYSROOT", 14) == 0 &&
        (assignment[14] == '=' || assignment[14] == '\0'))
        FollowSystemRootValue(std::getenv("AGTERM_SYSROOT"));
    return result;
}

} // extern "C"
