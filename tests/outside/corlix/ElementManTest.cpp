/*
 * Drives the task data manager from outside: each test writes or builds a task data set, loads it
 * through a manager, and checks either the handles the manager gives or the file and summary it
 * writes. Handles such as a task or a customer refer to shared elements, so an edit through one is
 * seen by the others and by the next save. What is written is checked in two ways: read back by a
 * second manager, and read as plain XML, which shows the exact text. The fixture's temporary
 * folder stands for the console's storage and for the drive, so a file must be written there
 * before the load or save that needs it. The later tests cover what the writer changes on its way
 * out: rounding, clamping, leaving out and cutting.
 */
#include "Device.h"
#include "Element.h"
#include "Isoman_tc_clients.h"
#include "Task.h"
#include "Task_data_summary.h"
#include "Treatment_helper.h"
#include "Treatment_zone.h"

#include "TaskDataSchema.h"
#include "TcClientSim.h"
#include "TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

using namespace TC::Task_data::Elements::Client;

namespace {

// A main file as a farm-management program writes it: comments, an external file with
// the coding data, a customer, farm and partfield with its boundary, a task with its
// allocations, a device description, an element and attributes this console does not
// know.
const char FarmOfficeFile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by the farm office -->
<ISO11783_TaskData VersionMajor="4" VersionMinor="3" ManagementSoftwareManufacturer="Farm Office"
                   ManagementSoftwareVersion="7.1" DataTransferOrigin="1" lang="de">
  <XFR A="CTR00001" B="1"/>
  <FRM A="FRM1" B="Hof Süd" I="CTR1"/>
  <PFD A="PFD1" C="Große Wiese" E="CTR1" F="FRM1" D="125000">
    <PLN A="1" C="125000">
      <LSG A="1">
        <PNT A="2" C="52.1" D="9.1"/><PNT A="2" C="52.2" D="9.1"/><PNT A="2" C="52.2" D="9.2"/>
      </LSG>
    </PLN>
  </PFD>
  <PDT A="PDT1" B="Urea"/>
  <TSK A="TSK1" B="Düngen" C="CTR1" D="FRM1" E="PFD1" G="1" H="1">
    <TZN A="1" B="Zone"><PDV A="0006" B="150000" C="PDT1"/></TZN>
    <DAN A="A00086000D200001" B="FFFFFFFFFFFFFFFF" C="DVC-1"><ASP A="2026-04-01T08:00:00" D="4"/></DAN>
    <XYZ Q="kept"/>
  </TSK>
  <DVC A="DVC-1" B="Sprayer" D="A00086000D200001" F="0102030405060708" G="FF000000006E65">
    <DET A="DET-1" B="1" C="1" D="Sprayer" E="0" F="0"><DOR A="100"/></DET>
    <DPT A="100" B="0043" C="24000" D="Width"/>
  </DVC>
</ISO11783_TaskData>
)";

// The file that the reference CTR00001 in the main file leads to; its name on disk must be that
// identifier plus the extension. Its first customer carries CTR1, which the farm, the partfield
// and the task link to, and its designator has an escaped ampersand, so the name compares equal
// only once the entity is decoded.
const char CustomerFile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<XFC><CTR A="CTR1" B="Müller &amp; Söhne"/><CTR A="CTR2" B="Other"/></XFC>
)";

// Gives each test a temporary folder of its own, removed with its contents when the fixture goes.
// Tests can therefore reuse names like TASKDATA.XML without meeting one another's files.
class ElementManTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on to write to paths
    // under a folder that was not made.
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }
    // Only joins the name to the folder. It creates nothing, so a name with a subfolder, such as
    // copy/TASKDATA.XML, needs that subfolder made first.
    QString Path(const char *name) const { return m_Folder.filePath(QString::fromLatin1(name)); }
    // Both files are needed: a main file whose external file is missing does not load at all. A
    // failed assertion in here leaves only this helper and not the calling test, which is then
    // stopped by its own assertion on the load.
    void WriteFarmOffice()
    {
        ASSERT_TRUE(TestSupport::WriteFile(Path("TASKDATA.XML"), FarmOfficeFile));
        ASSERT_TRUE(TestSupport::WriteFile(Path("CTR00001.XML"), CustomerFile));
    }

    QTemporaryDir m_Folder;
};

TEST_F(ElementManTest, AFarmOfficeFileIsReadWithItsExternalFileAndReferencesResolved)
{
    WriteFarmOffice();
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml(Path("TASKDATA.XML").toUtf8()));
    // Loading sets the folder that later saves take the recorded logs and grids from.
    EXPECT_EQ(manager.get_taskdata_save_path(), m_Folder.path());
    const Task_data root = manager.get_client_root();
    EXPECT_EQ(root.ver_minor().get(), 3);
    EXPECT_EQ(root.mngt_sw_manufacturer().get(), QStringLiteral("Farm Office"));
    // The external file's customers stand where its reference stood.
    ASSERT_EQ(root.num_customers(), 2);
    // The reference is replaced, not kept beside what it brought in. It was the first child of the
    // main file, so the first customer of the external file is now child 0.
    EXPECT_EQ(root.num_external_file_references(), 0);
    EXPECT_EQ(root.get_child(0).GetKind(), Customer::Kind);

    const Task task = root.get_tasks(0);
    EXPECT_EQ(task.get_id_as_string(), QStringLiteral("TSK1"));
    EXPECT_EQ(task.customer().target().GetDesignator(), QStringLiteral("Müller & Söhne"));
    // The farm comes from the main file and its customer from the external one. Equality means the
    // same element, not equal content, so this shows that the link leads to the very customer the
    // root lists.
    EXPECT_EQ(Farm(task.farm().target()).customer_id().target(), root.get_customers(0));
    const Partfield field = task.get_partfield();
    EXPECT_EQ(field.GetDesignator(), QStringLiteral("Große Wiese"));
    // The ring is given relative to an origin with east as x and north as y. The third point,
    // north 52.2 and east 9.2, less the origin (9.0, 52.0) gives (0.2, 0.2). Swapped axes would
    // give values far from that.
    QPolygonF ring;
    field.get_polygons(0).get_linestring(0).get_as_qpoly(ring, QPointF(9.0, 52.0), true);
    ASSERT_EQ(ring.size(), 3);
    EXPECT_NEAR(ring.at(2).x(), 0.2, 1e-9);
    EXPECT_NEAR(ring.at(2).y(), 0.2, 1e-9);

    // Negative identifiers are those of elements the implement made.
    const Device device = root.get_devices(0);
    EXPECT_EQ(device.master_name(), 0xA00086000D200001ULL);
    EXPECT_EQ(device.get_element(0).get_parent(), device);
    EXPECT_EQ(device.get_element(0).get_root(), root);
    // The device element refers to object 100, which is the identifier of the property read next.
    EXPECT_EQ(device.get_element(0).object_references(), QList<quint16> {100});
    // The identifier is written in hexadecimal: 0043 is 4 * 16 + 3 = 67. Read as decimal it would
    // come out as 43.
    EXPECT_EQ(device.get_properties(0).ddi().get(), 67);
    EXPECT_EQ(device.get_properties(0).value().get(), 24000);
    // Starts at 0, which is not the expected result, so the -1 from DVC-1 can only have come from
    // the call. The minus sign belongs to the number and is not a separator.
    qint32 linked = 0;
    ASSERT_TRUE(task.get_device_allocation(0).device_id().get(linked));
    EXPECT_EQ(linked, -1);
    EXPECT_EQ(task.get_device_allocation(0).device_id().target(), device);
    EXPECT_EQ(task.device_allocations().first().get_allocation_stamp(0).start().get(),
              QDateTime(QDate(2026, 4, 1), QTime(8, 0)));

    // The prescription's product, as the treatment helper lists it.
    const TC::Task_data::Elements::Enhanced::Treatment_helper helper(task);
    // The one value in the treatment zone names identifier 0006 and product PDT1, so the helper
    // lists a single product with number 6, linked to the same element the root holds.
    ASSERT_EQ(helper.num_geo_products(), 1);
    EXPECT_EQ(helper.product(0).ddi, 6);
    EXPECT_EQ(helper.product(0).product, root.get_products(0));
}

