// A task-data file on a USB drive as the task-data import reads it before any import: its
// tasks counted in its text and in the task files it refers to.

#include "FuzzSupport.h"
#include "TImportTaskData.h"

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

std::vector<QByteArray> Seeds(const QString &)
{
    const QByteArray main = "<ISO11783_TaskData VersionMajor=\"4\" DataTransferOrigin=\"1\">\n"
                            "<TSK A=\"TSK1\" B=\"Spraying\"/>\n<XFR A=\"TSK00001\" B=\"1\"/>\n</ISO11783_TaskData>\n";
    const QByteArray external = "<XFC><TSK A=\"TSK2\"/><TSK A=\"TSK3\"/></XFC>";
    return {JoinFiles({main, external}), JoinFiles({main})};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const TRunFolder folder;
    const QString main = folder.Write(QStringLiteral("TASKDATA.XML"), files.front());
    if (files.size() > 1)
        folder.Write(QStringLiteral("tsk00001.xml"), files[1]);
    QString refusal;
    const int tasks = TImportTaskData::GetNumberOfTasks(folder.Path(), main, &refusal);
    if (tasks > 0)
        Taken();
    Touch(double(tasks));
    Touch(refusal);
    Touch(double(TImportTaskData::FindTaskDataFiles({QStringLiteral("taskdata.xml")}, folder.Path(), 1).size()));
    return 0;
}
