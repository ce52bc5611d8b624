#include "Element.h"
#include "LargeTaskSet.h"
#include "Task.h"
#include "Task_data_summary.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

using namespace TC::Task_data::Elements::Client;

namespace element_index_test {

namespace {

using TC::Task_data::Attributes::Client::LinkedID;

const char SmallSet[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="3" ManagementSoftwareManufacturer="Farm Office" DataTransferOrigin="1">
  <CTR A="CTR1" B="Miller"/>
  <FRM A="FRM1" B="North" I="CTR1"/>
  <PFD A="PFD1" C="Long Acre" D="50000"/>
  <PDT A="PDT1" B="Urea"/>
  <TSK A="TSK1" B="Spread" C="CTR1" D="FRM1" E="PFD1" G="1"><TZN A="1"><PDV A="0006" B="100" C="PDT1"/></TZN></TSK>
  <DVC A="DVC1" B="Spreader" D="A00086000D200001" F="0102030405060708" G="FF000000006E65"/>
</ISO11783_TaskData>
)";

// The designator of what the link names; "-" for nothing.
QString Named(const LinkedID &link)
{
    const Element target = link.target();
    return target.valid() ? target.GetDesignator() : QStringLiteral("-");
}

// The process's CPU time in seconds.
double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Resets the console's stop whatever a test ends with.
struct TStopGuard
{
    TStopGuard() { set_stop_requested(true); }
    ~TStopGuard() { set_stop_requested(false); }
};

class ElementIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        m_Manager = Element_man::create();
        ASSERT_TRUE(m_Manager.load_from_xml_data(SmallSet, QString()));
        m_Root = m_Manager.get_client_root();
        m_Task = m_Root.get_tasks(0);
        ASSERT_TRUE(m_Task.valid());
    }
    void TearDown() override { Element_man::destroy(m_Manager); }

    QTemporaryDir m_Folder;
    Element_man m_Manager;
    Task_data m_Root;
    Task m_Task;
};

// A link finds what it names through every change of the task data once a lookup made the
// index: elements joining with and without an identifier, leaving, renumbered, an
// identifier cleared through a handle, moved into another task data, and a document read
// anew.
TEST_F(ElementIndexTest, ALinkFindsWhatItNamesThroughEveryChange)
{
    EXPECT_EQ(Named(m_Task.customer()), QStringLiteral("Miller"));
    EXPECT_EQ(Named(m_Task.farm()), QStringLiteral("North"));
    EXPECT_EQ(m_Task.get_partfield().GetDesignator(), QStringLiteral("Long Acre"));
    EXPECT_EQ(Named(LinkedID(m_Task.get_child(QStringLiteral("TZN"), 0)
                                                     .get_child(QStringLiteral("PDV"), 0)
                                                     .node(),
                                                 QStringLiteral("C"), QStringLiteral("PDT"))),
              QStringLiteral("Urea"))
        << "a product by its link from a treatment zone's value";

    // Created in place, then numbered.
    Customer second = m_Root.create_customers(true);
    second.designator().set(QStringLiteral("Smith"), true);
    second.id().set(2, true);
    m_Task.customer().set_text(QStringLiteral("CTR2"));
    EXPECT_EQ(Named(m_Task.customer()), QStringLiteral("Smith"));

    // Numbered first, then joining.
    Customer third(Element(Customer::Kind, QStringLiteral("Jones")));
    third.id().set(3, true);
    Detail::Adopt(m_Root.node(), third.node());
    m_Task.customer().set_text(QStringLiteral("CTR3"));
    EXPECT_EQ(Named(m_Task.customer()), QStringLiteral("Jones"));

    // Leaving.
    m_Root.remove_child(third);
    EXPECT_EQ(Named(m_Task.customer()), QStringLiteral("-"));

    // Renumbered: the old number names nothing, the new one the element.
    second.set_attribute(QStringLiteral("A"), QStringLiteral("CTR9"));
    m_Task.customer().set_text(QStringLiteral("CTR2"));
    EXPECT_EQ(Named(m_Task.customer()), QStringLiteral("-"));
    m_Task.customer().set_text(QStringLiteral("CTR9"));
    EXPECT_EQ(Named(m_Task.customer()), QStringLiteral("Smith"));

    // Cleared through what a handle hands out, past every setter.
    second.node()->find(QStringLiteral("A"))->included = false;
    EXPECT_EQ(Named(m_Task.customer()), QStringLiteral("-"));

    // Moved into another task data: found there, no longer here.
    Element_man other = Element_man::create();
    Task_data otherRoot = other.get_client_root();
    Task carried = otherRoot.create_tasks(true);
    carried.customer().set_text(QStringLiteral("CTR1"));
    EXPECT_EQ(Named(carried.customer()), QStringLiteral("-"));
    Detail::Adopt(otherRoot.node(), m_Root.get_customers(0).node());
    EXPECT_EQ(Named(carried.customer()), QStringLiteral("Miller"));
    m_Task.customer().set_text(QStringLiteral("CTR1"));
    EXPECT_EQ(Named(m_Task.customer()), QStringLiteral("-"));
    Element_man::destroy(other);

    // A document read anew: its own elements, none of the one before.
    ASSERT_TRUE(m_Manager.load_from_xml_data(R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="3" ManagementSoftwareManufacturer="Farm Office" DataTransferOrigin="1">
  <PFD A="PFD1" C="Short Acre"/><TSK A="TSK7" B="Drill" E="PFD1" C="CTR1" G="1"/>
</ISO11783_TaskData>
)",
                                             QString()));
    const Task reread = m_Manager.get_client_root().get_tasks(0);
    EXPECT_EQ(reread.get_partfield().GetDesignator(), QStringLiteral("Short Acre"));
    EXPECT_EQ(Named(reread.customer()), QStringLiteral("-"));
    EXPECT_EQ(m_Task.get_partfield().GetDesignator(), QStringLiteral("Long Acre"))
        << "a handle of the earlier document still reads it";
}