// The copy goes to a subfolder that has no CTR00001.XML. If the writer kept the reference instead
// of the customers themselves, the second manager could not load the copy.
TEST_F(ElementManTest, WhatIsWrittenIsOneMainFileAnotherManagerReadsAlike)
{
    WriteFarmOffice();
    Element_man first = Element_man::create();
    ASSERT_TRUE(first.load_from_xml(Path("TASKDATA.XML").toUtf8()));
    const QString copy = Path("copy/TASKDATA.XML");
    ASSERT_TRUE(QDir().mkpath(Path("copy")));
    ASSERT_TRUE(first.save_to_xml(copy.toUtf8(), false));

    QDomDocument written;
    // Parsed as plain XML and not through a manager, so a mistake that the reader and the writer
    // share would still show.
    ASSERT_TRUE(written.setContent(TestSupport::ReadFile(copy)));
    const QDomElement root = written.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("ISO11783_TaskData"));
    EXPECT_EQ(root.attribute(QStringLiteral("lang")), QStringLiteral("de"));
    EXPECT_TRUE(written.elementsByTagName(QStringLiteral("XFR")).isEmpty());
    EXPECT_EQ(written.elementsByTagName(QStringLiteral("CTR")).size(), 2);
    // Unknown elements and attributes are kept.
    EXPECT_EQ(written.elementsByTagName(QStringLiteral("XYZ")).item(0).toElement().attribute(QStringLiteral("Q")),
              QStringLiteral("kept"));
    // Attributes in the standard's order.
    const QByteArray bytes = TestSupport::ReadFile(copy);
    // Compares bytes, so it fixes the order of the attributes, the spacing and the encoding at
    // once. The two escaped bytes are the UTF-8 form of the u with two dots; the second escape
    // ends at the n, since n is no hexadecimal digit.
    EXPECT_TRUE(bytes.contains("<TSK A=\"TSK1\" B=\"D\xC3\xBCngen\" C=\"CTR1\" D=\"FRM1\" E=\"PFD1\" G=\"1\" H=\"1\">"))
        << bytes.constData();

    Element_man second = Element_man::create();
    ASSERT_TRUE(second.load_from_xml(copy.toUtf8()));
    const Task_data again = second.get_client_root();
    EXPECT_EQ(again.num_customers(), 2);
    EXPECT_EQ(again.get_tasks(0).customer().target().GetDesignator(), QStringLiteral("Müller & Söhne"));
    EXPECT_EQ(again.get_devices(0).get_properties(0).value().get(), 24000);
}

