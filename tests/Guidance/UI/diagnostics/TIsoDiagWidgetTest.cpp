/*
 * Runs the ISO identity view in both its presentations, a plain list and one grouped by device,
 * beside a running ISO manager on a test bus. Identities come in by two ways: from simulated nodes
 * that claim addresses on the bus, or from signals that FromIdServer emits in the ID interface's
 * own thread. The manager's change signal starts a delayed refresh in the view; most tests call
 * OnTimeOut themselves in place of waiting for it. Helpers turn the shown blocks into titles and
 * strings, which the tests compare.
 */
#include "IsoBusFixture.h"

#include "IdentitySim.h"
#include "Iso_id_interface.h"
#include "TExpandingCollapsingBlock.h"
#include "TInfoBlock.h"
#include "TIsoDiagWidget.h"
#include "TVerdaController.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>

namespace {

// Both presentations of the identity view beside the running ISO manager, connected to
// its signals as the full diagnostics window connects them.
class TIsoDiagWidgetTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartManager({}, {23}));
        m_controller = std::make_unique<TVerdaController>();
        m_controller->m_isoManager = m_Manager.get();
        // Mode 0 is the plain list, mode 1 the grouping by device.
        m_plain = std::make_unique<TIsoDiagWidget>(nullptr, 0);
        m_grouped = std::make_unique<TIsoDiagWidget>(nullptr, 1);
        for (TIsoDiagWidget *view : {m_plain.get(), m_grouped.get()}) {
            QObject::connect(m_Manager.get(), &TISO_Manager::IsoCtrlFuncInfoChanged, view,
                             &TIsoDiagWidget::OnIsoCtrlFuncInfoChanged);
            QObject::connect(m_Manager.get(), &TISO_Manager::IsoCtrlFuncRemoved, view,
                             &TIsoDiagWidget::OnIsoCtrlFuncRemoved);
        }
    }
    void TearDown() override
    {
        // Destroying a view ends its connections, so the manager, which is still running, has no
        // receiver left when the controller goes.
        m_plain.reset();
        m_grouped.reset();
        // The controller had the manager on loan from the base fixture, which owns it.
        m_controller->m_isoManager = nullptr;
        m_controller.reset();
    }

    template <typename Notify>
    void FromIdServer(Notify notify)
    {
        // Runs notify in the thread the ID interface lives in and returns when it has finished.
        // Tests rely on the wait: they call OnTimeOut straight afterwards and expect the new data.
        // A blocking queued call from that same thread would lock up, so this must be called from
        // another one.
        Iso::ID_interface *id = Stack()->get_id_interface();
        ASSERT_NE(id, nullptr);
        QMetaObject::invokeMethod(id, [id, notify] { notify(id); }, Qt::BlockingQueuedConnection);
    }
    void Claim(Iso::rawname name, uint8_t address)
    {
        // Announces a claim without any node on the bus, so no identities follow it.
        FromIdServer([=](Iso::ID_interface *id) { emit id->notify_src_address_claim(name, address); });
    }

    // The blocks of a presentation, top to bottom.
    static QList<TExpandingCollapsingBlock *> Blocks(const TIsoDiagWidget &widget)
    {
        QList<TExpandingCollapsingBlock *> blocks;
        // GetView returns an interface type, so a dynamic_cast is needed to reach the widget that
        // implements it.
        QLayout *layout = dynamic_cast<QWidget *>(widget.GetView())->layout();
        for (int place = 0; place < layout->count(); ++place) {
            // Layout items that hold no block, such as spacers, are passed over.
            if (auto *block = qobject_cast<TExpandingCollapsingBlock *>(layout->itemAt(place)->widget()))
                blocks.append(block);
        }
        return blocks;
    }
    // Titles keep the order of the blocks, so an index found here also fits the list passed in.
    static QStringList Titles(const QList<TExpandingCollapsingBlock *> &blocks)
    {
        QStringList titles;
        for (const TExpandingCollapsingBlock *block : blocks)
            titles.append(block->GetTitle());
        return titles;
    }
    // A control function's block: its info blocks and headings in order, each as a
    // heading's text or as "label=value" rows.
    static QStringList Content(const TExpandingCollapsingBlock *block)
    {
        QStringList content;
        for (const QWidget *widget : block->GetWidgets()) {
            // A product block gives "Code=c; Brand=Brand; Model=S24" as one string. Any other
            // widget counts as a heading and gives its accessible name in brackets.
            if (const auto *info = qobject_cast<const TInfoBlock *>(widget)) {
                QStringList rows;
                for (int entry = 0; entry < info->GetEntryCount(); ++entry)
                    rows.append(info->GetEntryLabel(entry) + "=" + info->GetEntryValue(entry));
                content.append(rows.join(QStringLiteral("; ")));
            } else {
                content.append("[" + widget->accessibleName() + "]");
            }
        }
        return content;
    }
    // The blocks nested in a device block, one for each control function of the device, in the
    // order shown.
    static QList<TExpandingCollapsingBlock *> Members(const TExpandingCollapsingBlock *device)
    {
        QList<TExpandingCollapsingBlock *> members;
        for (QWidget *widget : device->GetWidgets()) {
            if (auto *member = qobject_cast<TExpandingCollapsingBlock *>(widget))
                members.append(member);
        }
        return members;
    }

    std::unique_ptr<TVerdaController> m_controller;
    std::unique_ptr<TIsoDiagWidget> m_plain;
    std::unique_ptr<TIsoDiagWidget> m_grouped;
};