// A new element's number follows the highest of its code, also one whose identifier is
// marked absent, through elements joining, renumbered and leaving once the index is made.
TEST_F(ElementIndexTest, FreeNumbersFollowTheHighestThroughChanges)
{
    EXPECT_TRUE(m_Task.customer().target().valid());
    EXPECT_EQ(m_Manager.get_free_uid(Customer::Kind, false), 2);
    Customer joined(Element(Customer::Kind, QStringLiteral("Jones")));
    joined.id().set(7, true);
    Detail::Adopt(m_Root.node(), joined.node());
    EXPECT_EQ(m_Manager.get_free_uid(Customer::Kind, false), 8);
    joined.id().set(12, true);
    joined.id().set_flag_included(false);
    EXPECT_EQ(m_Manager.get_free_uid(Customer::Kind, false), 13) << "an absent identifier keeps its number";
    m_Root.remove_child(joined);
    EXPECT_EQ(m_Manager.get_free_uid(Customer::Kind, false), 2);
    // Added through the task data, an element without a number takes the next.
    Task added(Element(Task::Kind, QStringLiteral("Roll")));
    m_Root.add_task(added);
    EXPECT_EQ(added.get_id_as_string(), QStringLiteral("TSK2"));
    EXPECT_EQ(m_Manager.get_free_uid(Task::Kind, false), 3);
}

// OK on a task of a large set numbers the elements it makes (a device's, its connection's):
// each numbered element joins the index, which is not made anew for the next number, and
// each is found by its number.
TEST_F(ElementIndexTest, NumberingNewElementsKeepsTheIndex)
{
    Element_man large = Element_man::create();
    ASSERT_TRUE(large.load_from_xml_data(LargeTaskSet(20000), QString()));
    Task_data root = large.get_client_root();
    double start = CpuSeconds();
    const qint32 first = large.get_free_uid(Device::Kind, false);
    const double made = CpuSeconds() - start;
    start = CpuSeconds();
    QList<Device> numbered;
    for (int device = 0; device < 20; ++device) {
        Device element(root.create_child(Device::Kind, true));
        element.id().set(large.get_free_uid(Device::Kind, false), true);
        numbered.append(element);
    }
    const double numbering = CpuSeconds() - start;
    EXPECT_LT(numbering, made) << "CPU seconds of twenty numbers: " << numbering << ", of the index: " << made;
    for (int device = 0; device < numbered.size(); ++device) {
        EXPECT_EQ(numbered.at(device).get_id_as_string(), QStringLiteral("DVC%1").arg(first + device));
        EXPECT_EQ(Detail::FindById(root.node(), Device::Kind, first + device), numbered.at(device).node());
    }
    Element_man::destroy(large);
}

