/*
 * Checks that a prescription is copied from one task data into the running task of another, and
 * that the copy can be verified before the source is given up. The fixture writes a prescription
 * with its grid files to one folder, loads it and creates an empty job in a second folder; the
 * tests then copy product groups, products and the task's zones, codes and grid. Links between
 * elements are plain numbers that the copy keeps, and an attribute counts as absent by its flag,
 * not by a value of 0. HoldsPrescription compares the job with the source after a round trip
 * through the file. A separate test at the end covers the order of product allocations.
 */
#include "TTaskDataHelper.h"

#include "Task.h"
#include "TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

using namespace TC::Task_data::Elements::Client;

namespace {

// A prescription from a farm office: two products of one group, a task with two zones
// (one with a polygon, the other with rates only) and two grids.
const char Prescription[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <PGP A="PGP4" B="Fertiliser"/>
  <PDT A="PDT3" B="Urea" C="PGP4" D="VPN7"/>
  <PDT A="PDT5" B="Lime"/>
  <TSK A="TSK1" B="Spread" G="1" H="1" J="9">
    <TZN A="1" B="Low" C="2">
      <PLN A="1" B="Zone 1">
        <LSG A="1" C="300">
          <PNT A="2" B="corner" C="52.1" D="-1.25"/>
          <PNT A="2" C="52.2" D="-1.5"/>
        </LSG>
      </PLN>
      <PDV A="0006" B="120000" C="PDT3" D="DET2"/>
    </TZN>
    <TZN A="2">
      <PDV A="0006" B="90000"/>
    </TZN>
    <GRD A="52.0" B="-1.75" C="0.0001" D="0.00015" E="20" F="10" G="GRD00001" H="200" I="2" J="1"/>
    <GRD A="1" B="1" C="1" D="1" E="1" F="1" G="GRD00002" I="1"/>
  </TSK>
</ISO11783_TaskData>
)";

// The prescription as loaded from its own folder, with the grid's binary files, and
// the console's running task in a task data of another folder.
class TaskDataCopyTest : public ::testing::Test
{
protected:
    // Also called by hand inside loops: it loads the source afresh and puts a new job in place of
    // the old, so changes made to either in one pass do not reach the next.
    void SetUp() override
    {
        QDir().mkpath(SourceFolder());
        QDir().mkpath(JobFolder());
        // The files have to be on disk before the load further down, and the folders before the
        // files.
        ASSERT_TRUE(TestSupport::WriteFile(SourceFolder() + "/TASKDATA.XML", Prescription));
        ASSERT_TRUE(TestSupport::WriteFile(SourceFolder() + "/GRD00001.bin", GridBytes()));
        ASSERT_TRUE(TestSupport::WriteFile(SourceFolder() + "/GRD00002.bin", "second"));
        m_From = TTaskDataHelper::LoadTaskData(SourceFolder() + "/TASKDATA.XML");
        ASSERT_EQ(m_From.num_tasks(), 1);
        m_To = Task_data(QStringLiteral("Belvor Precision Agriculture"));
        // The save path is where a grid's binary file lands, so it is set before anything is
        // copied.
        m_To.set_taskdata_save_path(JobFolder());
        m_Job = TTaskDataHelper::CreateTask(m_To, "Miller", "Home Farm", "North", "Spring");
    }

    // Both folders end in TASKDATA and differ in their parent, which lets a test reach from one
    // into the other with a relative path.
    QString SourceFolder() const { return m_Folder.filePath(QStringLiteral("Imported/TASKDATA")); }
    QString JobFolder() const { return m_Folder.filePath(QStringLiteral("Job/TASKDATA")); }
    // One byte for each of the grid's 20 by 10 cells, 200 in all as the H attribute says. Cells 0,
    // 3, 6 and so on hold 2, the others 1, so a shifted or cut copy does not compare equal.
    static QByteArray GridBytes()
    {
        QByteArray bytes;
        for (int cell = 0; cell < 200; ++cell)
            bytes.append(char(cell % 3 ? 1 : 2));
        return bytes;
    }
    // Returns a handle on the loaded element, not a copy: what a test sets through it changes
    // m_From.
    Task Source() const { return m_From.get_tasks(0); }