// The console's own task data: its time logs and grids recorded beside the main file, one
// of them under a name that leads out of the folder.
TEST_F(ElementManTest, ACopyTakesTheTimeLogsAndGridsItRefersToAndTheFolderStays)
{
    const QString internal = Path("internal");
    ASSERT_TRUE(QDir().mkpath(internal));
    // Five references, each a case of its own: a complete log, a grid, a name that climbs out of
    // the folder, a log with no header file, and a log whose header breaks off.
    ASSERT_TRUE(TestSupport::WriteFile(internal + "/TASKDATA.XML", R"(<ISO11783_TaskData VersionMajor="4">
  <TSK A="TSK1"><TLG A="TLG00001"/><GRD G="GRD00001" I="1"/><TLG A="../secret"/><TLG A="TLG00002"/><TLG A="TLG00003"/></TSK>
</ISO11783_TaskData>)"));
    // The order matters, as the first three entries are compared by index further down. Extensions
    // differ in case on purpose, since the copy must find a file whichever case it has. The log's
    // length is passed explicitly because its first byte is zero, which would otherwise end the
    // array at once: four escaped bytes and four characters of text make 8.
    const QList<std::pair<QString, QByteArray>> own {
        {"TLG00001.xml", "<TIM A=\"\" D=\"4\"/>"},
        {"TLG00001.BIN", QByteArray("\x00\x01\x02\xff log", 8)},
        {"GRD00001.bin", QByteArray(70000, '\x07')}, // longer than one piece of a copy
        {"TLG00002.bin", "a log without its header"},
        {"TLG00009.bin", "a log no element refers to"},
        {"TLG00003.XML", "<TIM A=\"\" D=\"4\"><PTN A=\"\" B="},  // a header cut in half
        {"TLG00003.BIN", "a log whose header does not read"},
    };
    for (const auto &file : own)
        ASSERT_TRUE(TestSupport::WriteFile(internal + "/" + file.first, file.second));
    // These lie one level above the internal folder, just where ../secret leads from there. Both
    // halves of a log exist, so what keeps them from being copied is the name itself and not a
    // missing file.
    ASSERT_TRUE(TestSupport::WriteFile(Path("secret.bin"), "not the task data's"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("secret.xml"), "not the task data's"));

    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml((internal + "/TASKDATA.XML").toUtf8()));
    // Two levels deep, so that ../secret followed on the target side would land in usb, inside the
    // test's own folder, where it is looked for below.
    const QString drive = Path("usb/drive");
    ASSERT_TRUE(QDir().mkpath(drive));
    // An earlier export of the same name is replaced.
    ASSERT_TRUE(TestSupport::WriteFile(drive + "/TLG00001.xml", "stale"));
    ASSERT_TRUE(manager.save_to_xml((drive + "/TASKDATA.XML").toUtf8(), false));

    // Lists the whole folder and not just the expected names, so an extra file fails the test as
    // well. Where a file system tells upper from lower case, the earlier lower-case header would
    // otherwise stay beside the new one, leaving two headers for one log.
    EXPECT_EQ(QDir(drive).entryList(QDir::Files, QDir::Name),
              QStringList({"GRD00001.BIN", "TASKDATA.XML", "TLG00001.BIN", "TLG00001.XML"}))
        << "named as the elements name them, with the standard's upper-case extensions; half a time log is not "
           "carried, nor one whose header does not read; the stale copy in lower case is gone";
    const QByteArray written = TestSupport::ReadFile(drive + "/TASKDATA.XML");
    EXPECT_TRUE(written.contains("TLG00001") && written.contains("GRD00001"));
    // A reference without its file would leave the copy incomplete for whoever reads it, so the
    // element is dropped from the written file along with the log.
    EXPECT_FALSE(written.contains("TLG00002") || written.contains("TLG00003") || written.contains("secret"))
        << "what the copy does not carry it does not name";
    // The content shows that the new header replaced the text "stale", which the list of names
    // alone could not tell.
    EXPECT_EQ(TestSupport::ReadFile(drive + "/TLG00001.XML"), own[0].second);
    EXPECT_EQ(TestSupport::ReadFile(drive + "/TLG00001.BIN"), own[1].second);
    EXPECT_EQ(TestSupport::ReadFile(drive + "/GRD00001.BIN"), own[2].second);
    EXPECT_FALSE(QFileInfo::exists(Path("usb/secret.bin")) || QFileInfo::exists(Path("usb/secret.xml")))
        << "a name that leads out of the folder is not followed";
    // A save to another place is an export. If it moved the save path, the logs recorded
    // afterwards would go to the drive.
    EXPECT_EQ(manager.get_taskdata_save_path(), internal) << "the console goes on recording in its own folder";

    // Saved in its own folder it copies nothing onto itself.
    ASSERT_TRUE(manager.save_to_xml((internal + "/TASKDATA.XML").toUtf8(), false));
    EXPECT_EQ(TestSupport::ReadFile(internal + "/TLG00001.BIN"), own[1].second);

    // A log that cannot be copied fails the copy: a drive without it is no export.
    const QString full = Path("full");
    // A directory takes the name of the log's data file, so the log cannot be put in place there.
    // The save must report this and leave no main file, as a main file would make the folder look
    // like a finished export.
    ASSERT_TRUE(QDir().mkpath(full + "/TLG00001.bin"));
    EXPECT_FALSE(manager.save_to_xml((full + "/TASKDATA.XML").toUtf8(), false));
    EXPECT_FALSE(QFileInfo::exists(full + "/TASKDATA.XML"));
}

// Attached files follow the same rule as the logs: carried and named, or neither. Of the four
// references two have their file, one has none, and one is a path that leads out of the folder.
TEST_F(ElementManTest, ACopyTakesTheAttachedFilesAndTheLinkListOrLeavesTheirReferencesOut)
{
    const QString internal = Path("internal");
    ASSERT_TRUE(QDir().mkpath(internal));
    ASSERT_TRUE(TestSupport::WriteFile(internal + "/TASKDATA.XML", R"(<ISO11783_TaskData VersionMajor="4">
  <AFE A="LINKLIST.XML" B="1" C="0" D="1" E="1"/>
  <AFE A="PHOTO001.JPG" B="1" C="0" D="2" E="1"/>
  <AFE A="MISSING1.BIN" B="1" C="0" D="2" E="1"/>
  <AFE A="../../etc/passwd" B="1" C="0" D="2" E="1"/>
  <TSK A="TSK1"/>
</ISO11783_TaskData>)"));
    // Stored below as linklist.xml while the reference says LINKLIST.XML. The copy has to find it
    // in spite of the case and write it under the name in the reference.
    const QByteArray linkList = "<ISO11783LinkList VersionMajor=\"4\"/>";
    const QByteArray photo(3000, '\x11');
    ASSERT_TRUE(TestSupport::WriteFile(internal + "/linklist.xml", linkList));
    ASSERT_TRUE(TestSupport::WriteFile(internal + "/PHOTO001.JPG", photo));

    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml((internal + "/TASKDATA.XML").toUtf8()));
    const QString drive = Path("drive");
    ASSERT_TRUE(QDir().mkpath(drive));
    ASSERT_TRUE(manager.save_to_xml((drive + "/TASKDATA.XML").toUtf8(), false));

    EXPECT_EQ(QDir(drive).entryList(QDir::Files, QDir::Name),
              QStringList({"LINKLIST.XML", "PHOTO001.JPG", "TASKDATA.XML"}));
    EXPECT_EQ(TestSupport::ReadFile(drive + "/LINKLIST.XML"), linkList);
    EXPECT_EQ(TestSupport::ReadFile(drive + "/PHOTO001.JPG"), photo);
    QDomDocument written;
    ASSERT_TRUE(written.setContent(TestSupport::ReadFile(drive + "/TASKDATA.XML")));
    const QDomNodeList attached = written.elementsByTagName("AFE");
    // Asserted before the items are read, and their order checked after, since leaving out the
    // other two must not reorder those that stay.
    ASSERT_EQ(attached.size(), 2) << "a file the copy lacks is not named in it";
    EXPECT_EQ(attached.item(0).toElement().attribute("A"), "LINKLIST.XML");
    EXPECT_EQ(attached.item(1).toElement().attribute("A"), "PHOTO001.JPG");
    EXPECT_EQ(written.elementsByTagName("TSK").size(), 1);
    // Four attached files and one task make 5. The references are left out of what is written, not
    // removed from the elements in memory, so a later save can carry a file that has turned up by
    // then.
    EXPECT_EQ(manager.get_client_root().node()->children.size(), 5) << "the console's own data keeps everything";
    Element_man::destroy(manager);
}