// Where a set repeats an identifier the element met first is the one linked to, as a
// search of the file would find it; a tree outside any task data is searched as it stands.
TEST_F(ElementIndexTest, ARepeatedIdentifierNamesTheFirstAndATreeOfItsOwnIsSearched)
{
    ASSERT_TRUE(m_Manager.load_from_xml_data(R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="3" ManagementSoftwareManufacturer="Farm Office" DataTransferOrigin="1">
  <TSK A="TSK1" B="Drill" E="PFD2" G="1"/><PFD A="PFD2" C="First"/><PFD A="PFD02" C="Second"/>
</ISO11783_TaskData>
)",
                                             QString()));
    EXPECT_EQ(m_Manager.get_client_root().get_tasks(0).get_partfield().GetDesignator(), QStringLiteral("First"));

    Element detached(QStringLiteral("XYZ"), QString());
    Element field = detached.create_child(Partfield::Kind, true);
    field.set_attribute(QStringLiteral("A"), QStringLiteral("PFD5"));
    field.set_attribute(QStringLiteral("C"), QStringLiteral("Loose"));
    EXPECT_EQ(Detail::FindById(detached.node(), Partfield::Kind, 5), field.node());
    EXPECT_EQ(Detail::FindById(detached.node(), Partfield::Kind, 6), nullptr);
}

