#include "TASCSetup.h"

#include "TASCBoomOverride.h"
#include "TAppUserLevels.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TMMIFunctionManager.h"
#include "TMessageDialog.h"
#include "TPropertySliderWidget.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TVarazodASCSetupWindow.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The window on a console with its configuration store, the central controller's
// feature manager and hard-key function manager, and a fixed feature set.
class TASCSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Controller.m_featureManager = &m_Features;
        m_Controller.m_mmiFunctionManager = &m_Functions;
    }
    void TearDown() override
    {
        m_Window.reset();
        m_Controller.m_mmiFunctionManager = nullptr;
        m_Controller.m_featureManager = nullptr;
        m_Features.DeleteSimulationLogics();
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    int Param(int id) const { return m_Config.GetParam(EParamID(id)).toInt(); }

    TASCSetup &Open(std::set<int> features = {14})
    {
        m_AppFeatures = std::make_unique<ScopedFixedFeatures>(std::move(features));
        m_Window = std::make_unique<TASCSetup>(nullptr, &m_Levels);
        m_Window->Setup();
        m_Window->show();
        return *m_Window;
    }
    // An ISOBUS implement whose product channel c feeds boom boomOfChannel[c], simulated
    // so that each channel has its rate logic.
    void StoreChannels(const QVector<int> &boomOfChannel, int booms)
    {
        SetParam(6565, 1);
        SetParam(6581, true);
        SetParam(6572, booms);
        SetParam(6571, boomOfChannel.size());
        for (int c = 0; c < boomOfChannel.size(); ++c) {
            SetParam(6834 + c, true);
            SetParam(6843 + c, boomOfChannel[c]);
            SetParam(6852 + c, 0);
        }
        m_Features.CreateSimulationLogics();
    }
    QString MasterText() const { return m_Window->GetMasterButton()->text(); }
    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFeatureManager m_Features {&m_Config, nullptr, nullptr, nullptr};
    TMMIFunctionManager m_Functions;
    TAppUserLevels m_Levels {nullptr};
    std::unique_ptr<ScopedFixedFeatures> m_AppFeatures;
    std::unique_ptr<TASCSetup> m_Window;
};

} // namespace

TEST_F(TASCSetupTest, TheSliderSetsEveryBoomsInnerAndOuterOverlap)
{
    SetParam(73, 20);
    TASCSetup &window = Open();
    EXPECT_EQ(window.GetControlModeButton(), nullptr);
    ASSERT_NE(window.GetControlModeSlider(), nullptr);
    EXPECT_EQ(window.GetControlModeSlider()->GetCurrentValue(), 20.0f);
    EXPECT_EQ(window.GetTitle(), QStringLiteral("Auto Section Control"));
    const struct
    {
        float value;
        int stored;
        const char *icon;
    } cases[] = {{37.9f, 37, "ASCOverlap30"}, {100.0f, 100, "ASCOverlap100"}, {9.99f, 9, "ASCOverlap0"}};
    for (const auto &c : cases) {
        window.OnSimpleSliderChanged(c.value);
        for (int id = 73; id <= 84; ++id)
            EXPECT_EQ(Param(id), c.stored) << id;
        EXPECT_EQ(window.GetControlModeSlider()->GetLabelIcon(), QLatin1String(c.icon));
    }
}

TEST_F(TASCSetupTest, TheMasterButtonAndTheHardKeyToggleAutomaticSectionControl)
{
    TASCSetup &window = Open();
    EXPECT_EQ(MasterText(), QStringLiteral("ASC ON"));
    window.GetMasterButton()->click();
    EXPECT_EQ(Param(9130), 1);
    EXPECT_EQ(MasterText(), QStringLiteral("ASC OFF"));
    EXPECT_EQ(window.GetMasterButton()->GetIconName(), QStringLiteral("AutoSectionControlOverride"));
    EXPECT_FALSE(window.GetBoomOverrideButton()->isEnabled());
    window.GetMasterButton()->click();
    EXPECT_EQ(Param(9130), 0);
    EXPECT_EQ(MasterText(), QStringLiteral("ASC ON"));
    EXPECT_EQ(window.GetMasterButton()->GetIconName(), QStringLiteral("AutoSectionControlOn"));

    // The hard key reaches the window through the function manager, shown or not.
    const QVector<TMMIFunctionAssignment> functions = m_Functions.GetAssignments();
    const auto toggle = std::find_if(functions.begin(), functions.end(), [](const TMMIFunctionAssignment &a) {
        return a.m_ModuleName == QLatin1String("GUIDANCE") && a.m_FunctionName == QLatin1String("TOGGLE_ASC_ON_OFF");
    });
    ASSERT_NE(toggle, functions.end());
    EXPECT_EQ(toggle->m_Text, QStringLiteral("Toggle ASC On/Off"));
    EXPECT_EQ(toggle->m_IconName, QStringLiteral("AutoSectionControlOn"));
    window.hide();
    m_Functions.OnFunctionButton(QStringLiteral("GUIDANCE"), QStringLiteral("TOGGLE_ASC_ON_OFF"), FB_PRESS);
    EXPECT_EQ(Param(9130), 1);
    window.OnMMIFunctionPress(QStringLiteral("GUIDANCE"), QStringLiteral("OTHER"));
    window.OnMMIFunctionPress(QStringLiteral("guidance"), QStringLiteral("TOGGLE_ASC_ON_OFF"));
    EXPECT_EQ(Param(9130), 1);

    m_Window.reset();
    const QVector<TMMIFunctionAssignment> left = m_Functions.GetAssignments();
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const TMMIFunctionAssignment &a) {
        return a.m_FunctionName == QLatin1String("TOGGLE_ASC_ON_OFF");
    })) << "withdrawn with the window";
}

