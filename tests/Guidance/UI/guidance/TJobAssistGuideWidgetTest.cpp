/*
 * Builds the job assistant's guide one page at a time and checks its rows: icon names, texts,
 * visibility and loaded pictures. Page makes the widget for a step and a group, SetModes chooses
 * the guidance mode and the adaptive trigger, and show brings the rows that depend on the mode up
 * to date. The widget reads its configuration through the global ConfigManager, which the fixture
 * replaces with its own for the length of a test.
 */
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TJobAssistGuideWidget.h"
#include "FeatureNumbers.h"
#include "ParamNumbers.h"

#include <QLabel>
#include <QPixmap>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace job_assist_guide_widget_test {

namespace {

constexpr EParamID AdaptiveCurveModeParam = EParamID(12728);
constexpr EParamID ImplementKindParam = EParamID(6564);

// The path has no file extension, because the widget keeps its icon names in this form in the
// "iconName" property that IconOf reads.
QString Icon(const char *name)
{
    return QStringLiteral(":/Icons/Resources/") + QLatin1String(name);
}

// The assistant's pages on a console whose configuration the test sets.
class TJobAssistGuideWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousConfig = ConfigManager;
        ConfigManager = &m_Config;
    }

    void TearDown() override
    {
        // The widget goes first, while the features and the configuration it was built on are
        // still in place.
        m_Widget.reset();
        m_Features.reset();
        ConfigManager = m_PreviousConfig;
    }

    // Destroys the previous page, so a reference from an earlier call is dangling after the next
    // one. The page is set up but not shown; a test that looks at rows depending on the mode has
    // to show it first.
    TJobAssistGuideWidget &Page(int step, bool headland = false, int group = 0)
    {
        m_Widget.reset();
        // The old feature scope must end before the new one begins. Assignment alone would build
        // the new scope first and then end the old one on top of it.
        m_Features.reset();
        m_Features = std::make_unique<ScopedFixedFeatures>(headland ? std::set<int> {HeadlandFeature}
                                                                    : std::set<int> {});
        m_Widget = std::make_unique<TJobAssistGuideWidget>(nullptr, group, step);
        m_Widget->Setup();
        return *m_Widget;
    }

    // With notify false a page that is already shown is not told of the change; pass true to test
    // that it follows.
    void SetModes(int guidance, int adaptive, bool notify = false)
    {
        m_Config.SetParam(GuidanceModeParam, guidance, notify);
        m_Config.SetParam(AdaptiveCurveModeParam, adaptive, notify);
    }

    // Reads the name given to the label, not the picture, so a name without a picture behind it
    // still passes here.
    QString IconOf(int row) const { return m_Widget->GetIconLabels().at(row)->property("iconName").toString(); }
    QString TextOf(int row) const { return m_Widget->GetTextLabels().at(row)->text(); }
    // isHidden tells whether the label itself was hidden, so it also works on a page that is not
    // on screen, where isVisible would be false for every label.
    bool TextShown(int row) const { return !m_Widget->GetTextLabels().at(row)->isHidden(); }
    bool IconShown(int row) const { return !m_Widget->GetIconLabels().at(row)->isHidden(); }

    TConfigManager m_Config;
    TConfigManager *m_PreviousConfig = nullptr;
    std::unique_ptr<ScopedFixedFeatures> m_Features;
    std::unique_ptr<TJobAssistGuideWidget> m_Widget;
};

} // namespace

// Only group 0 has pages; every step has its title, and a step beyond the pages none.
TEST_F(TJobAssistGuideWidgetTest, OnlyGroupZeroHasPages)
{
    TJobAssistGuideWidget &other = Page(TJobAssistGuideWidget::OverviewStep, false, 1);
    EXPECT_TRUE(other.GetIconLabels().isEmpty());
    EXPECT_TRUE(other.GetHeadingLabel()->text().isEmpty());
    // Showing a page refreshes its rows, which must not create any in a group without pages.
    other.show();
    EXPECT_TRUE(other.GetIconLabels().isEmpty());

    // Rows per step, indexed by the step number; it needs one entry for each step up to StepCount.
    const int rows[] = {3, 10, 3, 8, 4, 10, 1, 7, 5, 1, 7, 4};
    for (int step = 0; step < TJobAssistGuideWidget::StepCount; ++step) {
        SCOPED_TRACE(step);
        TJobAssistGuideWidget &page = Page(step);
        EXPECT_EQ(page.GetHeadingLabel()->text(), QStringLiteral("Job Assist"));
        EXPECT_EQ(page.GetTextLabels().size(), rows[step]);
        EXPECT_EQ(page.GetStepTitleLabel()->isHidden(), step == TJobAssistGuideWidget::OverviewStep);
    }
    EXPECT_EQ(Page(TJobAssistGuideWidget::SelectFieldStep).GetStepTitleLabel()->text(),
              QStringLiteral("Select Field"));
    EXPECT_EQ(Page(TJobAssistGuideWidget::OverviewStep).GetLayoutValue(), 10);
    EXPECT_EQ(Page(TJobAssistGuideWidget::GuidelineMenuStep).GetLayoutValue(), 0);
    // StepCount is itself the first step number past the last page.
    EXPECT_TRUE(Page(TJobAssistGuideWidget::StepCount).GetTextLabels().isEmpty());
}

