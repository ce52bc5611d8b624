#include "BoundaryConsole.h"

#include "TBoundaryOffset.h"
#include "TJobBoundaryRegions.h"
#include "TPropertyWidget.h"
#include "ParamNumbers.h"

#include <QSignalSpy>

#include <memory>

namespace boundary_settings_windows_test {

namespace {

constexpr EParamID SideParam = EParamID(12676);
constexpr EParamID OffsetParam = EParamID(12677);
constexpr EParamID PositionParam = EParamID(12678);
constexpr EParamID FrontOffsetParam = EParamID(12679);

// The job regions and boundary offset windows over a real boundary controller whose field
// carries boundaries of the categories Water and Stones.
class TBoundarySettingsWindowsTest : public BoundaryConsole
{
protected:
    void SetUp() override
    {
        BoundaryConsole::SetUp();
        const QString field =
            WriteField("Acme", "Home", "North",
                       {{Square(0, 0, 100), Attributes(RegionTypeWork)},
                        {Square(10, 10, 10), Attributes(RegionTypeCategorized, QStringLiteral("Water"))},
                        {Square(50, 50, 10), Attributes(RegionTypeCategorized, QStringLiteral("Stones"))}});
        m_Boundaries = std::make_unique<TBoundaryController>(nullptr);
        m_Boundaries->LoadField(field);
    }

    void TearDown() override
    {
        m_Boundaries.reset();
        BoundaryConsole::TearDown();
    }

    QStringList Param(EParamID id) const { return m_Config.GetParam(id).toStringList(); }

    static void Toggle(TPropertyWidget *row, const QString &option)
    {
        row->OnEditProperty();
        row->ChooseOption(row->GetProperties().Options.values().indexOf(option));
    }

    static QStringList Sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    std::unique_ptr<TBoundaryController> m_Boundaries;
};

} // namespace

// A job that never stored its work regions works every category; a category chosen in
// one row leaves the other at once, and both lists are stored on every change.
TEST_F(TBoundarySettingsWindowsTest, RegionsMoveBetweenTheRowsAndAreStoredAtOnce)
{
    TJobBoundaryRegions window(nullptr);
    window.ShowWindow(false);
    EXPECT_EQ(window.GetTitle(), QLatin1String("Job Regions"));
    TPropertyWidget *work = window.GetWorkRegionsRow();
    TPropertyWidget *excluded = window.GetExcludedRegionsRow();
    EXPECT_EQ(Sorted(work->GetProperties().Options.values()), (QStringList {"Stones", "Water"}));
    EXPECT_EQ(Sorted(work->GetMultiSelectPropertyValues()), (QStringList {"Stones", "Water"}));
    EXPECT_TRUE(excluded->GetMultiSelectPropertyValues().isEmpty());

    Toggle(excluded, QStringLiteral("Water"));
    EXPECT_EQ(Param(WorkRegionsParam), QStringList {"Stones"});
    EXPECT_EQ(Param(ExcludedRegionsParam), QStringList {"Water"});
    EXPECT_EQ(work->GetMultiSelectPropertyValues(), QStringList {"Stones"});

    Toggle(work, QStringLiteral("Water"));
    EXPECT_EQ(Sorted(Param(WorkRegionsParam)), (QStringList {"Stones", "Water"}));
    EXPECT_TRUE(Param(ExcludedRegionsParam).isEmpty());
    EXPECT_TRUE(excluded->GetMultiSelectPropertyValues().isEmpty());

    window.OnOk();
    EXPECT_EQ(Sorted(Param(WorkRegionsParam)), (QStringList {"Stones", "Water"}));
}

// A stored region that no boundary carries any more is not offered and goes with the
// first change; Cancel brings back the lists found at the opening.
TEST_F(TBoundarySettingsWindowsTest, CancelRestoresTheRegionsFoundAtTheOpening)
{
    m_Config.SetParam(WorkRegionsParam, QStringList {"Water", "Gone"}, false);
    m_Config.SetParam(ExcludedRegionsParam, QStringList {"Stones"}, false);
    TJobBoundaryRegions window(nullptr);
    window.ShowWindow(false);
    EXPECT_EQ(window.GetWorkRegionsRow()->GetMultiSelectPropertyValues(), QStringList {"Water"});
    Toggle(window.GetWorkRegionsRow(), QStringLiteral("Stones"));
    EXPECT_EQ(Sorted(Param(WorkRegionsParam)), (QStringList {"Stones", "Water"}));
    EXPECT_TRUE(Param(ExcludedRegionsParam).isEmpty());
    window.OnCancel();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Param(WorkRegionsParam), (QStringList {"Water", "Gone"}));
    EXPECT_EQ(Param(ExcludedRegionsParam), QStringList {"Stones"});
}