    // Reads an attribute and fails the test when it has no value. The test goes on with a default
    // value then, so an absent attribute cannot pass for a real 0.
    template <typename T>
    static T Get(const TC::Task_data::Attributes::Client::Value<T> &attribute)
    {
        T value {};
        EXPECT_TRUE(attribute.get(value));
        return value;
    }

    QTemporaryDir m_Folder;
    Task_data m_From;
    Task_data m_To;
    Task m_Job;
};

TEST_F(TaskDataCopyTest, AWholePrescriptionComesOverWithItsNumbersAndGridFile)
{
    ASSERT_TRUE(TTaskDataHelper::CopyProductGroups(m_From, m_To));
    ASSERT_TRUE(TTaskDataHelper::CopyProducts(m_From, m_To));
    // A variable, as the options are read again after the call: they have to come back unchanged,
    // which also pins the value of CopyWholePrescription.
    int options = TTaskDataHelper::CopyWholePrescription;
    ASSERT_TRUE(TTaskDataHelper::CopyTaskTreatmentZones(Source(), m_Job, options));
    EXPECT_EQ(options, 0x1B80);

    ASSERT_EQ(m_To.num_product_groups(), 1);
    EXPECT_EQ(Get(m_To.get_product_groups(0).id()), 4);
    EXPECT_EQ(Get(m_To.get_product_groups(0).designator()), QStringLiteral("Fertiliser"));
    ASSERT_EQ(m_To.num_products(), 2);
    const Product urea = m_To.get_products(0);
    // Products keep their numbers and are not counted anew from 1, so the PDT3 of a rate still
    // means Urea in the copy.
    EXPECT_EQ(Get(urea.id()), 3);
    EXPECT_EQ(Get(urea.product_group_id()), 4);
    // The prescription has no element for VPN7; the number of the link comes over all the same.
    EXPECT_EQ(Get(urea.value_presentation_id()), 7);
    // Links the source lacks stay absent in the copy.
    EXPECT_FALSE(m_To.get_products(1).product_group_id().is_flag_set_included());
    EXPECT_FALSE(m_To.get_products(1).value_presentation_id().is_flag_set_included());

    // The task gives H and J but no I, so two of the three codes arrive and the one for a lost
    // position stays absent.
    EXPECT_EQ(Get(m_Job.default_treatment_zone_code()), 1);
    EXPECT_FALSE(m_Job.position_lost_treatment_zone_code().is_flag_set_included());
    EXPECT_EQ(Get(m_Job.out_of_field_treatment_zone_code()), 9);

    ASSERT_EQ(m_Job.num_treatment_zones(), 2);
    const Treatment_zone low = m_Job.get_treatment_zones(0);
    EXPECT_EQ(Get(low.code()), 1);
    EXPECT_EQ(Get(low.designator()), QStringLiteral("Low"));
    EXPECT_EQ(Get(low.colour()), 2);
    ASSERT_EQ(low.num_polygon(), 1);
    const Polygon polygon = low.get_polygon(0);
    EXPECT_EQ(Get(polygon.type()), 1);
    // The source polygon is named "Zone 1", yet the name is not taken. The same goes for the
    // ring's width of 300, the point's name "corner" and the rate's DET2, each checked below.
    EXPECT_FALSE(polygon.designator().is_flag_set_included());
    ASSERT_EQ(polygon.num_linestring(), 1);
    const Linestring ring = polygon.get_linestring(0);
    EXPECT_FALSE(ring.width().is_flag_set_included());
    ASSERT_EQ(ring.num_point(), 2);
    EXPECT_EQ(Get(ring.get_point(1).type()), 2);
    EXPECT_DOUBLE_EQ(Get(ring.get_point(1).north()), 52.2);
    EXPECT_DOUBLE_EQ(Get(ring.get_point(1).east()), -1.5);
    EXPECT_FALSE(ring.get_point(0).designator().is_flag_set_included());
    ASSERT_EQ(low.num_process_data_variable(), 1);
    const Process_data_variable rate = low.get_process_data_variable(0);
    EXPECT_EQ(Get(rate.ddi()), 6);
    // The rate comes over as the raw integer of the file, with no scaling.
    EXPECT_EQ(Get(rate.value()), 120000);
    EXPECT_EQ(Get(rate.product_id()), 3);
    EXPECT_FALSE(rate.device_element_id().is_flag_set_included());
    const Treatment_zone plain = m_Job.get_treatment_zones(1);
    EXPECT_FALSE(plain.designator().is_flag_set_included());
    EXPECT_FALSE(plain.colour().is_flag_set_included());
    EXPECT_FALSE(plain.get_process_data_variable(0).product_id().is_flag_set_included());

    // Only the first grid, with its file byte for byte.
    ASSERT_EQ(m_Job.num_grid(), 1);
    const Grid grid = m_Job.get_grid(0);
    EXPECT_DOUBLE_EQ(Get(grid.minimum_north()), 52.0);
    EXPECT_DOUBLE_EQ(Get(grid.minimum_east()), -1.75);
    EXPECT_DOUBLE_EQ(Get(grid.cell_north_size()), 0.0001);
    EXPECT_DOUBLE_EQ(Get(grid.cell_east_size()), 0.00015);
    // 20 columns by 10 rows are 200 cells, which agrees with the file length of 200 below.
    EXPECT_EQ(Get(grid.maximum_column()), 20u);
    EXPECT_EQ(Get(grid.maximum_row()), 10u);
    EXPECT_EQ(Get(grid.file_name()), QStringLiteral("GRD00001"));
    EXPECT_EQ(Get(grid.file_length()), 200u);
    EXPECT_EQ(Get(grid.type()), 2);
    EXPECT_EQ(Get(grid.treatment_zone_code()), 1);
    EXPECT_EQ(TestSupport::ReadFile(JobFolder() + "/GRD00001.bin"), GridBytes());
    // GRD00002.bin does exist in the source folder, so its absence here shows that the second grid
    // was passed over, not that its file was missing.
    EXPECT_FALSE(QFileInfo::exists(JobFolder() + "/GRD00002.bin"));
}

TEST_F(TaskDataCopyTest, TheSelectionChoosesTheParts)
{
    // One selection of options and what it should bring into an empty job: the number of zones and
    // of grids, and whether the default code is set.
    struct Case
    {
        int options;
        int zones;
        int grids;
        bool defaultCode;
    };
    // Each of the first three bits brings its own part and nothing else. The bits of the last case
    // select none of the parts checked here, and the call still succeeds.
    for (const Case &c : {Case {0x1000, 0, 1, false}, Case {0x0800, 2, 0, false}, Case {0x0080, 0, 0, true},
                          Case {0x0400 | 0x0001, 0, 0, false}}) {
        // Without a new job the zones and codes of one case would still be there when the next is
        // counted.
        SetUp();
        int options = c.options;
        EXPECT_TRUE(TTaskDataHelper::CopyTaskTreatmentZones(Source(), m_Job, options)) << c.options;
        EXPECT_EQ(m_Job.num_treatment_zones(), c.zones) << c.options;
        EXPECT_EQ(m_Job.num_grid(), c.grids) << c.options;
        EXPECT_EQ(m_Job.default_treatment_zone_code().is_flag_set_included(), c.defaultCode) << c.options;
        EXPECT_FALSE(m_Job.out_of_field_treatment_zone_code().is_flag_set_included()) << c.options;
    }
}

TEST_F(TaskDataCopyTest, ACodeTheSourceLacksLeavesTheDestinationsCode)
{
    // The source has no code for a lost position, so even when that part is asked for the 5 stays:
    // it is neither cleared nor set to 0.
    m_Job.position_lost_treatment_zone_code().set(5, true);
    int options = TTaskDataHelper::CopyPositionLostZoneCode;
    EXPECT_TRUE(TTaskDataHelper::CopyTaskTreatmentZones(Source(), m_Job, options));
    EXPECT_EQ(Get(m_Job.position_lost_treatment_zone_code()), 5);
}

TEST_F(TaskDataCopyTest, AGridFileAlreadyAtTheDestinationIsNeitherCopiedNorDescribed)
{
    // The content differs from the grid's 200 bytes, so an overwritten file would show.
    ASSERT_TRUE(TestSupport::WriteFile(JobFolder() + "/GRD00001.bin", "older"));
    Grid existing = m_Job.create_grid(true);
    existing.file_name().set(QStringLiteral("GRD00009"), true);

    EXPECT_FALSE(TTaskDataHelper::CopyGrid(Source().get_grid(0), m_Job));
    EXPECT_EQ(TestSupport::ReadFile(JobFolder() + "/GRD00001.bin"), QByteArray("older"));
    EXPECT_EQ(Get(existing.file_name()), QStringLiteral("GRD00009"));
    // The refused grid must leave no trace in the task's existing one: neither its file name nor
    // its row count is taken over.
    EXPECT_FALSE(existing.maximum_row().is_flag_set_included());
    int options = TTaskDataHelper::CopyWholePrescription;
    // The copy as a whole still reports success when its grid is refused, so this result alone
    // does not tell a caller that the grid came over; the count stays at the one grid that was
    // there.
    EXPECT_TRUE(TTaskDataHelper::CopyTaskTreatmentZones(Source(), m_Job, options));
    EXPECT_EQ(m_Job.num_grid(), 1);
}

TEST_F(TaskDataCopyTest, AGridFileThatIsMissingOrNoPlainNameIsNotCopied)
{
    // In turn a file that does not exist, a path leading out of the folder, an absolute path and
    // an empty name.
    for (const char *name : {"GRD00007", "../../Job/escaped", "/etc/passwd", ""}) {
        SetUp();
        Grid source = Source().get_grid(0);
        source.file_name().set(QString::fromLatin1(name), true);
        // Seen from the source folder, "../../Job/escaped" leads exactly to this file, so that
        // name is not refused for want of a file.
        ASSERT_TRUE(TestSupport::WriteFile(m_Folder.filePath(QStringLiteral("Job/escaped.bin")), "x"));
        EXPECT_FALSE(TTaskDataHelper::CopyGrid(source, m_Job)) << name;
        EXPECT_EQ(QDir(JobFolder()).entryList(QDir::Files), QStringList()) << name;
    }
}

// What the source lacks the copy lacks too: a vertex without east, a zone without
// code, a rate without value and a grid without type come over without them, never as 0.
TEST_F(TaskDataCopyTest, AnAttributeTheSourceLacksStaysMissingInTheCopy)
{
    // The flags are cleared through handles on the loaded source, so the copies below start from a
    // source that really lacks these attributes.
    Treatment_zone plain = Source().get_treatment_zones(1);
    plain.code().set_flag_included(false);
    plain.get_process_data_variable(0).value().set_flag_included(false);
    Point vertex = Source().get_treatment_zones(0).get_polygon(0).get_linestring(0).get_point(1);
    vertex.east().set_flag_included(false);
    Source().get_grid(0).type().set_flag_included(false);
    ASSERT_TRUE(TTaskDataHelper::CopyProductGroups(m_From, m_To));
    ASSERT_TRUE(TTaskDataHelper::CopyProducts(m_From, m_To));
    int options = TTaskDataHelper::CopyWholePrescription;
    ASSERT_TRUE(TTaskDataHelper::CopyTaskTreatmentZones(Source(), m_Job, options));

    const Point copied = m_Job.get_treatment_zones(0).get_polygon(0).get_linestring(0).get_point(1);
    EXPECT_DOUBLE_EQ(Get(copied.north()), 52.2);
    EXPECT_FALSE(copied.east().is_flag_set_included());
    EXPECT_FALSE(m_Job.get_treatment_zones(1).code().is_flag_set_included());
    EXPECT_FALSE(m_Job.get_treatment_zones(1).get_process_data_variable(0).value().is_flag_set_included());
    EXPECT_FALSE(m_Job.get_grid(0).type().is_flag_set_included());
    // Absent on both sides counts as equal, so the check still passes.
    EXPECT_TRUE(TTaskDataHelper::HoldsPrescription(m_Job, Source()));
}

// The check before the source may go: the job's task holds all that was taken of the
// prescription, and any difference in what was taken fails it.
TEST_F(TaskDataCopyTest, ThePrescriptionIsHeldOnlyWhenAllThatWasTakenIsThere)
{
    // Each entry names a change and makes it on the job as read back: the first argument is the
    // root, for products, and the second the task. "nothing" is the control that has to pass.
    const std::pair<const char *, std::function<void(Task_data &, Task &)>> changes[] = {
        {"nothing", [](Task_data &, Task &) {}},
        {"a vertex moved",
         [](Task_data &, Task &job) {
             job.get_treatment_zones(0).get_polygon(0).get_linestring(0).get_point(0).north().set(52.3, true);
         }},
        {"a vertex lost its east",
         [](Task_data &, Task &job) {
             job.get_treatment_zones(0).get_polygon(0).get_linestring(0).get_point(0).east().set_flag_included(false);
         }},
        {"a vertex fewer",
         [](Task_data &, Task &job) {
             // Removes the second of the ring's two points, which leaves one.
             Linestring ring = job.get_treatment_zones(0).get_polygon(0).get_linestring(0);
             ring.remove_child(ring.get_point(1));
         }},
        {"a rate changed", [](Task_data &, Task &job) { job.get_treatment_zones(1).get_process_data_variable(0).value().set(0, true); }},
        {"a zone code 0", [](Task_data &, Task &job) { job.get_treatment_zones(1).code().set(0, true); }},
        {"a zone fewer", [](Task_data &, Task &job) { job.remove_child(job.get_treatment_zones(1)); }},
        {"the default code", [](Task_data &, Task &job) { job.default_treatment_zone_code().set(2, true); }},
        {"a grid cell size", [](Task_data &, Task &job) { job.get_grid(0).cell_east_size().set(0.0, true); }},
        {"no grid", [](Task_data &, Task &job) { job.remove_child(job.get_grid(0)); }},
        {"a product's group", [](Task_data &root, Task &) { root.get_products(0).product_group_id().set_flag_included(false); }},
        {"a product fewer", [](Task_data &root, Task &) { root.remove_child(root.get_products(1)); }},
    };
    for (const auto &change : changes) {
        SetUp();
        ASSERT_TRUE(TTaskDataHelper::CopyProductGroups(m_From, m_To));
        ASSERT_TRUE(TTaskDataHelper::CopyProducts(m_From, m_To));
        int options = TTaskDataHelper::CopyWholePrescription;
        ASSERT_TRUE(TTaskDataHelper::CopyTaskTreatmentZones(Source(), m_Job, options));
        // Read back as the job's file holds it.
        const QString file = JobFolder() + "/TASKDATA.XML";
        ASSERT_TRUE(m_To.get_element_man().save_to_xml(file.toUtf8(), false));
        // The changes are made on what was read from the file, so the check sees the values as XML
        // keeps them and m_To stays as copied.
        Task_data written = TTaskDataHelper::ReadTaskData(TestSupport::ReadFile(file));
        ASSERT_EQ(written.num_tasks(), 1);
        // A handle on the task inside the root just read, so a change made through either one
        // shows in the other.
        Task job = written.get_tasks(0);
        change.second(written, job);
        // Converting to std::string compares the text; two const char pointers would be compared
        // by address.
        EXPECT_EQ(TTaskDataHelper::HoldsPrescription(job, Source()), change.first == std::string("nothing"))
            << change.first;
    }
}

// A product's name longer than task data takes is written cut: the job's file holds the
// prescription all the same, and a name that differs where the file keeps it does not.
TEST_F(TaskDataCopyTest, ANameWrittenCutStillHoldsThePrescription)
{
    // 44 characters long. Its first 32 are "Urea of the spring dressing, the", and that is all the
    // written file keeps.
    const QString longName = QStringLiteral("Urea of the spring dressing, the second pass");
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed in the file" : "cut in the file");
        SetUp();
        // Set on the source as loaded, before the products are copied, so the source keeps the
        // full name while the file gets the cut one.
        m_From.get_products(0).set_attribute(QStringLiteral("B"), longName);
        ASSERT_TRUE(TTaskDataHelper::CopyProductGroups(m_From, m_To));
        ASSERT_TRUE(TTaskDataHelper::CopyProducts(m_From, m_To));
        int options = TTaskDataHelper::CopyWholePrescription;
        ASSERT_TRUE(TTaskDataHelper::CopyTaskTreatmentZones(Source(), m_Job, options));
        const QString file = JobFolder() + "/TASKDATA.XML";
        ASSERT_TRUE(m_To.get_element_man().save_to_xml(file.toUtf8(), false));
        Task_data written = TTaskDataHelper::ReadTaskData(TestSupport::ReadFile(file));
        ASSERT_EQ(written.num_tasks(), 1);
        // Makes sure that the name was really cut; otherwise the comparison below would say
        // nothing about cut names.
        ASSERT_EQ(written.get_products(0).get_attribute(QStringLiteral("B")), longName.left(32));
        if (renamed)
            written.get_products(0).set_attribute(QStringLiteral("B"), QStringLiteral("Urea"));
        // The cut name counts as equal to the long one. "Urea" does not, although the long name
        // starts with it, as it is shorter than the 32 characters a cut leaves.
        EXPECT_EQ(TTaskDataHelper::HoldsPrescription(written.get_tasks(0), Source()), !renamed);
    }
}

