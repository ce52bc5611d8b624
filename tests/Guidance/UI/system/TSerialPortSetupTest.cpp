/*
 * Checks the serial port page, which holds the edits of its three port rows until it is closed and
 * then stores them all or refuses. The tests edit rows, ask SafeToCloseWindow for the verdict and
 * read the parameters to see what was stored. The page also acts on steering: while it is shown
 * engaging is not allowed, and while steering is engaged it takes no edits.
 */
#include "TSerialPortSetup.h"

#include "SystemPageFixture.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TMessageDialog.h"

#include <QApplication>

namespace serial_port_setup_test {

namespace {

class TEngagedSteering : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return true; }
};

class TSerialPortSetupTest : public SystemPageTest
{
protected:
    void TearDown() override
    {
        // The steering link is a local of the test that sets it and is gone by now, so the
        // controller's pointer is cleared before the base class runs.
        m_Controller.m_steeringAPI = nullptr;
        SystemPageTest::TearDown();
    }

    // The shown message dialog of that title, if any.
    static TMessageDialog *ShownDialog(const QString &title)
    {
        // The test has no pointer to the refusal dialog, so every widget of the application is
        // searched and the first visible match is returned.
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *dialog = qobject_cast<TMessageDialog *>(widget);
            if (dialog && dialog->isVisible() && dialog->GetTitle() == title)
                return dialog;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(TSerialPortSetupTest, LeavingThePageStoresThePortsUnlessOneServesTwoLinks)
{
    // Zero means not assigned and may be shared, as the second case does with all three rows. The
    // last two cases choose the same ports: KINLETS on port 1 clashes with the receiver only when
    // feature 31 is available.
    const struct
    {
        const char *name;
        std::set<int> features;
        int receiver;
        int output;
        int kinlets;
        bool accepted;
    } cases[] = {
        {"receiver and output on port 2", {31}, 2, 2, 0, false},
        {"both not assigned", {31}, 0, 0, 0, true},
        {"each its own port", {31}, 1, 3, 4, true},
        {"KINLETS on the receiver's port", {31}, 1, 3, 1, false},
        {"without KINLETS its port takes no part", {}, 1, 3, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Features.SetAvailable(c.features);
        // Starting from 4 tells a refusal from a store: in the first case 4 has to remain although
        // 2 was chosen.
        Set(12568, 4);
        Set(12608, 4);
        Set(12674, 4);
        TSerialPortSetup page(nullptr);
        page.Setup();
        page.show();
        EXPECT_EQ(page.GetProperty(TSerialPortSetup::KinletsRow)->Shown, c.features.count(31) == 1);
        EXPECT_EQ(Options(page, TSerialPortSetup::ReceiverRow), (QStringList {"Not Assigned", "1", "2", "3", "4"}));
        ASSERT_TRUE(Edit(page, TSerialPortSetup::ReceiverRow, c.receiver));
        ASSERT_TRUE(Edit(page, TSerialPortSetup::GPSOutputRow, c.output));
        // Without feature 31 the row is not shown and the edit has to fail, so the chosen number
        // never reaches the page.
        EXPECT_EQ(Edit(page, TSerialPortSetup::KinletsRow, c.kinlets), c.features.count(31) == 1);
        // Nothing is stored while the page is open.
        EXPECT_EQ(Param(12568).toInt(), 4);
        EXPECT_EQ(page.SafeToCloseWindow(), c.accepted);
        EXPECT_EQ(page.GetConflictDialog()->isVisible(), !c.accepted);
        EXPECT_EQ(page.GetConflictDialog()->GetMessage(),
                  QStringLiteral("Cannot assign a port to more than one item. Please retry port assignments."));
        EXPECT_EQ(Param(12568).toInt(), c.accepted ? c.receiver : 4);
        EXPECT_EQ(Param(12608).toInt(), c.accepted ? c.output : 4);
        // In the last case the page stores the other two ports, but this parameter keeps its 4.
        EXPECT_EQ(Param(12674).toInt(), c.accepted && c.features.count(31) ? c.kinlets : 4);
    }
}

TEST_F(TSerialPortSetupTest, EachShowReadsThePortsAgainAndDamagedNumbersStillConflict)
{
    Set(12568, 1);
    Set(12608, 2);
    TSerialPortSetup page(nullptr);
    page.show();
    ASSERT_TRUE(Edit(page, TSerialPortSetup::ReceiverRow, 3));
    page.hide();
    page.show();
    EXPECT_EQ(page.GetProperty(TSerialPortSetup::ReceiverRow)->Value, 1) << "an edit not stored is dropped";
    page.hide();
    // Numbers no editor offers, as a damaged configuration may hold them.
    Set(12568, 99);
    Set(12608, 99);
    page.show();
    // Equal numbers conflict even when they are not among the offered options, so 99 twice is
    // refused just as 2 twice is.
    EXPECT_FALSE(page.SafeToCloseWindow());
}

TEST_F(TSerialPortSetupTest, SteeringCannotBeEngagedWhileShownAndEngagedSteeringRefusesEdits)
{
    TSerialPortSetup page(nullptr);
    TGuidanceInfoProxy guidance;
    // Allowed first, so that the check after the show proves it was the page that withdrew it.
    guidance.SetEngageAllowed(true);
    page.show();
    EXPECT_FALSE(guidance.IsEngageAllowed());
    TEngagedSteering steering;
    m_Controller.m_steeringAPI = &steering;
    EXPECT_FALSE(Edit(page, TSerialPortSetup::ReceiverRow, 2));
    TMessageDialog *refusal = ShownDialog(QStringLiteral("Operation Not Permitted"));
    ASSERT_NE(refusal, nullptr);
    refusal->hide();
    page.hide();
    EXPECT_TRUE(guidance.IsEngageAllowed());
}

} // namespace serial_port_setup_test