// The offset window shows the four settings, an unknown code as the first option, lays
// out three rows, writes each edit at once and on Cancel writes back all four, the
// fore-and-aft offset included.
TEST_F(TBoundarySettingsWindowsTest, OffsetEditsAreWrittenAtOnceAndCancelRestoresAllFour)
{
    m_Config.SetParam(SideParam, 7, false);
    m_Config.SetParam(OffsetParam, 1.5, false);
    m_Config.SetParam(PositionParam, 2, false);
    m_Config.SetParam(FrontOffsetParam, -3.0, false);
    TBoundaryOffset window(nullptr);
    window.ShowWindow(false);
    EXPECT_EQ(window.GetTitle(), QLatin1String("Boundary Offset"));
    EXPECT_EQ(window.GetRecordingOffsetRow()->GetPropertyValue(), QLatin1String("Left"));
    EXPECT_EQ(window.GetRecordingPositionRow()->GetPropertyValue(), QLatin1String("Implement Rear"));
    EXPECT_FLOAT_EQ(window.GetAdditionalOffsetRow()->GetNumericalValue(), 1.5);
    EXPECT_FLOAT_EQ(window.GetAdditionalFrontOffsetRow()->GetNumericalValue(), -3.0);
    EXPECT_FALSE(window.GetAdditionalOffsetRow()->isHidden());
    EXPECT_TRUE(window.GetAdditionalFrontOffsetRow()->isHidden());
    EXPECT_EQ(m_Config.GetParam(SideParam).toInt(), 7) << "showing the window wrote the settings";

    window.GetRecordingOffsetRow()->ChooseOption(1);
    window.GetRecordingPositionRow()->ChooseOption(0);
    window.GetAdditionalOffsetRow()->EnterNumber(-100.0);
    window.GetAdditionalFrontOffsetRow()->EnterNumber(250.0);
    EXPECT_EQ(m_Config.GetParam(SideParam).toInt(), 1);
    EXPECT_EQ(m_Config.GetParam(PositionParam).toInt(), 0);
    EXPECT_FLOAT_EQ(m_Config.GetParam(OffsetParam).toFloat(), -100.0f);
    EXPECT_FLOAT_EQ(m_Config.GetParam(FrontOffsetParam).toFloat(), 100.0f) << "an offset beyond the range";

    window.OnCancel();
    EXPECT_EQ(m_Config.GetParam(SideParam).toInt(), 7);
    EXPECT_FLOAT_EQ(m_Config.GetParam(OffsetParam).toFloat(), 1.5f);
    EXPECT_EQ(m_Config.GetParam(PositionParam).toInt(), 2);
    EXPECT_FLOAT_EQ(m_Config.GetParam(FrontOffsetParam).toFloat(), -3.0f);
}

// The maps show the recording point only while the window is shown.
TEST_F(TBoundarySettingsWindowsTest, TheOffsetPreviewLastsWhileTheWindowIsShown)
{
    TBoundaryOffset window(nullptr);
    EXPECT_FALSE(m_Boundaries->IsOffsetPreviewActive());
    window.ShowWindow(false);
    EXPECT_TRUE(m_Boundaries->IsOffsetPreviewActive());
    window.OnOk();
    EXPECT_FALSE(m_Boundaries->IsOffsetPreviewActive());
}

} // namespace boundary_settings_windows_test
