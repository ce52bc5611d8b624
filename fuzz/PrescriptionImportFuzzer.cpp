// A prescription of any content taken over into a job's task as a job restore does: a
// task with a zone vertex off the earth is refused, the others have their product
// groups, products, zone codes and treatment zones copied into the job's task data,
// which is written to its file and read back; the prescription thread's view of the
// zones is built from both.
//
// Read-back: the job's file holds all that the copy took of the prescription (the check
// a restore makes before it deletes the original), and the zones read from the job's
// file bound the same area with the same rates as those read from the prescription.
//
// Input: the prescription's TASKDATA.XML; each of its first two tasks is taken over.

#include "FuzzSupport.h"
#include "TTaskDataHelper.h"
#include "Task.h"
#include "Treatment_helper.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;
using namespace TC::Task_data::Elements::Client;
using TC::Task_data::Elements::Enhanced::Treatment_helper;

bool Damaged(const Task &task)
{
    for (int zone = 0; zone < task.num_treatment_zones(); ++zone) {
        if (task.get_treatment_zones(zone).outline_damaged())
            return true;
    }
    return false;
}

bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// What the prescription thread takes of the two tasks' zones agrees.
void CompareTreatments(const Task &source, const Task &copy)
{
    Treatment_helper original(source);
    Treatment_helper taken(copy);
    if (original.num_geo_products() != taken.num_geo_products())
        ReadBackFailed("the job's zones name other products");
    const QRectF a = original.get_bounding();
    const QRectF b = taken.get_bounding();
    if (!Same(a.left(), b.left()) || !Same(a.top(), b.top()) || !Same(a.width(), b.width())
        || !Same(a.height(), b.height()))
        ReadBackFailed("the job's zones bound another area");
    for (int product = 0; product < original.num_geo_products(); ++product) {
        if (original.product(product).min != taken.product(product).min
            || original.product(product).max != taken.product(product).max)
            ReadBackFailed("the job's zones carry other rates");
        const QPointF centre = a.center();
        if (original.treatment_from_point(centre, product, true) != taken.treatment_from_point(centre, product, true))
            ReadBackFailed("the job's zones give another rate at the centre");
    }
    Touch(double(taken.get_as_image(QRectF(), 0, Qt::red, 8, 8, 1.0, 0.5).width()));
}

// The prescriptions a farm office sends: two zones with rates, a default zone, a grid.
std::vector<QByteArray> Seeds(const QString &)
{
    return {R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <PGP A="PGP1" B="Fertiliser"/>
  <PDT A="PDT2" B="Urea" C="PGP1"/>
  <TSK A="TSK1" B="Spread" G="1" H="2">
    <TZN A="1" B="Low"><PLN A="1"><LSG A="1"><PNT A="2" C="52.1" D="-1.2"/><PNT A="2" C="52.2" D="-1.2"/><PNT A="2" C="52.2" D="-1.1"/></LSG></PLN><PDV A="0006" B="90000" C="PDT2"/></TZN>
    <TZN A="2" B="Default"><PDV A="0006" B="150000" C="PDT2"/></TZN>
    <GRD A="52.0" B="-1.3" C="0.001" D="0.001" E="8" F="8" G="GRD00001" H="64" I="2"/>
  </TSK>
</ISO11783_TaskData>
)",
            R"(<ISO11783_TaskData><PDT A="PDT1"/><PDT A="PDT2"/><TSK A="TSK1" B="Two"><TZN A="3" C="4"><PLN A="2"><LSG A="1"><PNT A="2" C="-33.9" D="151.2"/><PNT A="2" C="-33.8"/></LSG></PLN><PDV A="0001" B="-5" C="PDT1"/><PDV A="000B" B="2147483647" C="PDT2"/></TZN></TSK></ISO11783_TaskData>)"};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    // Refused zones are reported one warning each.
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Task_data source = TTaskDataHelper::ReadTaskData(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!source.valid())
        return 0;
    const TRunFolder folder;
    for (int index = 0; index < source.num_tasks() && index < 2; ++index) {
        Task sourceTask = source.get_tasks(index);
        if (Damaged(sourceTask))
            continue;
        // A grid comes with a binary file that a single input does not have.
        while (sourceTask.num_grid() > 0)
            sourceTask.remove_child(sourceTask.get_grid(0));
        Task_data job(QStringLiteral("Belvor Precision Agriculture"));
        job.set_taskdata_save_path(folder.Path());
        Task jobTask = job.create_tasks(true);
        jobTask.set_attribute(QStringLiteral("A"), QStringLiteral("TSK1"));
        jobTask.set_attribute(QStringLiteral("B"), QStringLiteral("Spring"));
        TTaskDataHelper::CopyProductGroups(source, job);
        TTaskDataHelper::CopyProducts(source, job);
        int options = TTaskDataHelper::CopyWholePrescription;
        TTaskDataHelper::CopyTaskTreatmentZones(sourceTask, jobTask, options);
        if (!TTaskDataHelper::HoldsPrescription(jobTask, sourceTask))
            ReadBackFailed("the job's task does not hold what was copied into it");

        const QString file = folder.FilePath(QStringLiteral("TASKDATA.XML"));
        if (!job.get_element_man().save_to_xml(file.toUtf8(), false))
            continue;
        const Task_data written = TTaskDataHelper::ReadTaskData(ReadFile(file));
        if (written.num_tasks() != 1)
            ReadBackFailed("the job's file does not hold its task");
        const Task writtenTask = written.get_tasks(0);
        if (!TTaskDataHelper::HoldsPrescription(writtenTask, sourceTask))
            ReadBackFailed("the job's file does not hold what was copied into its task");
        CompareTreatments(sourceTask, writtenTask);
        Taken();
    }
    return 0;
}