TEST_F(TASCSetupTest, AFirstBoomChannelInManualModeInhibitsAscWithOneBoomInUse)
{
    StoreChannels({0}, 1);
    TASCSetup &window = Open();
    EXPECT_FALSE(window.GetBoomOverrideButton()->isVisible());
    EXPECT_EQ(window.GetMasterButton()->width(), window.GetBoundaryLimitWidget()->width());
    TBaseECURateLogic *channel = m_Features.GetRateLogic(0);
    ASSERT_NE(channel, nullptr);
    channel->SetControlMode(2);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return MasterText() == QStringLiteral("ASC Inhibited (Manual Mode)"); }));
    channel->SetControlMode(0);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return MasterText() == QStringLiteral("ASC ON"); }));

    // The ISOBUS section set-up does not use the indication.
    SetParam(6580, 1);
    channel->SetControlMode(2);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return MasterText() == QStringLiteral("ASC ON"); })) << qPrintable(MasterText());
}

TEST_F(TASCSetupTest, WithTwoBoomsInUseTheBoomOverrideOpensAndAscIsNeverInhibited)
{
    StoreChannels({0, 1}, 2);
    TASCSetup &window = Open();
    TPushButton *overrideButton = window.GetBoomOverrideButton();
    ASSERT_TRUE(overrideButton->isVisible());
    const int half = window.GetBoundaryLimitWidget()->width() / 2;
    EXPECT_EQ(window.GetMasterButton()->width(), half);
    // Side by side under the boundary limit, keeping its margin from the window's edge.
    const int left = window.GetBoundaryLimitWidget()->x();
    EXPECT_GT(left, 0);
    EXPECT_EQ(window.GetMasterButton()->x(), left);
    EXPECT_EQ(overrideButton->geometry(),
              QRect(left + half, window.GetMasterButton()->y(), half, window.GetMasterButton()->height()));
    EXPECT_EQ(overrideButton->text(), QStringLiteral("Boom Override"));
    m_Features.GetRateLogic(0)->SetControlMode(2);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return MasterText() == QStringLiteral("ASC ON"); })) << qPrintable(MasterText());

    overrideButton->click();
    EXPECT_TRUE(window.GetBoomOverride()->isVisible());
    EXPECT_EQ(window.GetBoomOverride()->pos(), overrideButton->mapToGlobal(QPoint(0, 0)));
}

// The rows span the window, in the strip as in a full view on either panel, and keep its
// margin at both sides; the master and boom override buttons share the row.
TEST_F(TASCSetupTest, TheRowsSpanTheWindowAtEverySize)
{
    for (int booms : {1, 2}) {
        m_Window.reset();
        m_Features.DeleteSimulationLogics();
        StoreChannels(booms == 1 ? QVector<int> {0} : QVector<int> {0, 1}, booms);
        TASCSetup &window = Open();
        for (const QSize size : {QSize(180, 160), QSize(200, 170), QSize(672, 536), QSize(896, 704)}) {
            SCOPED_TRACE(QStringLiteral("%1 booms, %2 x %3").arg(booms).arg(size.width()).arg(size.height()).toStdString());
            window.resize(size);
            const QRect limit = window.GetBoundaryLimitWidget()->geometry();
            EXPECT_EQ(limit.left(), size.width() - 1 - limit.right());
            EXPECT_GT(limit.left(), 0);
            EXPECT_LT(limit.left(), 10);
            if (window.GetControlModeSlider())
                EXPECT_EQ(window.GetControlModeSlider()->width(), size.width());
            else
                EXPECT_EQ(window.GetControlModeButton()->geometry().right(), limit.right());
            const QRect master = window.GetMasterButton()->geometry();
            EXPECT_EQ(master.left(), limit.left());
            const QRect row = booms == 1 ? master : master.united(window.GetBoomOverrideButton()->geometry());
            EXPECT_LE(std::abs(row.right() - limit.right()), 1);
        }
    }
}

