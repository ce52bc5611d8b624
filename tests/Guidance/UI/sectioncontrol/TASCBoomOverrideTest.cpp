/*
 * Checks a panel with one automatic section control button per eligible boom and a tick button
 * that closes it. The fixture points the global configuration and screen size at its own values,
 * and the tests store booms and tanks as numbered parameters before showing the panel. What the
 * panel makes of them is read back as button places, texts and checked states, while clicks and
 * the master override are followed the other way, into the parameters. Showing the panel matters:
 * that is when it is laid out, moved onto the screen and starts to follow the master override.
 */
#include "TASCBoomOverride.h"

#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TPushButton.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <memory>

namespace asc_boom_override_test {

namespace {

constexpr int Granular = 1;
constexpr int Liquid = 2;
constexpr int DownForce = 3;

// The panel on a console with a feature manager over the test's booms and tanks.
class TASCBoomOverrideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Controller.m_featureManager = &m_Features;
        // The panel places itself by these globals, so they get known values for the test and
        // their old ones back in TearDown.
        m_ScreenSize = QSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        SCREEN_WIDTH = 800;
        SCREEN_HEIGHT = 600;
        m_Panel = std::make_unique<TASCBoomOverride>(nullptr);
    }
    void TearDown() override
    {
        // The panel goes first, while the configuration and the feature manager are still in
        // place.
        m_Panel.reset();
        m_Controller.m_featureManager = nullptr;
        SCREEN_WIDTH = m_ScreenSize.width();
        SCREEN_HEIGHT = m_ScreenSize.height();
        ConfigManager = nullptr;
    }

    // Passes false as the last argument; the master override test passes true where it wants the
    // panel to react to the change.
    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    int Param(int id) const { return m_Config.GetParam(EParamID(id)).toInt(); }

    // Booms of these types named "Boom 1", "Boom 2", ...; tank t feeds boom fed[t].
    void StoreBooms(const QVector<int> &types, const QVector<int> &fed)
    {
        SetParam(6572, types.size());
        for (int b = 0; b < types.size(); ++b) {
            SetParam(6433 + b, types[b]);
            SetParam(60 + b, QStringLiteral("Boom %1").arg(b + 1));
        }
        SetParam(6571, fed.size());
        for (int t = 0; t < fed.size(); ++t)
            SetParam(6843 + t, fed[t]);
    }

    TPushButton *Button(int boom) const { return m_Panel->GetBoomButton(boom); }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFeatureManager m_Features {&m_Config, nullptr, nullptr, nullptr};
    QSize m_ScreenSize;
    std::unique_ptr<TASCBoomOverride> m_Panel;
};

} // namespace

TEST_F(TASCBoomOverrideTest, OnlyFedBoomsAndDrillControlGetAButtonStackedDownThePanel)
{
    // The tanks feed booms 0 and 4; the down-force booms 1 and 3 get their buttons through the
    // drill control setting below.
    StoreBooms({Liquid, DownForce, Granular, DownForce, Liquid}, {0, 4});
    SetParam(9580, true);
    SetParam(9135 + 4, 1);
    m_Panel->show();

    const int h = Button(0)->height();
    struct SRow
    {
        int boom;
        bool shown;
        int y;
        const char *text;
        bool checked;
        const char *icon;
    };
    // Places are counted over the shown buttons only: boom 3 is the third one shown and so sits
    // two steps of h + 5 below y = 20.
    const SRow rows[] = {
        {0, true, 20, "Boom 1 ASC On", true, "AutoSectionControlOn"},
        {1, true, 20 + (h + 5), "Drill Control ASC On", true, "AutoSectionControlOn"},
        {2, false, 0, "", false, ""}, // no tank feeds it
        {3, true, 20 + 2 * (h + 5), "Drill Control ASC On", true, "AutoSectionControlOn"},
        {4, true, 20 + 3 * (h + 5), "Boom 5 ASC Off", false, "AutoSectionControlOverride"},
        {5, false, 0, "", false, ""}, // no such boom
    };
    for (const SRow &row : rows) {
        SCOPED_TRACE(row.boom);
        TPushButton *button = Button(row.boom);
        ASSERT_EQ(button->isVisible(), row.shown);
        if (!row.shown)
            continue;
        EXPECT_EQ(button->pos(), QPoint(20, row.y));
        EXPECT_EQ(button->text(), QLatin1String(row.text));
        EXPECT_EQ(button->isChecked(), row.checked);
        EXPECT_EQ(button->GetIconName(), QLatin1String(row.icon));
        EXPECT_EQ(button->width(), 210);
    }
    EXPECT_EQ(Button(4)->GetUntranslatedText(), QStringLiteral("ASC OFF"));
    const int tick = m_Panel->GetTickButton()->height();
    // Four buttons put the tick button at 20 + 4 * (h + 5) + 5, with 20 left below it.
    EXPECT_EQ(m_Panel->size(), QSize(250, 20 + 4 * (h + 5) + tick + 25));
    EXPECT_EQ(m_Panel->GetTickButton()->pos(), QPoint(20, m_Panel->height() - tick - 20));

    // Without drill control the down-force booms have no tank and no button.
    SetParam(9580, false);
    // With booms 1 and 3 gone, boom 4 moves up from the fourth place to the second.
    m_Panel->RefreshButtons();
    EXPECT_FALSE(Button(1)->isVisible());
    EXPECT_FALSE(Button(3)->isVisible());
    EXPECT_EQ(Button(4)->pos(), QPoint(20, 20 + (h + 5)));
}

