// A task-data set on a drive of any content: the main file, a task file, a time
// log's header and binary file and a grid, read the way an import lists the set and
// checks its time logs and grids, and an export post-processes it.

#include "FuzzSupport.h"
#include "TTaskDataHelper.h"
#include "Task.h"

#include <QDate>
#include <QtEndian>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using namespace FuzzSupport;
using namespace TC::Task_data::Elements::Client;

// The files of an input after the main file, by their position.
const char *const SetFiles[] = {"TSK00001.xml", "TLG00001.xml", "TLG00001.bin", "GRD00001.bin"};

std::vector<QByteArray> Seeds(const QString &folder)
{
    // A job's task data as the console writes it, with an allocation and a time
    // log, post-processed as the export does.
    const QString file = folder + QStringLiteral("/TASKDATA.xml");
    Task_data root(QStringLiteral("Belvor Precision Agriculture"));
    Task task = root.create_tasks(true);
    task.id().set(1, true);
    Product_allocation allocation = task.create_product_allocation(true);
    allocation.set_attribute(QStringLiteral("A"), QStringLiteral("PDT1"));
    allocation.set_attribute(QStringLiteral("E"), QStringLiteral("DET1"));
    allocation.create_child(QStringLiteral("ASP"), true)
        .set_attribute(QStringLiteral("A"), QStringLiteral("2026-05-01T08:00:00"));
    task.add_time_log(Time_log(1));
    task.create_grid(true).set_attribute(QStringLiteral("G"), QStringLiteral("GRD00001"));
    root.get_element_man().save_to_xml(file.toUtf8(), false);
    const QByteArray header = "<TIM A=\"\" D=\"4\"><PTN A=\"\" B=\"\"/></TIM>";
    QByteArray binary(6, '\0');
    qToLittleEndian<quint32>(9 * 3600 * 1000, binary.data());
    qToLittleEndian<quint16>(quint16(QDate(1980, 1, 1).daysTo(QDate(2026, 5, 1))), binary.data() + 4);
    WriteFile(folder + QStringLiteral("/TLG00001.xml"), header);
    WriteFile(folder + QStringLiteral("/TLG00001.bin"), binary);
    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(file);
    const QByteArray main = ReadFile(file);

    const QByteArray external = "<ISO11783_TaskData VersionMajor=\"4\"><XFR A=\"TSK00001\" B=\"1\"/>"
                                "</ISO11783_TaskData>";
    const QByteArray taskFile = "<XFC><TSK A=\"TSK2\"><PAN A=\"PDT1\" E=\"DET1\"/><TLG A=\"TLG00001\"/>"
                                "<GRD G=\"GRD00001\"/></TSK></XFC>";
    return {JoinFiles({main, QByteArray(), header, binary, QByteArray("grid")}),
            JoinFiles({external, taskFile, header, binary})};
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
    const QString main = folder.Write(QStringLiteral("TASKDATA.xml"), files.front());
    for (size_t index = 1; index < files.size() && index <= std::size(SetFiles); ++index)
        folder.Write(QString::fromLatin1(SetFiles[index - 1]), files[index]);

    Touch(double(TTaskDataHelper::HasTaskDataFolder(folder.Path())));
    const QStringList listed = TTaskDataHelper::ReadTaskDataFolder(main);
    if (!listed.isEmpty())
        Taken();
    for (const QString &path : listed)
        Touch(path);
    for (const QString &damage : TTaskDataHelper::TrimDamagedTaskDataFiles(main))
        Touch(damage);
    TTaskDataHelper::InsertProductAllocationsAtTimeLogs(main);
    for (const QString &path : TTaskDataHelper::GetExternalFiles(main, QStringLiteral("TSK")))
        Touch(double(ReadFile(path).size()));
    Touch(double(ReadFile(main).size()));
    Touch(double(TTaskDataHelper::ImportCodingData(folder.Path(), main)));
    return 0;
}