TEST_F(TASCSetupTest, ARefusedLimitShowsTheCoordinatorsReasonAndKeepsTheStoredMode)
{
    SetParam(9131, 1);
    TASCSetup &window = Open({14, 69});
    TPropertyWidget *limit = window.GetBoundaryLimitWidget();
    EXPECT_EQ(limit->GetNumericalValue(), 1.0);
    EXPECT_TRUE(limit->GetProperties().OptionsAvailable.value(3));
    limit->ChooseOption(3); // headland without a job
    EXPECT_EQ(Param(9131), 1);
    EXPECT_EQ(limit->GetNumericalValue(), 1.0);
    ASSERT_NE(window.GetMessageDialog(), nullptr);
    EXPECT_EQ(window.GetMessageDialog()->GetTitle(), QStringLiteral("ASC Setup"));
    EXPECT_EQ(window.GetMessageDialog()->GetMessage(), QStringLiteral("Cannot limit to headland when no job is loaded."));
    EXPECT_TRUE(window.GetMessageDialog()->isVisible());

    limit->ChooseOption(0);
    EXPECT_EQ(Param(9131), 0);
}

TEST_F(TASCSetupTest, HeadlandIsOfferedOnlyWithItsFeature)
{
    TASCSetup &window = Open({14});
    const TEditItem &item = window.GetBoundaryLimitWidget()->GetProperties();
    EXPECT_TRUE(item.OptionsAvailable.value(0));
    EXPECT_TRUE(item.OptionsAvailable.value(1));
    EXPECT_FALSE(item.OptionsAvailable.value(2)) << "safety zone needs the limiting implement kind";
    EXPECT_FALSE(item.OptionsAvailable.value(3));
    window.GetBoundaryLimitWidget()->ChooseOption(3);
    EXPECT_EQ(Param(9131), 0);
    EXPECT_EQ(window.GetMessageDialog(), nullptr);
}

TEST_F(TASCSetupTest, AChangeOfTheLimitElsewhereRefreshesTheOpenWindow)
{
    TASCSetup &window = Open();
    m_Config.SetParam(EParamID(9131), 2, true);
    EXPECT_EQ(window.GetBoundaryLimitWidget()->GetNumericalValue(), 2.0);
    EXPECT_EQ(window.GetBoundaryLimitWidget()->GetPropertyValue(), QStringLiteral("Safety Zone"));
    m_Config.SetParam(EParamID(9131), -1, true);
    EXPECT_EQ(window.GetBoundaryLimitWidget()->GetPropertyValue(), QStringLiteral("Not Supported"));
}

TEST_F(TASCSetupTest, TheVarazodFormOpensTheControlModeWindowAndShowsTheInnerMode)
{
    SetParam(73, 30);
    TASCSetup &window = Open({14, 72});
    EXPECT_EQ(window.GetControlModeSlider(), nullptr);
    ASSERT_NE(window.GetControlModeButton(), nullptr);
    EXPECT_EQ(window.GetControlModeButton()->GetSecondLineText(), QStringLiteral("Inner Mode 30%"));
    window.GetControlModeButton()->click();
    TVarazodASCSetupWindow *modes = window.GetControlModeWindow();
    ASSERT_TRUE(modes->isVisible());
    modes->OnInnerControlMode(45);
    modes->GetOkButton()->click();
    EXPECT_EQ(Param(78), 45);
    EXPECT_EQ(window.GetControlModeButton()->GetSecondLineText(), QStringLiteral("Inner Mode 45%"));
}

TEST_F(TASCSetupTest, AccessibleWithTheControlAndTheFeature)
{
    TASCSetup &window = Open({14});
    EXPECT_TRUE(window.IsAccessible());
    m_Levels.SetControlLocked(EControl(158), true);
    EXPECT_FALSE(window.IsAccessible());
    m_Levels.SetControlLocked(EControl(158), false);
    m_AppFeatures = std::make_unique<ScopedFixedFeatures>(std::set<int> {});
    EXPECT_FALSE(window.IsAccessible());
}