TEST_F(TaskDataCopyTest, InvalidHandlesCopyNothing)
{
    // Default handles refer to no element. Each function is tried with an invalid source and, for
    // most, with an invalid destination, and has to return false.
    int options = TTaskDataHelper::CopyWholePrescription;
    EXPECT_FALSE(TTaskDataHelper::CopyProductGroups(Task_data(), m_To));
    EXPECT_FALSE(TTaskDataHelper::CopyProductGroups(m_From, Task_data()));
    EXPECT_FALSE(TTaskDataHelper::CopyProducts(Task_data(), m_To));
    EXPECT_FALSE(TTaskDataHelper::CopyProducts(m_From, Task_data()));
    EXPECT_FALSE(TTaskDataHelper::CopyTaskTreatmentZones(Task(), m_Job, options));
    EXPECT_FALSE(TTaskDataHelper::CopyTaskTreatmentZones(Source(), Task(), options));
    // The other side is a real element without a parent, so the invalid handle is the only reason
    // to refuse.
    EXPECT_FALSE(TTaskDataHelper::CopyPolygon(Polygon(), Polygon(Element(Polygon::Kind, QString()))));
    EXPECT_FALSE(TTaskDataHelper::CopyLinestring(Linestring(Element(Linestring::Kind, QString())), Linestring()));
    EXPECT_FALSE(TTaskDataHelper::CopyPoint(Point(), Point(Element(Point::Kind, QString()))));
    EXPECT_FALSE(TTaskDataHelper::CopyGrid(Grid(), m_Job));
    EXPECT_FALSE(TTaskDataHelper::CopyGrid(Source().get_grid(0), Task()));
    // No count can be negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(m_To.num_products() + m_To.num_product_groups() + m_Job.num_treatment_zones() + m_Job.num_grid(), 0);
}

