/*
 * Checks the smart refill view by sending the signals of its manager and controller and reading
 * back the widgets. The fixture puts the configuration, the main screen with its dashboard and the
 * controller's pointers in place before it builds the manager and then the view, and takes them
 * down in the opposite sense. Swath numbers travel as positive values and are displayed with a
 * minus sign.
 */
#include "TSmartRefillView.h"

#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TDashboard.h"
#include "TFixedFeatures.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TShadowedLabel.h"
#include "TSmartRefillController.h"
#include "TSmartRefillManager.h"
#include "TVerdaController.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>

namespace {

// The view over the central controller's smart refill manager and controller, on a
// shown main screen with a dashboard.
class TSmartRefillViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts, such as "2.46", have a decimal point, which must not depend on the
        // machine's locale.
        QLocale::setDefault(QLocale::c());
        ConfigManager = &m_Config;
        MainScreen = &m_Screen;
        // The dashboard is set before the view exists because the view's connections register the
        // refill block, which the first test checks straight away.
        m_Screen.SetDashboard(m_Dashboard);
        m_Screen.show();
        m_Controller.m_features = &m_Features;
        m_Controller.m_smartRefillController = &m_Refill;
        m_Manager = std::make_unique<TSmartRefillManager>();
        // The controller gets a bare pointer while the fixture keeps the ownership.
        m_Controller.m_smartRefillManager = m_Manager.get();
        m_View = std::make_unique<TSmartRefillView>(&m_Screen, &m_UserLevels);
        m_View->MakeSystemConnections();
    }
    void TearDown() override
    {
        // The view is destroyed before its manager, and the controller's pointer is cleared before
        // the manager goes, so neither is left with a dangling pointer.
        m_View.reset();
        m_Controller.m_smartRefillManager = nullptr;
        m_Manager.reset();
        // The swath number is shared state that outlives the fixture. Without the reset a test
        // that ended with swath 12 would pass it on to the next one.
        TGuidanceInfoProxy().SetSwathNumber(0);
        MainScreen = nullptr;
        ConfigManager = nullptr;
    }
    QStringList FirstSwathOptions() const { return m_View->GetFirstSwathWidget()->GetProperties().Options.values(); }
    // The operator clicks the first-swath row and picks the option.
    void PickFirstSwath(int option)
    {
        // The editor is opened by a real click, after which the options reflect the vehicle's
        // present swath. A failed assertion here ends just this helper, not the calling test.
        m_View->GetFirstSwathWidget()->GetValueButton()->click();
        ASSERT_TRUE(m_View->GetFirstSwathWidget()->IsEditorOpen());
        m_View->GetFirstSwathWidget()->ChooseOption(option);
    }

    TConfigManager m_Config;
    // Declared ahead of the user levels, which take its address when they are constructed.
    TFixedFeatures m_Features {{92}, {92}};
    TAppUserLevels m_UserLevels {&m_Features};
    TScreen m_Screen;
    // The screen owns it.
    TDashboard *m_Dashboard = new TDashboard;
    TVerdaController m_Controller;
    TSmartRefillController m_Refill;
    std::unique_ptr<TSmartRefillManager> m_Manager;
    std::unique_ptr<TSmartRefillView> m_View;
};

} // namespace

TEST_F(TSmartRefillViewTest, TheFirstSwathIsEitherEndOrTheVehiclesSwath)
{
    EXPECT_TRUE(m_Manager->IsBlockRegistered()) << "the view registers the block once the dashboard exists";
    // Until the operator picks something, the highest swath is the first one: the range 3 to 9
    // gives 9, shown as "-9".
    emit m_Manager->SwathsMinMaxUpdated(3, 9);
    EXPECT_TRUE(m_View->GetFirstSwathWidget()->isEnabled());
    EXPECT_EQ(m_View->GetFirstSwathWidget()->GetPropertyValue(), QStringLiteral("-9"));
    EXPECT_EQ(m_View->GetFirstSwath(), 9);

    TGuidanceInfoProxy().SetSwathNumber(5);
    // Option 0 is the highest swath, option 1 the lowest and option 2 the vehicle's own, which is
    // offered while it lies in the range: 5 lies within 3 to 9.
    PickFirstSwath(2);
    EXPECT_EQ(FirstSwathOptions(), (QStringList {"-9", "-3", "Current (-5)"}));
    EXPECT_EQ(m_View->GetFirstSwathWidget()->GetPropertyValue(), QStringLiteral("-5"));
    EXPECT_EQ(m_View->GetFirstSwath(), 5);

    TGuidanceInfoProxy().SetSwathNumber(12);
    PickFirstSwath(1);
    EXPECT_EQ(FirstSwathOptions(), (QStringList {"-9", "-3"})) << "the vehicle outside the swaths";
    EXPECT_EQ(m_View->GetFirstSwath(), 3);
}

