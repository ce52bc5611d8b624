#ifndef EXPORTFILENAMES_H
#define EXPORTFILENAMES_H

#include <QString>

// Names of exported files are built from job and field names, which come from task
// data and the online service: they must stay inside the folder they are meant for.
namespace ExportFileNames {

// A single file-name component: not empty, no "/" or "\", not "." or "..", no zero byte.
bool IsPlainFileName(const QString &name);

} // namespace ExportFileNames

#endif