// With the whitelist turned off the added codes are the ones refused, so tasks are missing while
// the rest loads. The two customers show that an external file is still taken in when a filter is
// set.
TEST_F(ElementManTest, AFilterLeavesOutTheCodesAdded)
{
    WriteFarmOffice();
    String_filter allButTasks;
    allButTasks.set_as_whitelist(false);
    allButTasks.add(Task::Kind);
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml(Path("TASKDATA.XML").toUtf8(), allButTasks));
    const Task_data root = manager.get_client_root();
    EXPECT_EQ(root.num_tasks(), 0);
    EXPECT_EQ(root.num_customers(), 2);
    EXPECT_EQ(root.num_devices(), 1);
}

TEST_F(ElementManTest, ADamagedOrMissingFileLoadsNothing)
{
    // A null array means that the file is not written at all, which is not the same as an empty
    // file. The checks on isNull below rely on this, so a case for an empty file would need an
    // empty but non-null array.
    struct TCase
    {
        const char *what;
        QByteArray main;
        QByteArray external;
    };
    const QByteArray withReference = "<ISO11783_TaskData><XFR A=\"CTR00001\" B=\"1\"/></ISO11783_TaskData>";
    // Each case names its one way to fail, and the name is printed when an expectation does not
    // hold. In the last case the external file refers to itself, so following references inside
    // external files would never come to an end.
    const QList<TCase> cases {
        {"not task data", "<Other/>", {}},
        {"cut short", QByteArray(FarmOfficeFile).left(700), {}},
        {"text after the root", "<ISO11783_TaskData/>trailing", {}},
        {"no main file", {}, {}},
        {"external file missing", withReference, {}},
        {"external file damaged", withReference, "<XFC><CTR A=\"CTR1\"></XFC>"},
        {"external file is a path", "<ISO11783_TaskData><XFR A=\"../CTR00001\" B=\"1\"/></ISO11783_TaskData>",
         CustomerFile},
        {"external file refers further", withReference, "<XFC><XFR A=\"CTR00001\" B=\"1\"/></XFC>"},
    };
    for (const TCase &c : cases) {
        // A new folder for each case. In a shared one the external file of an earlier case would
        // still be there for a case that needs it to be missing.
        QTemporaryDir folder;
        const QString main = folder.filePath(QStringLiteral("TASKDATA.XML"));
        if (!c.main.isNull()) {
            ASSERT_TRUE(TestSupport::WriteFile(main, c.main));
        }
        if (!c.external.isNull()) {
            ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(QStringLiteral("CTR00001.XML")), c.external));
        }
        Element_man manager = Element_man::create();
        EXPECT_FALSE(manager.load_from_xml(main.toUtf8())) << c.what;
        // A new manager starts with a valid, empty root, so this is not just its initial state: a
        // failed load leaves no root, and nothing of a half-read document can be used.
        EXPECT_FALSE(manager.get_client_root().valid()) << c.what;
    }
}

TEST_F(ElementManTest, HandlesAreTheElementTheyNameAndFreeNumbersFollowTheHighest)
{
    Element_man manager = Element_man::create();
    Task_data root = manager.get_client_root();
    ASSERT_TRUE(root.valid());
    // Numbers start at 1 and are counted separately for each code. Once a customer has 7 the next
    // customer gets 8, not the unused 1, while the first farm still gets 1.
    EXPECT_EQ(manager.get_free_uid(Customer::Kind, false), 1);
    Customer customer = root.create_customers(true);
    customer.id().set(7, true);
    EXPECT_EQ(customer.get_id_as_string(), QStringLiteral("CTR7"));
    EXPECT_EQ(manager.get_free_uid(Customer::Kind, false), 8);
    EXPECT_EQ(manager.get_free_uid(Farm::Kind, false), 1);

    // A copy is the same element; an invalid handle is none.
    const Customer copy = root.get_customers(0);
    EXPECT_EQ(copy, customer);
    // The handle is const, but the element behind it is not: setting a value through the copy
    // changes what the first handle reads.
    copy.designator().set(QStringLiteral("Miller"), true);
    EXPECT_EQ(customer.GetDesignator(), QStringLiteral("Miller"));
    EXPECT_FALSE(root.get_customers(1).valid());
    // Reading an attribute through a default-made handle must be possible without an element
    // behind it, and gives "not included".
    EXPECT_FALSE(Customer().designator().is_flag_set_included());
    EXPECT_EQ(customer.get_element_man(), manager);

    // get leaves its output alone for an absent attribute; set false marks it absent.
    QString designator = QStringLiteral("preset");
    // Clearing the flag hides the value without erasing it, which is why "Miller" is back once the
    // flag is set again. The preset text shows that a failed get does not write to its output, so
    // callers can put a default there.
    customer.designator().set_flag_included(false);
    EXPECT_FALSE(customer.designator().get(designator));
    EXPECT_EQ(designator, QStringLiteral("preset"));
    customer.designator().set_flag_included(true);
    EXPECT_TRUE(customer.designator().get(designator));
    EXPECT_EQ(designator, QStringLiteral("Miller"));

    // A detached element only joins when created with true.
    const Customer detached = root.create_customers(false);
    // Detached is not invalid: the element exists and can be filled in, but the root does not
    // count it.
    EXPECT_TRUE(detached.valid());
    EXPECT_EQ(root.num_customers(), 1);
    root.remove_child(customer);
    EXPECT_EQ(root.num_customers(), 0);
    // The handle outlives the removal and still holds its element; only the link to the parent is
    // gone.
    EXPECT_FALSE(customer.get_parent().valid());
}

