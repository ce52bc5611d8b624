/*
 * Drives the setup window through its handlers and buttons, then checks the slider values, label
 * icons and stored parameters that result. The parameters form three runs of six, one entry per
 * boom: inner from 73, outer from 79 and boundary from 85. Window and tests meet in the
 * configuration behind the global ConfigManager, so values must be stored before ShowWindow() for
 * the sliders to pick them up.
 */
#include "TVarazodASCSetupWindow.h"

#include "TConfigManager.h"
#include "TPropertySliderWidget.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class TVarazodASCSetupWindowTest : public ::testing::Test
{
protected:
    // Runs after both members are constructed, so m_Window's constructor cannot rely on this
    // pointer.
    void SetUp() override { ConfigManager = &m_Config; }
    void TearDown() override { ConfigManager = nullptr; }

    // Plain int ids let the tests reach a boom's entry by arithmetic, such as 73 + boom.
    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }

    TConfigManager m_Config;
    TVarazodASCSetupWindow m_Window {nullptr};
};

} // namespace

TEST_F(TVarazodASCSetupWindowTest, OpensWithTheFirstBoomsValuesAndTheirIcons)
{
    SetParam(73, 45);
    SetParam(79, 80);
    // Stored as a fraction but handled as a percentage: 0.125 is 12.5, which gives the icon ending
    // in 20.
    SetParam(85, 0.125);
    SetParam(74, 10); // other booms are not read
    m_Window.ShowWindow();
    EXPECT_EQ(m_Window.GetTitle(), QStringLiteral("ASC Control Mode"));
    EXPECT_EQ(m_Window.GetInnerSlider()->GetCurrentValue(), 45.0f);
    EXPECT_EQ(m_Window.GetInnerSlider()->GetLabelIcon(), QStringLiteral("ASCOverlapInner20"));
    EXPECT_EQ(m_Window.GetOuterSlider()->GetCurrentValue(), 80.0f);
    EXPECT_EQ(m_Window.GetOuterSlider()->GetLabelIcon(), QStringLiteral("ASCOverlapOuter40"));
    EXPECT_EQ(m_Window.GetBoundarySlider()->GetLabelIcon(), QStringLiteral("ASCBoundaryOverlap20"));
    EXPECT_EQ(m_Window.GetBoundarySlider()->GetMaximum(), 50.0);
    EXPECT_EQ(m_Window.GetInnerSlider()->GetMaximum(), 100.0);
}

TEST_F(TVarazodASCSetupWindowTest, IconsGoInStepsOfTen)
{
    m_Window.ShowWindow();
    // Inner halves the value, then rounds down to a ten: 19 gives 9.5, so 0. Boundary doubles it
    // first: 19 gives 38, so 30.
    const struct
    {
        float value;
        const char *inner;
        const char *boundary;
    } cases[] = {{0, "ASCOverlapInner0", "ASCBoundaryOverlap0"},      {19, "ASCOverlapInner0", "ASCBoundaryOverlap30"},
                 {20, "ASCOverlapInner10", "ASCBoundaryOverlap40"},   {49.9f, "ASCOverlapInner20", "ASCBoundaryOverlap90"},
                 {100, "ASCOverlapInner50", "ASCBoundaryOverlap200"}};
    for (const auto &c : cases) {
        m_Window.OnInnerControlMode(c.value);
        m_Window.OnOuterSectionBoundaryOverlap(c.value);
        EXPECT_EQ(m_Window.GetInnerSlider()->GetLabelIcon(), QLatin1String(c.inner)) << c.value;
        EXPECT_EQ(m_Window.GetBoundarySlider()->GetLabelIcon(), QLatin1String(c.boundary)) << c.value;
    }
}

TEST_F(TVarazodASCSetupWindowTest, OkWritesTheFirstBoomsValuesToEveryBoomCancelWritesNothing)
{
    for (int boom = 0; boom < 6; ++boom) {
        // Values differ from boom to boom, so an overwritten entry shows up.
        SetParam(73 + boom, 5 + boom);
        SetParam(79 + boom, 7 + boom);
        SetParam(85 + boom, 0.01 * boom);
    }
    m_Window.ShowWindow();
    m_Window.OnInnerControlMode(45);
    m_Window.OnOuterControlMode(80);
    m_Window.OnOuterSectionBoundaryOverlap(25);
    m_Window.GetCancelButton()->click();
    // Id 74 is the second boom's inner value, still the 5 + 1 stored above.
    EXPECT_EQ(Param(74).toInt(), 6);

    m_Window.ShowWindow();
    m_Window.OnInnerControlMode(45);
    m_Window.OnOuterControlMode(80);
    m_Window.OnOuterSectionBoundaryOverlap(25);
    // The spy must exist before the click to record the signal.
    QSignalSpy ok(&m_Window, &TWindow::Ok);
    m_Window.GetOkButton()->click();
    EXPECT_EQ(ok.count(), 1);
    for (int boom = 0; boom < 6; ++boom) {
        SCOPED_TRACE(boom);
        EXPECT_EQ(Param(73 + boom).toInt(), 45);
        EXPECT_EQ(Param(79 + boom).toInt(), 80);
        EXPECT_DOUBLE_EQ(Param(85 + boom).toDouble(), 0.25);
    }
    // The last boundary id is 85 + 5 = 90, so a valid 91 would mean a write beyond the run.
    EXPECT_FALSE(Param(91).isValid()) << "nothing past the sixth boom";
}

// Shown as any window is, through the window's own interface, it still opens with the
// values in force rather than those it showed last.
TEST_F(TVarazodASCSetupWindowTest, ShownAsAnyWindowItOpensWithTheValuesInForce)
{
    SetParam(73, 45);
    TWindow &window = m_Window;
    window.ShowWindow(false);
    EXPECT_EQ(m_Window.GetInnerSlider()->GetCurrentValue(), 45.0f);
    m_Window.GetCancelButton()->click();
    // Differs from the 45 last shown, so a stale slider would fail.
    SetParam(73, 60);
    window.ShowWindow(true);
    EXPECT_EQ(m_Window.GetInnerSlider()->GetCurrentValue(), 60.0f);
}