TEST_F(TASCBoomOverrideTest, WithoutBoomsThePanelHoldsOnlyTheTickButton)
{
    m_Panel->show();
    const int tick = m_Panel->GetTickButton()->height();
    EXPECT_EQ(m_Panel->size(), QSize(250, 45 + tick));
    EXPECT_EQ(m_Panel->GetTickButton()->pos(), QPoint(20, 25));
    m_Panel->GetTickButton()->click();
    EXPECT_TRUE(m_Panel->isHidden());
}

TEST_F(TASCBoomOverrideTest, AClickTogglesTheBoomsOverride)
{
    StoreBooms({Liquid}, {0});
    m_Panel->show();
    // Stored value and value after one click: 0 becomes 1, while 1, 5 and -1 all count as an
    // override and go back to 0. A checked button means no override.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 0}, {5, 0}, {-1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        SetParam(9135, c.first);
        Button(0)->click();
        EXPECT_EQ(Param(9135), c.second);
        EXPECT_EQ(Button(0)->isChecked(), c.second == 0);
        EXPECT_EQ(Button(0)->text(), c.second == 0 ? QStringLiteral("Boom 1 ASC On") : QStringLiteral("Boom 1 ASC Off"));
    }
}

TEST_F(TASCBoomOverrideTest, TheMasterOverrideReachesEveryBoomOnlyWhileThePanelIsVisible)
{
    // Only boom 0 is fed and has a button, yet the master value must reach six overrides.
    StoreBooms({Liquid, Granular, Liquid, Liquid, Liquid, Liquid, Liquid, Liquid}, {0});
    SetParam(9135 + 6, 7); // the setting after the six boom overrides
    m_Config.SetParam(EParamID(9130), 2, true); // hidden: not followed
    EXPECT_EQ(Param(9135), 0);

    m_Panel->show();
    m_Config.SetParam(EParamID(9130), 1, true);
    for (int boom = 0; boom < 6; ++boom)
        EXPECT_EQ(Param(9135 + boom), 1) << "boom " << boom << ", with a button or not";
    EXPECT_EQ(Param(9135 + 6), 7);
    EXPECT_FALSE(Button(0)->isChecked());

    m_Panel->hide();
    // Hidden again, the panel leaves the 1 copied earlier although the master value is now 0.
    m_Config.SetParam(EParamID(9130), 0, true);
    EXPECT_EQ(Param(9135), 1);
}

TEST_F(TASCBoomOverrideTest, APanelOpenedNearAnEdgeIsPulledOntoTheScreen)
{
    StoreBooms({Liquid, Liquid}, {0, 1});
    const struct
    {
        QPoint at;
        // A y of -1 stands for the bottom edge, worked out in the loop as 600 minus the panel's
        // height; the x of 700 is pulled back to 550 for a panel 250 wide.
        QPoint expected;
    } cases[] = {{{700, 580}, {800 - 250, -1}}, {{-30, -10}, {0, 0}}, {{100, 50}, {100, 50}}};
    for (const auto &c : cases) {
        m_Panel->move(c.at);
        m_Panel->show();
        const QPoint expected(c.expected.x(), c.expected.y() < 0 ? 600 - m_Panel->height() : c.expected.y());
        EXPECT_EQ(m_Panel->pos(), expected) << c.at.x() << "," << c.at.y();
        m_Panel->hide();
    }
}

} // namespace asc_boom_override_test