// The children of a code by index, as the lists of a task data walk them, follow every
// change of the children once they were asked for: appended, removed, moved to another
// parent, put at the end again, and in the order of the file read.
TEST_F(ElementManTest, ChildrenByCodeFollowEveryChangeOfTheChildren)
{
    Element_man manager = Element_man::create();
    Task_data root = manager.get_client_root();
    // Joins the B attributes of the children with one code, so a single comparison covers their
    // number and their order. It also tries the indexes just outside the range, which give invalid
    // handles. These checks are not fatal ones, because an assertion that returns early cannot be
    // used in a function that returns a value.
    const auto designators = [](const Element &parent, const QString &code) {
        QStringList names;
        for (int index = 0; index < parent.num_children(code); ++index)
            names << parent.get_child(code, index).get_attribute(QStringLiteral("B"));
        EXPECT_FALSE(parent.get_child(code, parent.num_children(code)).valid()) << "past the end";
        EXPECT_FALSE(parent.get_child(code, -1).valid());
        return names.join(QLatin1Char(','));
    };
    const auto add = [&root](const QString &code, const char *name) {
        Element element = root.create_child(code, true);
        element.set_attribute(QStringLiteral("B"), QLatin1String(name));
        return element;
    };
    add(Task::Kind, "t1");
    add(Customer::Kind, "c1");
    // Asking here, before more tasks are added, matters: a list built at this first question would
    // be out of date afterwards if adding a child did not update it.
    EXPECT_EQ(designators(root, Task::Kind), QStringLiteral("t1"));
    const Element second = add(Task::Kind, "t2");
    add(Task::Kind, "t3");
    EXPECT_EQ(designators(root, Task::Kind), QStringLiteral("t1,t2,t3"));
    EXPECT_EQ(designators(root, Customer::Kind), QStringLiteral("c1"));

    root.remove_child(second);
    EXPECT_EQ(designators(root, Task::Kind), QStringLiteral("t1,t3"));
    // Put back, it comes last.
    Detail::Adopt(root.node(), second.node());
    EXPECT_EQ(designators(root, Task::Kind), QStringLiteral("t1,t3,t2"));
    // Adopting a child the root already has moves it to the end and does not add it twice: t1, t3,
    // t2 becomes t3, t2, t1.
    Detail::Adopt(root.node(), root.get_child(Task::Kind, 0).node());
    EXPECT_EQ(designators(root, Task::Kind), QStringLiteral("t3,t2,t1"));

    // Moved into another element, it leaves the root's list.
    Element customer = root.get_child(Customer::Kind, 0);
    Detail::Adopt(customer.node(), second.node());
    EXPECT_EQ(designators(root, Task::Kind), QStringLiteral("t3,t1"));
    EXPECT_EQ(designators(customer, Task::Kind), QStringLiteral("t2"));
    // Two tasks and the customer. The moved task counts for the customer now, and not for both
    // parents.
    EXPECT_EQ(root.num_children(), 3);

    // A file read anew gives its own children.
    ASSERT_TRUE(manager.load_from_xml_data(R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <TSK A="TSK1" B="a"/><CTR A="CTR1" B="x"/><TSK A="TSK2" B="b"/>
</ISO11783_TaskData>
)", QString()));
    // The root has to be fetched again after a load, since a handle taken before still belongs to
    // the earlier document. The customer stands between the two tasks in the file, so the index
    // within a code is not the index among all children.
    root = manager.get_client_root();
    EXPECT_EQ(designators(root, Task::Kind), QStringLiteral("a,b"));
    EXPECT_EQ(designators(root, Customer::Kind), QStringLiteral("x"));
    Element_man::destroy(manager);
}

TEST_F(ElementManTest, TheSummaryHasALinePerTaskInTheGivenSigns)
{
    WriteFarmOffice();
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml(Path("TASKDATA.XML").toUtf8()));
    Task extra = manager.get_client_root().create_tasks(true);
    // The name holds the separator and the quote sign, the two characters that would break a line
    // of the summary. It must come out in quotes, with each inner quote doubled.
    extra.designator().set(QStringLiteral("Mow; \"late\""), true);
    const TC::Task_data::Elements::Enhanced::Task_data summary(manager.get_client_root());
    ASSERT_TRUE(summary.write_csv_summary(m_Folder.path(), QLatin1Char(';'), QLatin1Char(','),
                                          QStringLiteral("summary.csv")));
    // Lines end in a carriage return and a line feed. Splitting at the line feed leaves the
    // carriage return on each line, which is why the expected text ends with one.
    const QList<QByteArray> lines = TestSupport::ReadFile(Path("summary.csv")).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Task;Customer;Farm;Partfield;Area (ha);Status"));
    // The area is the partfield's 125000 square metres, written as 12,5000 hectares with the
    // decimal sign passed in. The last field, the worked area, is empty because nothing was logged
    // and no console value was passed.
    EXPECT_EQ(lines[1],
              QString::fromUtf8("Düngen;Müller & Söhne;Hof Süd;Große Wiese;12,5000;1;0;1;0;1;\r").toUtf8());
    EXPECT_TRUE(lines[2].startsWith("\"Mow; \"\"late\"\"\";")) << lines[2].constData();
    // The name must be a plain file name; one that leads out of the folder is refused.
    EXPECT_FALSE(
        summary.write_csv_summary(m_Folder.path(), QLatin1Char(';'), QLatin1Char(','), QStringLiteral("../x.csv")));
}

// A task's worked area is what its implements logged last; where they logged no area total,
// or one of 0, the console's own worked area for the task stands in; with neither the
// field stays empty rather than say 0.
TEST_F(ElementManTest, TheSummaryGivesTheWorkedAreaOfTheImplementsElseOfTheConsole)
{
    // One task for each source of the worked area. The first logs identifier 0074 twice, 5000 and
    // then 20400, so 2.0400 hectares shows that the later total counts, neither the first nor the
    // sum. Its 0075 value is there to be ignored, and in the second task it is the only value
    // logged.
    const char logged[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <DVC A="DVC1" B="Sprayer" D="0000000000000100"><DET A="DET1" B="0" C="1" E="0" F="0"/></DVC>
  <TSK A="TSK1" B="Reported" G="4">
    <TIM A="2026-05-01T09:00:00" D="4"><DLV A="0074" B="5000" C="DET1"/></TIM>
    <TIM A="2026-05-01T10:00:00" D="4"><DLV A="0074" B="20400" C="DET1"/><DLV A="0075" B="9" C="DET1"/></TIM>
  </TSK>
  <TSK A="TSK2" B="Unreported" G="4"><TIM A="2026-05-01T09:00:00" D="4"><DLV A="0075" B="9" C="DET1"/></TIM></TSK>
  <TSK A="TSK3" B="Zero" G="4"><TIM A="2026-05-01T09:00:00" D="4"><DLV A="0074" B="0" C="DET1"/></TIM></TSK>
  <TSK A="TSK4" B="Unknown" G="1"/>
</ISO11783_TaskData>
)";
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml_data(QByteArray(logged), QString()));
    // Square metres by task identifier. TSK1 has an entry although its implement reported, so a
    // wrong preference would show as 0.0099. TSK2 gives 12345 / 10000 = 1.2345, and TSK3, which
    // logged 0, gives 0.0500. TSK4 is missing here, so its field stays empty.
    const QHash<QString, double> console {{QStringLiteral("TSK1"), 99.0}, {QStringLiteral("TSK2"), 12345.0},
                                          {QStringLiteral("TSK3"), 500.0}};
    ASSERT_TRUE(TC::Task_data::Elements::Enhanced::Task_data(manager.get_client_root())
                    .write_csv_summary(m_Folder.path(), QLatin1Char(';'), QLatin1Char('.'), QStringLiteral("s.csv"),
                                       console));
    const QList<QByteArray> lines = TestSupport::ReadFile(Path("s.csv")).split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(";Worked area (ha)\r"));
    const struct
    {
        const char *task;
        const char *worked;
    } cases[] = {{"Reported", "2.0400"}, {"Unreported", "1.2345"}, {"Zero", "0.0500"}, {"Unknown", ""}};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(cases[index].task);
        const QList<QByteArray> fields = lines[index + 1].chopped(1).split(';');
        ASSERT_EQ(fields.size(), 11) << lines[index + 1].constData();
        EXPECT_EQ(fields[0], cases[index].task);
        EXPECT_EQ(fields[10], cases[index].worked);
    }
    Element_man::destroy(manager);
}

} // namespace