// The two sprayer names differ in the fourth argument, 128 and 130, which gives them different
// function texts, and in the identity number, 4711 and 4712.
const JIN_name::NAME SprayerBoom(2, 0, 6, 128, 0, 0, 231, 4711, true);
const JIN_name::NAME SprayerRate(2, 0, 6, 130, 0, 0, 231, 4712, true);
const JIN_name::NAME Seeder(2, 0, 4, 128, 0, 0, 231, 9001, true);

// The 64-bit form of a NAME, as the ID interface's signals and the view's removal slot take it.
Iso::rawname Raw(const JIN_name::NAME &name)
{
    return JIN_name::RAWNAME(name.bytes()).get_uint64_be();
}

// The title a block of the plain list should have. The identity number is not in it, so two names
// that differ in that number alone get equal titles.
QString PlainTitle(const JIN_name::NAME &name)
{
    const JIN_name::RAWNAME raw(name.bytes());
    return RawnameManufacturerText(raw) + " - " + RawnameFunctionText(raw);
}

// Control functions on the bus that tell who they are, through the manager's requests and
// its thread: two of one sprayer (one model and serial number) share a device block, a
// seeder that answers no identity request is only listed, its rows waiting for values; a
// control function that gives its address up goes, and with the last of a device its
// device block.
TEST_F(TIsoDiagWidgetTest, IdentitiesOnTheBusAreListedAndGroupedByDevice)
{
    // Both sprayer nodes get the same model "S24" and serial number "SN-42", and that is what puts
    // them into one device block.
    const auto identify = [](IdentitySim &node) {
        node.software = {"app 2.1"};
        node.ecu = {"PN-7", "SN-42", "rear", "1", "Maker", "HW 3"};
        node.product = {"c", "Brand", "S24"};
        node.compliance = {"2024", "B", "C", "D", "E", "F"};
    };
    IdentitySim boom(isoBus, SprayerBoom, 0x80);
    IdentitySim rate(isoBus, SprayerRate, 0x81);
    TestCanNode seeder(isoBus, Seeder, 0x82);
    identify(boom);
    identify(rate);
    ASSERT_TRUE(boom.WaitForConsole());
    boom.Claim();
    rate.Claim();
    seeder.Claim();

    // Waits for the full picture and not just for the blocks, which appear before the identities
    // are complete. Nine entries are one block of NAME rows and four pairs of heading and rows:
    // hardware, product, compliance and software. The long limit leaves time for the requests on
    // the bus; the counts after it tell how far a failed run got.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            const QList<TExpandingCollapsingBlock *> devices = Blocks(*m_grouped);
            return Blocks(*m_plain).size() == 3 && devices.size() == 1 && Members(devices[0]).size() == 2
                   && Content(Members(devices[0])[1]).size() == 9;
        },
        120000))
        << Blocks(*m_plain).size() << " listed, " << Blocks(*m_grouped).size() << " devices, "
        << m_Manager->GetControlFunctionInfo().size() << " known";
    const QList<TExpandingCollapsingBlock *> plain = Blocks(*m_plain);
    for (const JIN_name::NAME &name : {SprayerBoom, SprayerRate, Seeder})
        EXPECT_TRUE(Titles(plain).contains(PlainTitle(name))) << PlainTitle(name).toStdString();

    TExpandingCollapsingBlock *device = Blocks(*m_grouped)[0];
    const JIN_name::RAWNAME boomRaw(SprayerBoom.bytes());
    EXPECT_EQ(device->GetTitle(), RawnameManufacturerText(boomRaw) + " - S24");
    const QList<TExpandingCollapsingBlock *> members = Members(device);
    QStringList memberTitles = Titles(members);
    EXPECT_TRUE(memberTitles.contains(RawnameFunctionText(boomRaw)));
    // The member is looked up by its title, as the order of the two is not what this test is
    // about.
    const QStringList boomContent = Content(members[memberTitles.indexOf(RawnameFunctionText(boomRaw))]);
    // The compliance rows are not in the order sent: C and D are the lab's ID and type, and E, the
    // certificate number, is shown before them. A software part has no value, so it stands as a
    // label with nothing after the "=".
    EXPECT_EQ(boomContent,
              QStringList({"Device Class=" + RawnameDeviceClassText(boomRaw)
                               + "; Device Class Instance=0; Function Instance=0; ECU Instance=0; "
                                 "Identity Number=4711; Address=0x80",
                           "[Hardware Info]",
                           "Part #=PN-7; Serial #=SN-42; Location=rear; Type=1; Manufacturer=Maker; Version=HW 3",
                           "[Product Info]", "Code=c; Brand=Brand; Model=S24", "[Compliance Info]",
                           "Year=2024; Cert. Revision=B; Cert. #=E; Lab ID=C; Lab Type=D; Protocol Revision=F",
                           "[Software Info]", "app 2.1="}))
        << boomContent.join("\n").toStdString();

    // The seeder's rows wait for their values.
    TExpandingCollapsingBlock *seederBlock = plain[Titles(plain).indexOf(PlainTitle(Seeder))];
    // Entry 4 holds the product rows, after the NAME rows, the hardware pair and the product
    // heading. value() gives an empty string when there is no such entry, so a short block fails
    // the comparison and does not read past the end.
    EXPECT_EQ(Content(seederBlock).value(4), QStringLiteral("Code=--; Brand=--; Model=--"));

    // Given up addresses: first one member, then the device's last.
    QPointer<TExpandingCollapsingBlock> deviceBlock = device;
    // A control function gives its address up by sending the address claim message, 0xEE00, to all
    // from the null address with its NAME as data. A second node under the same NAME does that
    // here.
    TestCanNode boomGone(isoBus, SprayerBoom, Iso::NullAddress);
    boomGone.Send(0xEE00, 0xFF, 6, SprayerBoom.bytes());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Blocks(*m_plain).size() == 2; }));
    // The device block must stay as long as one member is left; the same pointer is read again in
    // the next check.
    ASSERT_EQ(Blocks(*m_grouped).size(), 1);
    EXPECT_EQ(Titles(Members(device)), QStringList({RawnameFunctionText(JIN_name::RAWNAME(SprayerRate.bytes()))}));
    TestCanNode rateGone(isoBus, SprayerRate, Iso::NullAddress);
    rateGone.Send(0xEE00, 0xFF, 6, SprayerRate.bytes());
    // The QPointer turns null when the block is deleted, so this also waits for the deletion and
    // not just for the block to leave the layout. The raw pointer must not be used from here on.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Blocks(*m_grouped).isEmpty() && deviceBlock.isNull(); }));
    EXPECT_EQ(Titles(Blocks(*m_plain)), QStringList({PlainTitle(Seeder)}));
}