// With headland management the overview mentions it and the jobs menu page has a row
// for it, so the guideline row moves down by one.
TEST_F(TJobAssistGuideWidgetTest, HeadlandManagementAddsItsRows)
{
    for (bool headland : {false, true}) {
        SCOPED_TRACE(headland);
        TJobAssistGuideWidget &jobs = Page(TJobAssistGuideWidget::JobsMenuStep, headland);
        EXPECT_EQ(jobs.GetTextLabels().size(), headland ? 6 : 5);
        // The guideline row is the last one either way: index 5 of 6 rows with headland
        // management, index 4 of 5 without.
        EXPECT_EQ(jobs.GetGuidelineRow(), headland ? 5 : 4);
        // Set after the page was built, so the pivot icon shows that the row takes its mode on
        // showing and not in Setup.
        SetModes(3, 0);
        jobs.show();
        EXPECT_EQ(IconOf(jobs.GetGuidelineRow()), Icon("Pivot"));
        EXPECT_EQ(TextOf(jobs.GetGuidelineRow()), QStringLiteral("Select or create a new guideline."));

        // This call destroys the jobs page, so jobs must not be used from here on.
        Page(TJobAssistGuideWidget::OverviewStep, headland);
        EXPECT_EQ(TextOf(1).contains(QStringLiteral("\nOptionally manage your headland options.")), headland);
        EXPECT_TRUE(TextOf(0).startsWith(QStringLiteral("Use field menu to:\nSelect an existing field")));
    }
}

// The guideline menu page in guide-lock mode: the rows of choosing and creating a line
// go, and recording follows the master switch of the implement kind.
TEST_F(TJobAssistGuideWidgetTest, GuideLockRecordsByTheMasterSwitch)
{
    // Kinds 1, 4 and 5 have a switch picture of their own; 0 and 2 stand for the kinds that fall
    // back to the sprayer's.
    const struct
    {
        int kind;
        const char *icon;
    } kinds[] = {{1, "MasterSwitchSpreader"}, {4, "MasterSwitchSeeder"}, {5, "LL_MasterSwitchScraper"},
                 {0, "dash-button-icon-sprayer"}, {2, "dash-button-icon-sprayer"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.kind);
        m_Config.SetParam(ImplementKindParam, kind.kind, false);
        // Trigger 1 would mean recording by hand in mode 1; in mode 6 the last two rows must
        // follow the master switch all the same.
        SetModes(6, 1);
        TJobAssistGuideWidget &page = Page(TJobAssistGuideWidget::GuidelineMenuStep);
        page.show();
        EXPECT_EQ(TJobAssistGuideWidget::GetMasterSwitchIcon(), Icon(kind.icon));
        EXPECT_EQ(IconOf(8), Icon(kind.icon));
        EXPECT_EQ(IconOf(9), Icon(kind.icon));
        EXPECT_EQ(IconOf(0), Icon("guidelock"));
        EXPECT_EQ(TextOf(8), QStringLiteral("Turn on Master Switch (coverage) to start recording guideline."));
        EXPECT_EQ(TextOf(9), QStringLiteral("Turn off Master Switch (coverage) to stop recording guideline."));
        for (int row = 1; row <= 6; ++row)
            EXPECT_FALSE(TextShown(row)) << row;
        for (int row : {2, 4, 6})
            EXPECT_FALSE(IconShown(row)) << row;
        EXPECT_TRUE(TextShown(7));
    }
}

// The other modes: adaptive curves by their trigger, identical curves, pivots, and the
// modes without a look of their own as AB lines.
TEST_F(TJobAssistGuideWidgetTest, TheGuidelineMenuFollowsTheMode)
{
    // The fields a and b are the icons of rows 8 and 9, and a null one means that the row has an
    // empty icon name. In mode 1 with trigger 0 both rows show the master switch of the implement
    // kind, but in mode 2 the same trigger leaves them with the curve points.
    const struct
    {
        int mode;
        int adaptive;
        const char *type;
        const char *trigger;
        const char *a;
        const char *b;
        const char *select;
        const char *stop;
        bool adaptiveRows;
    } cases[] = {
        {1, 2, "AdaptiveCurves", "TriggerUTurn", "CurveAPoint", nullptr, "Select an existing curve,",
         "New guidelines are generated as U-Turns are detected.", true},
        {1, 1, "AdaptiveCurves", "TriggerManual", "CurveAPoint", "CurveBPoint", "Select an existing curve,",
         "Stop recording a guideline.", true},
        {1, 0, "AdaptiveCurves", "TriggerCoverage", "MasterSwitchSpreader", "MasterSwitchSpreader",
         "Select an existing curve,", "Turn off Master Switch (coverage) to stop recording guideline.", true},
        {2, 0, "IdenticalCurves", "TriggerCoverage", "CurveAPoint", "CurveBPoint", "Select an existing curve,",
         "Stop recording a guideline.", false},
        {3, 7, "Pivot", nullptr, "PivotNoRecord", "PivotRecord", "Select an existing pivot,",
         "Stop recording a guideline.", false},
        {4, 1, "ABLine", "TriggerManual", "APoint", "BPoint", "Select an existing AB line,",
         "Stop recording a guideline.", false},
        {5, 1, "ABLine", "TriggerManual", "APoint", "BPoint", "Select an existing AB line,",
         "Stop recording a guideline.", false},
    };
    // Kind 1 is what makes the spreader's switch the expected icon in the coverage row.
    m_Config.SetParam(ImplementKindParam, 1, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.adaptive);
        SetModes(c.mode, c.adaptive);
        Page(TJobAssistGuideWidget::GuidelineMenuStep).show();
        EXPECT_EQ(IconOf(0), Icon(c.type));
        // The trigger icon is named even in modes whose texts in rows 2 and 3 are hidden, so the
        // name and the visibility are checked apart.
        EXPECT_EQ(IconOf(2), c.trigger ? Icon(c.trigger) : QString());
        EXPECT_EQ(IconOf(8), Icon(c.a));
        EXPECT_EQ(IconOf(9), c.b ? Icon(c.b) : QString());
        EXPECT_EQ(TextOf(4), QLatin1String(c.select));
        EXPECT_EQ(TextOf(9), QLatin1String(c.stop));
        EXPECT_EQ(TextShown(2), c.adaptiveRows);
        EXPECT_EQ(TextShown(3), c.adaptiveRows);
        EXPECT_TRUE(TextShown(4));
    }
}

