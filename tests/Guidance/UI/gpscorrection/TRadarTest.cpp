#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "TEditProperty.h"
#include "TRadar.h"

#include <QWidget>

namespace {

constexpr int RadarOutputFeature = 22;
constexpr EParamID CalibrationParam = EParamID(12625);

// The radar page on a console offering the radar output, switched off, with a stored
// factor of 36 Hz per m/s (10 Hz per km/h).
class TRadarTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(CalibrationParam, 36.0, false);
        SetAppFeatures(Features({RadarOutputFeature}));
        m_Background.resize(800, 600);
        m_Background.show();
        m_Page = new TRadar(&m_Background);
        m_Page->ShowWindow(false);
    }

    void TearDown() override
    {
        delete m_Page;
        SetAppFeatures(nullptr);
        ControllerConsole::TearDown();
    }

    TEditProperty &Row(int row) const { return *m_Page->GetProperty(row); }
    double Stored() const { return m_Config.GetParam(CalibrationParam).toDouble(); }
    // The operator edits the row to the value; the page answers 0 whatever the row.
    void Edit(int row, double value)
    {
        m_Page->OnEditOption(row);
        m_Page->SetEditedValue(value);
        EXPECT_EQ(m_Page->OnFinishedEditing(), 0.0);
    }

    QWidget m_Background;
    TRadar *m_Page = nullptr;
};

} // namespace

// The factor is shown per km/h and stored per m/s, through the same single-precision
// constant both ways; its limits are 3.6 and 1000 Hz per m/s.
TEST_F(TRadarTest, TheFactorIsShownPerKilometrePerHour)
{
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Radar Output Setup"));
    ASSERT_EQ(m_Page->GetPropertyCount(), 3);
    EXPECT_FALSE(Row(TRadar::HiddenRow).Shown);
    EXPECT_EQ(Row(TRadar::OutputRow).Label, QStringLiteral("Radar Output:"));
    EXPECT_EQ(Row(TRadar::OutputRow).Value, 0.0);
    EXPECT_EQ(Row(TRadar::OutputRow).IllustrationKeys,
              (QStringList {QStringLiteral("radar_disabled"), QStringLiteral("radar_enabled")}));
    const TEditProperty &factor = Row(TRadar::CalibrationRow);
    EXPECT_EQ(factor.Label, QStringLiteral("Calibration Factor:"));
    EXPECT_EQ(QString::number(factor.Value, 'f', factor.Precision), QStringLiteral("10.000"));
    EXPECT_EQ(factor.UnitsChoices, (QList<EUnitsType> {EUnitsType(15), EUnitsType(17), EUnitsType(85), EUnitsType(16)}));

    Edit(TRadar::CalibrationRow, 10.0);
    EXPECT_NEAR(Stored(), 36.0, 36.0 * 1e-7);
    Edit(TRadar::CalibrationRow, 0.0);
    EXPECT_NEAR(Stored(), 3.6, 1e-6);
    Edit(TRadar::CalibrationRow, 5000.0);
    EXPECT_NEAR(Stored(), 1000.0, 1e-3);

    // A factor changed elsewhere shows at the next showing.
    m_Page->HideWindow();
    m_Config.SetParam(CalibrationParam, 72.0, false);
    m_Page->ShowWindow(false);
    EXPECT_NEAR(Row(TRadar::CalibrationRow).Value, 20.0, 1e-5);
}

// Switching the output takes effect at once, before the page is left; other rows change
// nothing.
TEST_F(TRadarTest, TheSwitchTakesEffectAtOnce)
{
    Edit(TRadar::OutputRow, 1.0);
    EXPECT_TRUE(IsFeatureEnabled(EFeature(RadarOutputFeature)));
    EXPECT_NEAR(Stored(), 36.0, 1e-9);
    // The hidden row opens no editor: finishing changes nothing, not even the row
    // edited before.
    Edit(TRadar::HiddenRow, 0.0);
    EXPECT_TRUE(IsFeatureEnabled(EFeature(RadarOutputFeature)));
    Edit(TRadar::OutputRow, 0.0);
    EXPECT_FALSE(IsFeatureEnabled(EFeature(RadarOutputFeature)));

    SetFeatureEnabled(EFeature(RadarOutputFeature), true);
    m_Page->HideWindow();
    m_Page->ShowWindow(false);
    EXPECT_EQ(Row(TRadar::OutputRow).Value, 1.0);
}