TEST_F(TIsoDiagWidgetTest, EqualTitlesAreOrderedByNameAndGroupZeroShowsSixRows)
{
    // The two names differ in the identity number alone, 4711 and 5000, so their titles are equal
    // and the NAME has to decide.
    const Iso::rawname smaller = Raw(SprayerBoom);
    const Iso::rawname larger = Raw(JIN_name::NAME(2, 0, 6, 128, 0, 0, 231, 5000, true));
    // The larger name is claimed and shown first, so an order by arrival would put 5000 on top and
    // fail.
    Claim(larger, 0x90);
    m_plain->OnTimeOut();
    Claim(smaller, 0x80);
    m_plain->OnTimeOut();
    const QList<TExpandingCollapsingBlock *> blocks = Blocks(*m_plain);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0]->GetTitle(), blocks[1]->GetTitle());
    EXPECT_EQ(Content(blocks[0]).value(0),
              "Device Class=" + RawnameDeviceClassText(JIN_name::RAWNAME(SprayerBoom.bytes()))
                  + "; Device Class Instance=0; Function Instance=0; ECU Instance=0; Identity Number=4711; "
                    "Address=0x80");
    EXPECT_TRUE(Content(blocks[1]).value(0).endsWith(QStringLiteral("Identity Number=5000; Address=0x90")));
    // Without product and hardware identities there is no device to group them under.
    m_grouped->OnTimeOut();
    EXPECT_TRUE(Blocks(*m_grouped).isEmpty());
    // A NAME that no block has removes nothing.
    m_plain->OnIsoCtrlFuncRemoved(0x1234);
    EXPECT_EQ(Blocks(*m_plain).size(), 2);
}

