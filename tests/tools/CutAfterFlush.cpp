// Loaded into the console's program ahead of Qt (LD_PRELOAD) by the power-cut test. Once
// the file named by AGTERM_CUT_ARMED exists, the program ends with SIGKILL the moment it
// has flushed the file named by AGTERM_CUT_AFTER_FLUSH: a power cut at that very point of
// a write, wherever the machine's load would have let a watching process's kill land.
//
// With AGTERM_SYNC_JOURNAL set, every sync of a file and every rename is appended to that
// journal as the program makes it ("S size path", "R from<TAB>to", "U from<TAB>to" for a
// rename that failed), so that the test can
// cut each file back to what had reached the medium when the power went. A folder's rename
// is journalled as "F from<TAB>to" and a folder's sync as "D path": a renamed folder keeps
// its new name at a cut only once the folder holding it has been synced.
//
// Once AGTERM_CUT_ARMED exists, AGTERM_CUT_AFTER_RENAME_TO ends the program the moment it
// has renamed something to that path, and AGTERM_CUT_AFTER_SYNC the moment it has synced that
// file or folder.
// AGTERM_CUT_PROGRAM limits all of it to the program of that name, where the preload reaches
// the other programs of a session too.
#include <QFileDevice>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Whether the preload acts in this program.
bool InTheProgram()
{
    static const bool acts = [] {
        const char *const program = std::getenv("AGTERM_CUT_PROGRAM");
        if (!program)
            return true;
        char path[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0)
            return false;
        const std::string exe(path, std::size_t(length));
        return exe.substr(exe.rfind('/') + 1) == program;
    }();
    return acts;
}

bool Armed()
{
    static const char *const armed = std::getenv("AGTERM_CUT_ARMED");
    return armed && access(armed, F_OK) == 0;
}

} // namespace

bool QFileDevice::flush()
{
    using Flush = bool (*)(QFileDevice *);
    static const Flush real = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "_ZN11QFileDevice5flushEv"));
    static const char *const target = std::getenv("AGTERM_CUT_AFTER_FLUSH");
    static const char *const armed = std::getenv("AGTERM_CUT_ARMED");
    const bool flushed = real && real(this);
    if (target && armed && access(armed, F_OK) == 0
        && QFileInfo(fileName()).canonicalFilePath() == QFileInfo(QString::fromLocal8Bit(target)).canonicalFilePath())
        raise(SIGKILL);
    return flushed;
}

namespace {

// One line, written whole before the call it records returns: a kill right after it
// finds the line in the journal.
void Journal(const std::string &line)
{
    static const char *const journal = std::getenv("AGTERM_SYNC_JOURNAL");
    if (!journal)
        return;
    const int out = ::open(journal, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (out < 0)
        return;
    const std::string whole = line + '\n';
    ssize_t written = ::write(out, whole.data(), whole.size());
    (void)written;
    ::close(out);
}

// The same path as the environment names it, both made absolute and free of links.
bool SamePath(const std::string &path, const char *variable)
{
    const char *const named = std::getenv(variable);
    if (!named)
        return false;
    char left[PATH_MAX];
    char right[PATH_MAX];
    return realpath(path.c_str(), left) && realpath(named, right) && std::strcmp(left, right) == 0;
}

void JournalSync(int descriptor)
{
    if (!InTheProgram())
        return;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
        return;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return;
    const std::string synced(path, std::size_t(length));
    if (S_ISDIR(status.st_mode))
        Journal("D " + synced);
    else
        Journal("S " + std::to_string(status.st_size) + ' ' + synced);
    if (Armed() && SamePath(synced, "AGTERM_CUT_AFTER_SYNC"))
        raise(SIGKILL);
}

bool IsFolder(const std::string &path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A relative name is the working folder's.
std::string Absolute(const char *path)
{
    if (path[0] == '/')
        return path;
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? std::string(folder) + '/' + path : std::string(path);
}

template<typename Call>
Call Next(const char *name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int descriptor)
{
    static const auto real = Next<int (*)(int)>("fsync");
    const int result = real(descriptor);
    if (result == 0)
        JournalSync(descriptor);
    return result;
}

extern "C" int fdatasync(int descriptor)
{
    static const auto real = Next<int (*)(int)>("fdatasync");
    const int result = real(descriptor);
    if (result == 0)
        JournalSync(descriptor);
    return result;
}

// A rename is journalled before it is made, and taken back ("U") when it fails: a kill
// between the call and its line would leave a renamed file that the journal does not know
// (its synced size then taken from the file it replaced). The test takes a last rename as
// made only where its source is gone.
void JournalRename(const std::string &from, const std::string &to, int result)
{
    if (!InTheProgram())
        return;
    if (result != 0)
        Journal("U " + from + '\t' + to);
    else if (Armed() && SamePath(to, "AGTERM_CUT_AFTER_RENAME_TO"))
        raise(SIGKILL);
}

// Journalled before the call, a folder's rename by its kind of line.
void JournalRenameCall(const std::string &from, const std::string &to)
{
    if (InTheProgram())
        Journal((IsFolder(from) ? "F " : "R ") + from + '\t' + to);
}

extern "C" int rename(const char *from, const char *to)
{
    static const auto real = Next<int (*)(const char *, const char *)>("rename");
    const std::string source = Absolute(from);
    const std::string target = Absolute(to);
    JournalRenameCall(source, target);
    const int result = real(from, to);
    JournalRename(source, target, result);
    return result;
}

// Qt renames a file without replacing another through this one.
extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static const auto real = Next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    if (fromFolder != AT_FDCWD || toFolder != AT_FDCWD)
        return real(fromFolder, from, toFolder, to, flags);
    const std::string source = Absolute(from);
    const std::string target = Absolute(to);
    JournalRenameCall(source, target);
    const int result = real(fromFolder, from, toFolder, to, flags);
    JournalRename(source, target, result);
    return result;
}
