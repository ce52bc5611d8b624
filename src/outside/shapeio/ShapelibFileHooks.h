#ifndef SHAPELIBFILEHOOKS_H
#define SHAPELIBFILEHOOKS_H

#include <QByteArray>

#include <shapefil.h>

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

// The file system's hooks without shapelib's messages on standard error: the readers
// tell of damage themselves, once per file.
SAHooks QuietFileHooks();

#endif
