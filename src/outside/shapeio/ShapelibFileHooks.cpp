/*
 * Gives shapelib file hooks that read from byte arrays in memory, and gives the readers one place
 * to fetch a layer's files whole. Both sides hang on a thread-local pointer: a constructor points
 * it at its own member and keeps the previous value, and the destructor puts that value back.
 * Objects of one class on a thread must therefore be destroyed in the reverse order of their
 * creation.
 */
#include "ShapelibFileHooks.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

thread_local const std::vector<std::pair<QByteArray, QByteArray>> *Served = nullptr;
thread_local const ShapelibFileSource::Reader *Source = nullptr;

// The byte array shares its data with the served entry, so an open handle stays good when further
// files are served.
struct MemoryFile
{
    QByteArray bytes;
    SAOffset position = 0;
};

SAFile OpenServedFile(const char *name, const char *access)
{
    if (!Served || std::strpbrk(access, "wa+"))
        return nullptr;
    const QByteArray wanted(name);
    // The first suffix that fits wins, and case counts: bytes served later under the same suffix
    // are never reached.
    for (const auto &[suffix, bytes] : *Served) {
        if (wanted.endsWith(suffix))
            return reinterpret_cast<SAFile>(new MemoryFile{bytes, 0});
    }
    return nullptr;
}

MemoryFile *Of(SAFile file)
{
    return reinterpret_cast<MemoryFile *>(file);
}

SAOffset Read(void *buffer, SAOffset size, SAOffset count, SAFile file)
{
    MemoryFile *memory = Of(file);
    const SAOffset length = static_cast<SAOffset>(memory->bytes.size());
    // A zero size would divide by zero below, and a position past the end would wrap the unsigned
    // subtraction.
    if (size == 0 || memory->position >= length)
        return 0;
    // As fread does, a short read still gives the bytes there are: shapelib reads a code-page
    // file as one element of a buffer's size.
    const SAOffset bytes = std::min(count * size, length - memory->position);
    std::memcpy(buffer, memory->bytes.constData() + memory->position, bytes);
    memory->position += bytes;
    // Counts whole elements only: with 10 bytes left, a request for 3 elements of 4 copies all 10
    // and returns 2.
    return bytes / size;
}

SAOffset Write(void *, SAOffset, SAOffset, SAFile)
{
    return 0;
}

SAOffset Seek(SAFile file, SAOffset offset, int whence)
{
    MemoryFile *memory = Of(file);
    // The offset type is unsigned, so a step backwards arrives as a huge number; the signed cast
    // makes it negative again.
    long long target = static_cast<long>(offset);
    if (whence == SEEK_CUR)
        target += static_cast<long long>(memory->position);
    else if (whence == SEEK_END)
        target += memory->bytes.size();
    else if (whence != SEEK_SET)
        return static_cast<SAOffset>(-1);
    if (target < 0)
        return static_cast<SAOffset>(-1);
    memory->position = static_cast<SAOffset>(target);
    return 0;
}

SAOffset Tell(SAFile file)
{
    return Of(file)->position;
}

int Flush(SAFile)
{
    return 0;
}

int Close(SAFile file)
{
    delete Of(file);
    return 0;
}

int Remove(const char *)
{
    return -1;
}

void Silent(const char *)
{
}

double Atof(const char *text)
{
    return std::atof(text);
}

} // namespace

ShapelibMemoryFiles::ShapelibMemoryFiles() : m_Outer(Served)
{
    m_Hooks = {OpenServedFile, Read, Write, Seek, Tell, Flush, Close, Remove, Silent, Atof};
    Served = &m_Files;
}

ShapelibMemoryFiles::~ShapelibMemoryFiles()
{
    Served = m_Outer;
}

void ShapelibMemoryFiles::Serve(const char *suffix, const QByteArray &bytes)
{
    m_Files.emplace_back(QByteArray(suffix), bytes);
}

SAHooks QuietFileHooks()
{
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.Error = Silent;
    return hooks;
}

ShapelibFileSource::ShapelibFileSource(Reader reader) : m_Reader(std::move(reader)), m_Outer(Source)
{
    Source = &m_Reader;
}

ShapelibFileSource::~ShapelibFileSource()
{
    Source = m_Outer;
}

bool ShapelibFileSource::ReadWhole(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    if (Source)
        return (*Source)(path, bytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll returns what it got before an error, so only the error state tells a whole file from
    // a partial one.
    return file.error() == QFileDevice::NoError;
}

QString LayerFile(const QString &path, const char *suffix)
{
    const QFileInfo info(path);
    // Only the last extension goes: "roads.v2.shp" with ".dbf" gives "roads.v2.dbf".
    const QString base = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    const QString lower = base + QLatin1String(suffix);
    const QString upper = base + QString::fromLatin1(suffix).toUpper();
    return QFileInfo::exists(lower) || !QFileInfo::exists(upper) ? lower : upper;
}
