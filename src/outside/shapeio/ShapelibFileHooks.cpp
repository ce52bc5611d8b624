#include "ShapelibFileHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

thread_local const std::vector<std::pair<QByteArray, QByteArray>> *Served = nullptr;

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
    if (size == 0 || memory->position >= length)
        return 0;
    const SAOffset whole = std::min(count, (length - memory->position) / size);
    std::memcpy(buffer, memory->bytes.constData() + memory->position, whole * size);
    memory->position += whole * size;
    return whole;
}

SAOffset Write(void *, SAOffset, SAOffset, SAFile)
{
    return 0;
}

SAOffset Seek(SAFile file, SAOffset offset, int whence)
{
    MemoryFile *memory = Of(file);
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