TEST_F(TSmartRefillViewTest, ANewSwathListReappliesTheChoice)
{
    emit m_Manager->SwathsMinMaxUpdated(3, 10);
    PickFirstSwath(0);
    ASSERT_EQ(m_View->GetFirstSwath(), 10);
    // The chosen 10 lies outside 2 to 8, so the highest swath is applied anew and gives 8. The
    // next range, 4 to 9, still contains 8, which therefore stays although 9 is now the highest.
    emit m_Manager->SwathsMinMaxUpdated(2, 8);
    EXPECT_EQ(m_View->GetFirstSwathWidget()->GetPropertyValue(), QStringLiteral("-8"));
    EXPECT_EQ(m_View->GetFirstSwath(), 8);
    emit m_Manager->SwathsMinMaxUpdated(4, 9);
    EXPECT_EQ(m_View->GetFirstSwathWidget()->GetPropertyValue(), QStringLiteral("-8")) << "still inside";

    emit m_Manager->NoSwaths();
    EXPECT_FALSE(m_View->GetFirstSwathWidget()->isEnabled());
    EXPECT_EQ(m_View->GetFirstSwathWidget()->GetPropertyValue(), QStringLiteral("---"));
}

TEST_F(TSmartRefillViewTest, TheStatusShowsTheControllersFigures)
{
    // One figure has two displays: 2.456 reads "2" as full swaths and "2.46" as a decimal. FLT_MAX
    // stands for no limit and shows the infinity sign, a negative figure shows dashes.
    m_View->SetRemainingSwaths(2.456f);
    EXPECT_EQ(m_View->GetRemainingWidget()->GetPropertyValue(), QStringLiteral("2")) << "full swaths first";
    m_View->GetRemainingWidget()->ChooseOption(1);
    EXPECT_EQ(m_View->GetRemainingWidget()->GetPropertyValue(), QStringLiteral("2.46"));
    m_View->SetRemainingSwaths(FLT_MAX);
    EXPECT_EQ(m_View->GetRemainingWidget()->GetPropertyValue(), QString(QChar(0x221E)));
    m_View->SetRemainingSwaths(-1.0f);
    EXPECT_EQ(m_View->GetRemainingWidget()->GetPropertyValue(), QStringLiteral("---"));

    // INT_MAX means that there is no next swath and must not appear as a number.
    emit m_Refill.NextSwathChanged(INT_MAX);
    EXPECT_EQ(m_View->GetNextSwathLabel()->text(), QStringLiteral("---"));
    emit m_Refill.NextSwathChanged(4);
    EXPECT_EQ(m_View->GetNextSwathLabel()->text(), QStringLiteral("-4"));
    emit m_Refill.CurrentSwathChanged(999);
    EXPECT_EQ(m_View->GetCurrentSwathLabel()->text(), QStringLiteral("-999"));

    // Deactivation has to clear the figures as well as swap the panels, or 4 and 999 would still
    // stand there at the next activation.
    emit m_Manager->SmartRefillDeactivated();
    EXPECT_EQ(m_View->GetCurrentSwathLabel()->text(), QStringLiteral("---"));
    EXPECT_EQ(m_View->GetNextSwathLabel()->text(), QStringLiteral("---"));
    EXPECT_TRUE(m_View->GetStatusPanel()->isHidden());
    EXPECT_FALSE(m_View->GetActivateButton()->isHidden());
}

TEST_F(TSmartRefillViewTest, ActivationRefusedKeepsTheFirstFace)
{
    m_View->SetupIfRequired();
    // Nothing was set up for a refill, so the manager turns the click down and the view must not
    // switch to its status panel.
    m_View->GetActivateButton()->click();
    EXPECT_FALSE(m_View->GetActivateButton()->isHidden());
    EXPECT_TRUE(m_View->GetStatusPanel()->isHidden());
    EXPECT_FALSE(m_Manager->GetMessageDialog()->GetMessage().isEmpty()) << "the manager tells why";
}

TEST_F(TSmartRefillViewTest, ChangesWhileActiveAreConfirmedFirst)
{
    m_View->SetupIfRequired();
    // While the refill is active, a change opens a question instead of taking effect.
    m_Refill.SetActive(true);
    TPropertyWidget *headland = m_View->GetHeadlandWidget();
    headland->ChooseOption(1);
    EXPECT_TRUE(m_View->GetHeadlandConfirmDialog()->isVisible());
    EXPECT_EQ(m_View->GetHeadlandConfirmDialog()->GetType(), TMessageDialog::YesNoDialog);
    // No puts the row back to option 0, value and text alike.
    emit m_View->GetHeadlandConfirmDialog()->No();
    EXPECT_DOUBLE_EQ(headland->GetNumericalValue(), 0.0);
    EXPECT_EQ(headland->GetPropertyValue(), QStringLiteral("Included"));

    emit m_Manager->SwathsMinMaxUpdated(3, 9);
    PickFirstSwath(1);
    EXPECT_TRUE(m_View->GetFirstSwathConfirmDialog()->isVisible());
    EXPECT_EQ(m_View->GetFirstSwath(), 9) << "not yet applied";
    // The pick of swath 3 was held back until this answer; up to here GetFirstSwath() still gave
    // 9.
    emit m_View->GetFirstSwathConfirmDialog()->Yes();
    EXPECT_EQ(m_View->GetFirstSwath(), 3);
    m_Refill.SetActive(false);
}

TEST_F(TSmartRefillViewTest, OpensForTheUserLevelsThatReachItsControl)
{
    EXPECT_TRUE(m_View->IsAvailable());
    // A second view on the same screen, without user levels to ask, counts as not available.
    TSmartRefillView noLevels(&m_Screen, nullptr);
    EXPECT_FALSE(noLevels.IsAvailable());
}