// A shown pane follows a change of the mode at once; a hidden one at its next showing.
TEST_F(TJobAssistGuideWidgetTest, AHiddenPaneCatchesUpWhenShown)
{
    SetModes(0, 0);
    TJobAssistGuideWidget &page = Page(TJobAssistGuideWidget::NewGuidelineStep);
    page.show();
    EXPECT_EQ(IconOf(0), Icon("ABLine"));
    // Notifies this time: the page is on screen and has to change without another show.
    SetModes(3, 0, true);
    EXPECT_EQ(IconOf(0), Icon("Pivot"));
    page.hide();
    SetModes(2, 0, true);
    // The notice arrived while the page was hidden, so the old icon stays until the next show
    // reads the mode again.
    EXPECT_EQ(IconOf(0), Icon("Pivot"));
    page.show();
    EXPECT_EQ(IconOf(0), Icon("IdenticalCurves"));
}

// Every page shows a picture in the rows that name one, also the guideline rows that the
// mode rewrites and each implement kind's master switch, and none in the others.
TEST_F(TJobAssistGuideWidgetTest, TheRowsThatNameAnIconShowItsPicture)
{
    // One set of row numbers per step, in step order. The last one is empty: that page has text
    // rows but no pictures.
    const QList<QSet<int>> pictured = {
        {0, 1, 2}, {0, 2, 4, 6, 7, 9}, {0, 1, 2}, {2, 4, 6, 7}, {0, 1, 2}, {0, 2, 4, 6, 8, 9},
        {0},       {2, 4, 5, 6},       {0, 2, 4}, {0},          {2, 4, 5, 6}, {}};
    // Stops the test when a step is added without its set, as the loop below runs over the sets
    // and would pass over the new page.
    ASSERT_EQ(pictured.size(), int(TJobAssistGuideWidget::StepCount));
    const auto hasPicture = [this](int row) {
        // A label without a pixmap returns a null pointer, and an icon name that leads to no
        // picture gives a null pixmap; both count as no picture.
        const QPixmap *picture = m_Widget->GetIconLabels().at(row)->pixmap();
        return picture && !picture->isNull();
    };
    for (int step = 0; step < pictured.size(); ++step) {
        SCOPED_TRACE(step);
        SetModes(0, 0);
        TJobAssistGuideWidget &page = Page(step);
        page.show();
        for (int row = 0; row < page.GetIconLabels().size(); ++row)
            EXPECT_EQ(hasPicture(row), pictured.at(step).contains(row)) << "row " << row;
    }
    // Mode 1 with trigger 2 is left out because row 9 has no icon there, while the loop expects a
    // picture in rows 0, 2, 8 and 9.
    const struct
    {
        int guidance;
        int adaptive;
        int kind;
    } looks[] = {{1, 0, 1}, {1, 1, 4}, {2, 0, 5}, {3, 0, 0}, {6, 2, 5}, {6, 0, 4}, {6, 0, 1}, {6, 0, 3}};
    for (const auto &look : looks) {
        SCOPED_TRACE(testing::Message() << "mode " << look.guidance << ", trigger " << look.adaptive);
        m_Config.SetParam(ImplementKindParam, look.kind, false);
        SetModes(look.guidance, look.adaptive);
        Page(TJobAssistGuideWidget::GuidelineMenuStep).show();
        for (int row : {0, 2, 8, 9})
            EXPECT_TRUE(hasPicture(row)) << "row " << row;
        // Guide lock, mode 6, removes the picture of row 6; the other modes tried here keep it.
        EXPECT_EQ(hasPicture(6), look.guidance != 6);
    }
}

} // namespace job_assist_guide_widget_test