// External files take the places of their references, in the order of the main file.
TEST_F(ElementIndexTest, ExternalFilesTakeThePlacesOfTheirReferences)
{
    ASSERT_TRUE(TestSupport::WriteFile(m_Folder.filePath(QStringLiteral("TASKDATA.XML")), R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="3" ManagementSoftwareManufacturer="Farm Office" DataTransferOrigin="1">
  <CTR A="CTR1" B="a"/><XFR A="PFD00001" B="1"/><TSK A="TSK1" B="b" E="PFD2" G="1"/><XFR A="TSK00002" B="1"/><PDT A="PDT1" B="c"/>
</ISO11783_TaskData>
)"));
    ASSERT_TRUE(TestSupport::WriteFile(m_Folder.filePath(QStringLiteral("PFD00001.XML")),
                                       R"(<XFC><PFD A="PFD1" C="p1"/><PFD A="PFD2" C="p2"/></XFC>)"));
    ASSERT_TRUE(TestSupport::WriteFile(m_Folder.filePath(QStringLiteral("TSK00002.XML")),
                                       R"(<XFC><TSK A="TSK2" B="t2" E="PFD1" G="1"/></XFC>)"));
    ASSERT_TRUE(m_Manager.load_from_xml(m_Folder.filePath(QStringLiteral("TASKDATA.XML")).toUtf8()));
    const Task_data root = m_Manager.get_client_root();
    QStringList ids;
    for (int index = 0; index < root.num_children(); ++index)
        ids << root.get_child(index).get_id_as_string();
    EXPECT_EQ(ids.join(QLatin1Char(',')), QStringLiteral("CTR1,PFD1,PFD2,TSK1,TSK2,PDT1"));
    EXPECT_EQ(root.get_tasks(1).get_partfield().GetDesignator(), QStringLiteral("p1"));
    EXPECT_EQ(root.get_tasks(1).get_parent(), Element(root));
}

// The summary names each task's customer, farm and field by lookups that cost the same
// however many tasks there are: eight times the tasks cost about eight times the CPU
// time, where a search of the whole tree per lookup costs some sixty times.
TEST_F(ElementIndexTest, TheSummaryCostsInProportionToTheTasks)
{
    const auto cost = [this](int tasks) {
        Element_man manager = Element_man::create();
        EXPECT_TRUE(manager.load_from_xml_data(LargeTaskSet(tasks), QString()));
        const TC::Task_data::Elements::Enhanced::Task_data summary(manager.get_client_root());
        double best = 0.0;
        for (int round = 0; round < 3; ++round) {
            const double started = CpuSeconds();
            EXPECT_TRUE(summary.write_csv_summary(m_Folder.path(), QLatin1Char(';'), QLatin1Char('.'),
                                                  QStringLiteral("summary.csv")));
            const double spent = CpuSeconds() - started;
            best = round == 0 ? spent : qMin(best, spent);
        }
        const QByteArray written = TestSupport::ReadFile(m_Folder.filePath(QStringLiteral("summary.csv")));
        EXPECT_EQ(written.count('\n'), tasks + 1);
        EXPECT_TRUE(written.contains(QByteArray("Spraying ") + QByteArray::number(tasks) + ";Customer "
                                     + QByteArray::number(tasks / 100 + 1) + ";Farm "
                                     + QByteArray::number(tasks / 20 + 1) + ";Field " + QByteArray::number(tasks)))
            << "the last task names its own customer, farm and field";
        Element_man::destroy(manager);
        return best;
    };
    const double small = cost(300);
    const double large = cost(2400);
    EXPECT_LT(large, 24.0 * small) << "CPU time " << small << " s for 300 tasks, " << large << " s for 2400";
}

// A stop cuts a save and a summary short: neither is committed, what stood at their names
// stays, and once the stop is over both write again.
TEST_F(ElementIndexTest, AStopLeavesNoHalfWrittenSaveOrSummary)
{
    const QString saved = m_Folder.filePath(QStringLiteral("TASKDATA.XML"));
    ASSERT_TRUE(m_Manager.save_to_xml(saved.toUtf8(), false));
    const QByteArray before = TestSupport::ReadFile(saved);
    const TC::Task_data::Elements::Enhanced::Task_data summary(m_Root);
    {
        const TStopGuard stop;
        m_Root.get_customers(0).designator().set(QStringLiteral("Changed"), true);
        EXPECT_FALSE(m_Manager.save_to_xml(saved.toUtf8(), false));
        EXPECT_FALSE(summary.write_csv_summary(m_Folder.path(), QLatin1Char(';'), QLatin1Char('.'),
                                               QStringLiteral("summary.csv")));
        EXPECT_EQ(TestSupport::ReadFile(saved), before);
        EXPECT_FALSE(QFile::exists(m_Folder.filePath(QStringLiteral("summary.csv"))));
        EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"TASKDATA.XML"})
            << "no temporary file is left";
    }
    EXPECT_TRUE(m_Manager.save_to_xml(saved.toUtf8(), false));
    EXPECT_TRUE(TestSupport::ReadFile(saved).contains("Changed"));
    EXPECT_TRUE(summary.write_csv_summary(m_Folder.path(), QLatin1Char(';'), QLatin1Char('.'),
                                          QStringLiteral("summary.csv")));
}

// A document read anew lets go of the one before, whose elements were linked to and
// looked up; a read shares the codes and letters of its elements.
TEST_F(ElementIndexTest, ADocumentReadAnewLetsGoOfTheOneBefore)
{
    EXPECT_TRUE(m_Task.get_partfield().valid());
    EXPECT_TRUE(m_Task.customer().target().valid());
    std::weak_ptr<Detail::Node> before = m_Root.node();
    std::weak_ptr<Detail::Node> field = m_Task.get_partfield().node();
    {
        const Element first = m_Root.get_child(0);
        const Element second = m_Root.get_child(1);
        EXPECT_TRUE(first.node()->attributes.at(0).key.isSharedWith(second.node()->attributes.at(0).key));
        EXPECT_TRUE(m_Task.node()->code.isSharedWith(Element(Task::Kind, QString()).node()->code));
    }

    m_Root = Task_data();
    m_Task = Task();
    ASSERT_TRUE(m_Manager.load_from_xml_data(SmallSet, QString()));
    EXPECT_TRUE(before.expired());
    EXPECT_TRUE(field.expired());
    EXPECT_TRUE(m_Manager.get_client_root().get_tasks(0).get_partfield().valid());
}

} // namespace

} // namespace element_index_test
