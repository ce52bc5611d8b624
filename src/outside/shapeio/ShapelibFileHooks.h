#ifndef SHAPELIBFILEHOOKS_H
#define SHAPELIBFILEHOOKS_H

#include <QByteArray>
#include <QString>

#include <shapefil.h>

#include <functional>
#include <utility>
#include <vector>

// shapelib trusts what a file's header claims: a damaged index makes it allocate for
// millions of records, a main-file header decides how far it reads. The readers hand it
// files they have checked and rebuilt in memory instead, through this object's hooks.
// The hooks carry no context of their own, so the files are served to shapelib calls
// made on the thread that created the object, while it lives; any other name does not
// exist, and nothing can be written.
class ShapelibMemoryFiles
{
public:
    ShapelibMemoryFiles();
    ~ShapelibMemoryFiles();
    ShapelibMemoryFiles(const ShapelibMemoryFiles &) = delete;
    ShapelibMemoryFiles &operator=(const ShapelibMemoryFiles &) = delete;

    // A file whose name ends in suffix (".shp", ".shx") reads as bytes.
    void Serve(const char *suffix, const QByteArray &bytes);
    SAHooks *Hooks() { return &m_Hooks; }

private:
    using Files = std::vector<std::pair<QByteArray, QByteArray>>;

    Files m_Files;
    const Files *m_Outer;
    SAHooks m_Hooks;
};

// Where the readers take a layer's files from, whole: straight from the file system,
// unless a caller on the same thread holds one of these while it reads. A drive's files
// are then read through the caller's own walk, which refuses what a path alone would
// follow, and a file it refuses does not exist for the readers.
class ShapelibFileSource
{
public:
    using Reader = std::function<bool(const QString &path, QByteArray &bytes)>;
    explicit ShapelibFileSource(Reader reader);
    ~ShapelibFileSource();
    ShapelibFileSource(const ShapelibFileSource &) = delete;
    ShapelibFileSource &operator=(const ShapelibFileSource &) = delete;

    static bool ReadWhole(const QString &path, QByteArray &bytes);

private:
    Reader m_Reader;
    const Reader *m_Outer;
};

// The file of path's layer with suffix (".shp", ".shx", ".dbf", ".cpg"): its lower-case
// name unless only the upper-case one is there.
QString LayerFile(const QString &path, const char *suffix);

// The file system's hooks without shapelib's messages on standard error: the readers
// tell of damage themselves, once per file.
SAHooks QuietFileHooks();

#endif
