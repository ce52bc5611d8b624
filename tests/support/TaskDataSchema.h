#ifndef TASKDATASCHEMA_H
#define TASKDATASCHEMA_H

#include <QString>
#include <QStringList>

namespace TestSupport {

// What xmllint finds wrong in an exported task-data file against the ISO 11783-10 V4.3
// schemas kept under tests/data/isoxml-xsd, each file by the schema its name calls for:
// TASKDATA.XML, a time log's header TLGnnnnn.XML, LINKLIST.XML, and any other XML file
// as an external file. Empty when it validates.
QString TaskDataSchemaErrors(const QString &path);
// The same for every XML file of an exported folder, one text per file that does not
// validate; empty when all do.
QStringList TaskDataFolderSchemaErrors(const QString &folder);

} // namespace TestSupport

#endif