TEST_F(TIsoDiagWidgetTest, TheSoftwareBlockComesOnceAndAnEmptyGroupKeepsItsRows)
{
    Claim(Raw(SprayerBoom), 0x80);
    m_plain->OnTimeOut();
    TExpandingCollapsingBlock *block = Blocks(*m_plain).value(0);
    ASSERT_NE(block, nullptr);
    // One block of NAME rows and three pairs for hardware, product and compliance; the software
    // pair is missing until software is reported.
    EXPECT_EQ(block->GetWidgets().size(), 7);

    FromIdServer([](Iso::ID_interface *id) { emit id->notify_src_software_identity(Raw(SprayerBoom), {"boot 1.0"}); });
    m_plain->OnTimeOut();
    FromIdServer(
        [](Iso::ID_interface *id) { emit id->notify_src_software_identity(Raw(SprayerBoom), {"boot 1.1", "app 3"}); });
    m_plain->OnTimeOut();
    // Two reports have come, but the pair is added once: 7 + 2 = 9. The second report replaces the
    // rows of the first, so "boot 1.0" is gone.
    ASSERT_EQ(block->GetWidgets().size(), 9);
    EXPECT_EQ(Content(block).mid(7), QStringList({"[Software Info]", "boot 1.1=; app 3="}));

    // An empty report must not wipe what is shown: the rows of the last report stay.
    FromIdServer([](Iso::ID_interface *id) { emit id->notify_src_software_identity(Raw(SprayerBoom), {}); });
    m_plain->OnTimeOut();
    EXPECT_EQ(Content(block).mid(7), QStringList({"[Software Info]", "boot 1.1=; app 3="}));
}

// A burst of change notices costs one refresh two seconds after the first.
TEST_F(TIsoDiagWidgetTest, AChangeWhileTheRefreshWaitsNeitherRestartsNorExtendsIt)
{
    // The clock starts before the first notice, so the time measured is never shorter than the
    // view's own wait.
    QElapsedTimer elapsed;
    elapsed.start();
    m_plain->OnIsoCtrlFuncInfoChanged();
    ASSERT_TRUE(m_plain->IsRefreshPending());
    // Puts the second notice well inside the first one's two seconds.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return elapsed.elapsed() >= 300; }));
    Claim(Raw(SprayerBoom), 0x80);
    m_plain->OnIsoCtrlFuncInfoChanged();
    // The claim is known by now, but the pending refresh has not come, so nothing may be shown
    // yet.
    EXPECT_TRUE(Blocks(*m_plain).isEmpty());
    // The refresh comes when the first notice's two seconds are up.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Blocks(*m_plain).isEmpty(); }, 10000));
    // The second notice must not bring the refresh forward. The bound lies 200 ms under the two
    // seconds to allow for an inexact timer.
    EXPECT_GE(elapsed.elapsed(), 1800);
    EXPECT_FALSE(m_plain->IsRefreshPending());
}

// Without an ISO manager, or in a mode without a presentation, the view stays empty.
TEST(TIsoDiagWidgetAlone, WithoutAManagerOrAModeNothingIsShown)
{
    // Mode 2 has no presentation, so there is no view at all, and both slots have to cope with
    // that.
    TIsoDiagWidget none(nullptr, 2);
    EXPECT_EQ(none.GetView(), nullptr);
    none.OnTimeOut();
    none.OnIsoCtrlFuncRemoved(1);
    // Mode 0 has its view, but no controller or manager was set up in this test, so the refresh
    // finds nothing to list.
    TIsoDiagWidget plain(nullptr, 0);
    ASSERT_NE(plain.GetView(), nullptr);
    plain.OnTimeOut();
    EXPECT_TRUE(dynamic_cast<QWidget *>(plain.GetView())->findChildren<TExpandingCollapsingBlock *>().isEmpty());
}

} // namespace