namespace {

// A set to place positions and scales in: a partfield's ring, the times of a task, a grid
// and a device's value presentation.
const char PlacedSet[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="3" ManagementSoftwareManufacturer="Farm Office"
    ManagementSoftwareVersion="1.0" DataTransferOrigin="1">
  <PFD A="PFD1" C="Field" D="1"><PLN A="1" C="1"><LSG A="1"/></PLN></PFD>
  <TSK A="TSK1" B="Work" G="4"/>
  <DVC A="DVC1" B="Spreader" D="A00086000D200001" F="01020304050607" G="FF000000006E65">
    <DET A="DET1" B="1" C="1" E="0" F="0"/>
  </DVC>
</ISO11783_TaskData>
)";

} // namespace

// Every position and scale is written as the task data's types allow it, wherever on the
// earth and however many digits the receiver gives: positions to nine places, no
// exponent, within the range; the schemas take the file, and the values read back.
TEST_F(ElementManTest, PositionsAndScalesAreWrittenInThePrecisionAndRangeTheSchemasAllow)
{
    const struct
    {
        double north;
        double east;
    } places[] = {
        {52.2033910466667, 9.12345678912345},        // more places than nine
        {-33.868819712345678, 151.20929551234567},   // south and east
        {-0.0000000004, -0.00000000049},             // next to zero, rounding to it
        {0.0000000016, -0.0000000123456},            // small enough for an exponent
        {89.99999999987, 179.9999999999},            // rounding up to the poles' limits
        {-90.0, -180.0},
        {-89.9999999996, -179.99999999951},
        {45.5, -120.0},                              // few places
    };
    // Both ends of the range a scale may have, 0.000000001 and 100000000, and values between them.
    // Small ones like 0.00001234 are those that common number formatting would write with an
    // exponent.
    const double scales[] = {0.001, 1e-9, 0.00001234, 0.1, 1e8, 2.5};

    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml_data(PlacedSet, m_Folder.path()));
    Task_data root = manager.get_client_root();
    Element ring = root.get_child(QStringLiteral("PFD"), 0).get_child(QStringLiteral("PLN"), 0).get_child(
        QStringLiteral("LSG"), 0);
    Element task = root.get_child(QStringLiteral("TSK"), 0);
    for (const auto &place : places) {
        // Each place is written twice, as a point of the ring and as the position of a time of its
        // own. The two are separate types with their own setters, so each needs the check. Adding
        // them in table order lets the reading loop find them by the same index.
        Point point(ring.create_child(Point::Kind, true));
        point.type().set(2, true);
        point.north().set(place.north, true);
        point.east().set(place.east, true);
        Element time = task.create_child(QStringLiteral("TIM"), true);
        time.set_attribute(QStringLiteral("A"), QStringLiteral("2026-05-01T08:00:00"));
        time.set_attribute(QStringLiteral("D"), QStringLiteral("4"));
        Position position(time.create_child(Position::Kind, true));
        position.north().set(place.north, true);
        position.east().set(place.east, true);
        position.status().set(4, true);
    }
    Grid grid(task.create_child(Grid::Kind, true));
    grid.minimum_north().set(places[0].north, true);
    grid.minimum_east().set(places[1].east, true);
    // Cell sizes this small would also get an exponent from common number formatting, so the grid
    // checks the rule for sizes as well as for positions.
    grid.cell_north_size().set(0.0000123456789, true);
    grid.cell_east_size().set(0.0000123456789, true);
    grid.maximum_column().set(1, true);
    grid.maximum_row().set(1, true);
    grid.file_name().set(QStringLiteral("GRD00001"), true);
    grid.type().set(1, true);
    Device device(root.get_child(Device::Kind, 0));
    for (int s = 0; s < int(std::size(scales)); ++s) {
        Device_value_presentation presentation = device.create_value_presentations(true);
        // Object identifiers must differ within a device, hence one number for each scale,
        // counting from 10.
        presentation.object_id().set(quint16(10 + s), true);
        presentation.offset().set(0, true);
        presentation.scale().set(scales[s], true);
        presentation.number_of_decimals().set(2, true);
    }
    const QString file = Path("TASKDATA.XML");
    // One column by one row, so the grid's file is a single byte. It has to exist before the save,
    // since a grid without its file is left out of what is written and its values would go
    // unchecked.
    ASSERT_TRUE(TestSupport::WriteFile(Path("GRD00001.BIN"), QByteArray(1, '\x01')));
    ASSERT_TRUE(manager.save_to_xml(file.toUtf8(), false));
    // Compared as a string and not as a flag, so a failure prints the schema's own messages.
    EXPECT_EQ(TestSupport::TaskDataSchemaErrors(file).toStdString(), "");

    Element_man reader = Element_man::create();
    ASSERT_TRUE(reader.load_from_xml(file.toUtf8()));
    const Task_data again = reader.get_client_root();
    const Element readRing = again.get_child(QStringLiteral("PFD"), 0).get_child(QStringLiteral("PLN"), 0).get_child(
        QStringLiteral("LSG"), 0);
    const Element readTask = again.get_child(QStringLiteral("TSK"), 0);
    // Half of the ninth place is the most that rounding may change. For example 52.2033910466667
    // is written as 52.203391047, about 0.00000000033 away, and 89.99999999987 becomes 90, which
    // is still within the range.
    for (int p = 0; p < int(std::size(places)); ++p) {
        SCOPED_TRACE(p);
        const Point point(readRing.get_child(Point::Kind, p));
        const Position position(readTask.get_child(QStringLiteral("TIM"), p).get_child(Position::Kind, 0));
        for (const double north : {point.north().get(), position.north().get()})
            EXPECT_NEAR(north, places[p].north, 0.5e-9);
        for (const double east : {point.east().get(), position.east().get()})
            EXPECT_NEAR(east, places[p].east, 0.5e-9);
    }
    const Device readDevice(again.get_child(Device::Kind, 0));
    for (int s = 0; s < int(std::size(scales)); ++s)
        EXPECT_DOUBLE_EQ(readDevice.get_value_presentations(s).scale().get(), scales[s]) << s;
}