TEST_F(TaskDataCopyTest, AnEmptySourceCopiesNothingAndSucceeds)
{
    // A valid root without products differs from an invalid handle: there is nothing to copy, and
    // that is a success.
    const Task_data empty(QStringLiteral("Farm Office"));
    EXPECT_TRUE(TTaskDataHelper::CopyProductGroups(empty, m_To));
    EXPECT_TRUE(TTaskDataHelper::CopyProducts(empty, m_To));
    EXPECT_EQ(m_To.num_products() + m_To.num_product_groups(), 0);
}

TEST(ProductAllocationOrderTest, AllocationsWithoutStartComeFirstThenByStart)
{
    QDomDocument document;
    // "early" has another element before its start, which must not hide it: taken as one without a
    // start it would come before "bad". "yesterday" is no date and so counts as no start.
    ASSERT_TRUE(document.setContent(QStringLiteral(
        "<TSK><PAN A=\"late\"><ASP A=\"2027-04-02T08:00:00\"/></PAN><PAN A=\"none\"/>"
        "<PAN A=\"early\"><DLT/><ASP A=\"2027-04-01T17:30:00\"/><ASP A=\"2020-01-01T00:00:00\"/></PAN>"
        "<PAN A=\"bad\"><ASP A=\"yesterday\"/></PAN></TSK>")));
    QList<QDomElement> allocations;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        allocations.append(e);
    // The sort has to be stable: "none" and "bad" are equal to the comparison, and only stability
    // keeps them in document order.
    std::stable_sort(allocations.begin(), allocations.end(), PanLessThanByAsp);
    QStringList order;
    for (const QDomElement &e : allocations)
        order.append(e.attribute(QStringLiteral("A")));
    // The two without a start come first, then 1 April 17:30 before 2 April 08:00.
    EXPECT_EQ(order, (QStringList {"none", "bad", "early", "late"}));
}

} // namespace