// What the schemas refuse is never written: a scale beyond the range of a value
// presentation comes out at the nearest end of it, a decimal in the 15 significant digits
// a double holds (with 16, 0.1 + 0.7 reads 0.7999999999999999), a point whose place is no
// number is left out, a name is cut to the length the standard takes, and a localisation
// label's reserved byte is written as 0xFF.
TEST_F(ElementManTest, NoValueIsWrittenThatTheSchemasRefuse)
{
    // The first two lie beyond either end of the range and come out at that end. The third adds up
    // to slightly less than 0.8 in binary, and the last has no finite decimal form, so it shows
    // that the digits stop at 15.
    const struct
    {
        double scale;
        const char *written;
    } scales[] = {
        {1e-12, "0.000000001"},
        {5e9, "100000000"},
        {0.1 + 0.7, "0.8"},
        {1.0 / 3.0, "0.333333333333333"},
    };
    // A single coordinate that is not finite is enough to drop the whole point, whichever of the
    // two it is and whichever sign it has.
    const struct
    {
        double north;
        double east;
    } places[] = {
        {std::nan(""), 9.0},
        {52.0, std::numeric_limits<double>::infinity()},
        {-std::numeric_limits<double>::infinity(), 9.0},
        {52.5, 9.5}, // the one that stays
    };
    const struct
    {
        const char *read;
        const char *written;
    } labels[] = {
        {"000000000F6564", "FF0000000F6564"}, // the reserved byte not 0xFF
        {"FF0000000F6E65", "FF0000000F6E65"}, // as the standard takes it
        {"FFFF00000F6E65", "FF0000000F6E65"}, // an unset byte: no locale
    };

    for (const auto &label : labels) {
        SCOPED_TRACE(label.read);
        Element_man manager = Element_man::create();
        // Puts the label under test in place of the one in the set. The searched text must match
        // the set exactly, because a replacement that finds nothing changes nothing and the loop
        // would test the same label each time.
        ASSERT_TRUE(manager.load_from_xml_data(
            QByteArray(PlacedSet).replace("G=\"FF000000006E65\"", QByteArray("G=\"") + label.read + '"'),
            m_Folder.path()));
        Task_data root = manager.get_client_root();
        Element ring = root.get_child(QStringLiteral("PFD"), 0).get_child(QStringLiteral("PLN"), 0).get_child(
            QStringLiteral("LSG"), 0);
        for (const auto &place : places) {
            Point point(ring.create_child(Point::Kind, true));
            point.type().set(2, true);
            point.north().set(place.north, true);
            point.east().set(place.east, true);
        }
        Device device(root.get_child(Device::Kind, 0));
        for (int s = 0; s < int(std::size(scales)); ++s) {
            Device_value_presentation presentation = device.create_value_presentations(true);
            presentation.object_id().set(quint16(10 + s), true);
            presentation.offset().set(0, true);
            presentation.scale().set(scales[s].scale, true);
            presentation.number_of_decimals().set(2, true);
        }
        // A name longer than the standard takes, as another program or a boundary's table
        // may give one: written as far as it takes it.
        Element customer = root.create_child(QStringLiteral("CTR"), true);
        customer.set_attribute(QStringLiteral("A"), QStringLiteral("CTR1"));
        customer.set_attribute(QStringLiteral("B"), QStringLiteral("Agricultural Contractors Northern Valley"));
        const QString file = Path("TASKDATA.XML");
        ASSERT_TRUE(manager.save_to_xml(file.toUtf8(), false));
        EXPECT_EQ(TestSupport::TaskDataSchemaErrors(file).toStdString(), "");

        // Read as XML because the text itself is under test: through a manager, 0.000000001 and a
        // form with an exponent would be the same number.
        QDomDocument written;
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        ASSERT_TRUE(written.setContent(&saved));
        const QDomNodeList presentations = written.elementsByTagName(QStringLiteral("DVP"));
        ASSERT_EQ(presentations.size(), int(std::size(scales)));
        for (int s = 0; s < int(std::size(scales)); ++s)
            EXPECT_EQ(presentations.at(s).toElement().attribute(QStringLiteral("C")).toStdString(), scales[s].written);
        const QDomNodeList points = written.elementsByTagName(QStringLiteral("PNT"));
        // Four points went in and three had a place that is no number, so one is left. Its north
        // of 52.5 shows that it is the right one, and that no zeros are added to fill the nine
        // places.
        ASSERT_EQ(points.size(), 1);
        EXPECT_EQ(points.at(0).toElement().attribute(QStringLiteral("C")), QStringLiteral("52.5"));
        const QString writtenLabel
            = written.elementsByTagName(QStringLiteral("DVC")).at(0).toElement().attribute(QStringLiteral("G"));
        EXPECT_EQ(writtenLabel.toStdString(), label.written);
        EXPECT_EQ(written.elementsByTagName(QStringLiteral("CTR")).at(0).toElement().attribute(QStringLiteral("B")),
                  QStringLiteral("Agricultural Contractors Norther"));
    }
}

namespace {

// A Qt message handler is a plain function and cannot carry an object, so the list to fill is
// reached through this pointer. Null means that nobody is listening.
QStringList *TaskDataWarnings = nullptr;

// Keeps the warnings that begin with the task data prefix and drops everything else. Messages are
// not passed on to the previous handler, so other output is silent for as long as this one is
// installed.
void KeepTaskDataWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (TaskDataWarnings && type == QtWarningMsg && message.startsWith(QLatin1String("Task data:")))
        TaskDataWarnings->append(message);
}

// What the writer said about cut names while the object lived.
class CutNamesHeard
{
public:
    // The pointer and the handler are global, so only one of these objects may live at a time. The
    // list is declared before the previous handler and is therefore built before the new handler
    // is installed; a message that came before the pointer is set would be dropped.
    CutNamesHeard() : m_Previous(qInstallMessageHandler(KeepTaskDataWarning)) { TaskDataWarnings = &m_Heard; }
    ~CutNamesHeard()
    {
        // Cleared before the old handler returns, so that no message can be appended to a list
        // about to be destroyed.
        TaskDataWarnings = nullptr;
        qInstallMessageHandler(m_Previous);
    }
    const QStringList &Heard() const { return m_Heard; }

private:
    QStringList m_Heard;
    QtMessageHandler m_Previous;
};

// Gives an empty document when the file cannot be opened or parsed. Callers need no check of their
// own, as searches in it find nothing and their comparisons fail.
QDomDocument Written(const QString &file)
{
    QDomDocument written;
    QFile saved(file);
    if (saved.open(QIODevice::ReadOnly))
        written.setContent(&saved);
    return written;
}

} // namespace

// The names of an implement's device description (its device and its booms) are held as
// the implement gives them, a name longer than task data takes too: the export writes the
// first 32 characters of it and says so in the log, and a name that fits is written whole
// without a word.
TEST_F(ElementManTest, ADeviceDescriptionsLongNamesAreHeldWholeAndCutByTheWriterWhichSaysSo)
{
    const QString base = QStringLiteral("Sprayer of the northern fields with a long boom");
    // Both sides of the limit: 31 and 32 fit, 33 is one too many and 45 is well beyond. The base
    // text has 47 characters, and the assertion below catches a base made too short for a length
    // added here.
    for (int length : {31, 32, 33, 45}) {
        SCOPED_TRACE(length);
        const QString name = base.left(length);
        ASSERT_EQ(name.size(), length);
        // The prefix "Boom " is 5 characters long, so taking 5 fewer of the name gives the boom
        // exactly the length under test too.
        const QString boom = QStringLiteral("Boom ") + name.left(length - 5);
        TcClientSim::Pool pool;
        pool.Device(1, name).Element(2, 1, name, 0, 0, {3}).Element(3, 2, boom, 1, 2, {});

        Element_man manager = Element_man::create();
        Task_data root = manager.get_client_root();
        Device device(root.create_child(Device::Kind, true));
        device.set_attribute(QStringLiteral("A"), QStringLiteral("DVC-1"));
        ASSERT_TRUE(Isoman::TC::Client_handler::describe_device(pool.Bytes(), device));
        // The full name is still in memory before the save. Cutting is left to the writer, so
        // whatever else uses the device sees the name as the implement gave it.
        EXPECT_EQ(device.designator().get(), name);
        ASSERT_EQ(device.num_elements(), 2);
        EXPECT_EQ(device.get_element(0).designator().get(), name);
        EXPECT_EQ(device.get_element(1).designator().get(), boom);

        const QString file = Path("TASKDATA.XML");
        // Made just before the save and renewed for each length, so it hears only this save and
        // does not add up the warnings of earlier ones.
        CutNamesHeard heard;
        ASSERT_TRUE(manager.save_to_xml(file.toUtf8(), false));
        const QDomDocument written = Written(file);
        EXPECT_EQ(written.elementsByTagName(QStringLiteral("DVC")).at(0).toElement().attribute(QStringLiteral("B")),
                  name.left(32));
        const QDomNodeList elements = written.elementsByTagName(QStringLiteral("DET"));
        ASSERT_EQ(elements.size(), 2);
        EXPECT_EQ(elements.at(0).toElement().attribute(QStringLiteral("D")), name.left(32));
        EXPECT_EQ(elements.at(1).toElement().attribute(QStringLiteral("D")), boom.left(32));
        // The device's name and its boom's, each once, where they are longer than 32.
        const int longer = (name.size() > 32 ? 2 : 0) + (boom.size() > 32 ? 1 : 0);
        EXPECT_EQ(heard.Heard().size(), longer) << heard.Heard().join(QLatin1Char('\n')).toStdString();
        for (const QString &said : heard.Heard())
            EXPECT_TRUE(said.contains(QLatin1String("longer than the 32 characters"))) << said.toStdString();
    }
}

// A name whose 32nd character is the first half of a pair (a character beyond the 16-bit
// range) is written without that half; a pair that ends at the 32nd is written whole.
TEST_F(ElementManTest, ANameIsNeverCutInsideACharacter)
{
    // Qt counts 16-bit units, so this one character has size 2. A cut after 32 units can fall
    // between its halves and leave a half that stands for no character.
    const QString tractor = QString::fromUtf8("\xF0\x9F\x9A\x9C"); // one character, two halves
    ASSERT_EQ(tractor.size(), 2);
    // Exactly 32 characters long, so 31 or 30 of them put the pair across the limit or right up to
    // it.
    const QString filler = QStringLiteral("Agricultural Contractors Norther");
    const struct
    {
        QString name;
        QString written;
    } cases[] = {
        {filler.left(31) + tractor + QStringLiteral(" and sons"), filler.left(31)},
        {filler.left(30) + tractor + QStringLiteral(" and sons"), filler.left(30) + tractor},
        {filler.left(30) + tractor, filler.left(30) + tractor},
        {filler.left(31) + tractor, filler.left(31)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Element_man manager = Element_man::create();
        Task_data root = manager.get_client_root();
        Element customer = root.create_child(QStringLiteral("CTR"), true);
        customer.set_attribute(QStringLiteral("A"), QStringLiteral("CTR1"));
        customer.set_attribute(QStringLiteral("B"), c.name);
        const QString file = Path("TASKDATA.XML");
        CutNamesHeard heard;
        ASSERT_TRUE(manager.save_to_xml(file.toUtf8(), false));
        EXPECT_EQ(Written(file).elementsByTagName(QStringLiteral("CTR")).at(0).toElement().attribute(QStringLiteral("B")),
                  c.written);
        // Goes by the length of the name given, not of the one written. The third name has 30 + 2
        // = 32 units, is written whole and causes no warning; the fourth has 33 and causes one,
        // although only 31 are written.
        EXPECT_EQ(heard.Heard().size(), c.name.size() > 32 ? 1 : 0);
    }
}
