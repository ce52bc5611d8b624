#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "TEditProperty.h"
#include "TLightbarWidth.h"
#include "TUnitAbbreviations.h"
#include "FeatureNumbers.h"

#include <QSignalSpy>
#include <QWidget>

namespace {

constexpr EParamID LightbarWidthParam = EParamID(12736);
constexpr EParamID LightbarModeParam = EParamID(12735);

// The light bar page beside a central controller whose feature set offers the light
// bar, with a bar 3.6 m wide in "Drive Away" mode.
class TLightbarWidthTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(LightbarWidthParam, 3.6, false);
        m_Config.SetParam(LightbarModeParam, false, false);
        Build({LightbarFeature}, {LightbarFeature});
        SetAppFeatures(m_Features.get());
        m_Background.resize(800, 600);
        m_Background.show();
        m_Page = new TLightbarWidth(&m_Background);
        m_Page->ShowWindow(false);
    }

    void TearDown() override
    {
        delete m_Page;
        SetAppFeatures(nullptr);
        ControllerConsole::TearDown();
    }

    TEditProperty &Row(int row) const { return *m_Page->GetProperty(row); }
    // The operator edits the row to the value.
    void Edit(int row, double value)
    {
        m_Page->OnEditOption(row);
        m_Page->SetEditedValue(value);
        EXPECT_EQ(m_Page->OnFinishedEditing(), 0.0);
    }

    QWidget m_Background;
    TLightbarWidth *m_Page = nullptr;
};

} // namespace

TEST_F(TLightbarWidthTest, ThePageShowsTheLiveState)
{
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Lightbar Setup"));
    ASSERT_EQ(m_Page->GetPropertyCount(), 3);
    EXPECT_EQ(Row(0).Label, QStringLiteral("Light Bar"));
    EXPECT_EQ(Row(0).Value, 1.0);
    EXPECT_EQ(Row(1).Label, QStringLiteral("LED Spacing:"));
    EXPECT_NEAR(Row(1).Value, 0.2, 1e-6);
    EXPECT_DOUBLE_EQ(Row(1).Maximum, 2.0);
    EXPECT_EQ(Row(2).Label, QStringLiteral("LED Mode:"));
    EXPECT_EQ(Row(2).Value, 0.0);
    EXPECT_EQ(Row(2).IllustrationKeys,
              (QStringList {QStringLiteral("LightbarDriveAway"), QStringLiteral("LightbarDriveTowards")}));

    // Changed elsewhere, shown on the next showing.
    m_Page->HideWindow();
    m_Config.SetParam(LightbarWidthParam, 9.0, false);
    m_Page->ShowWindow(false);
    EXPECT_NEAR(Row(1).Value, 0.5, 1e-6);
}

TEST_F(TLightbarWidthTest, EditsTakeEffectAtOnce)
{
    QSignalSpy enabled(m_Controller.get(), &TVerdaController::LightbarEnabled);
    Edit(0, 0);
    EXPECT_FALSE(IsFeatureEnabled(EFeature(LightbarFeature)));
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_FALSE(enabled.at(0).at(0).toBool());
    EXPECT_FALSE(Row(1).Enabled);
    EXPECT_FALSE(Row(2).Enabled);
    // The greyed rows do not open.
    m_Page->OnEditOption(1);
    EXPECT_FALSE(m_Page->IsEditing());

    Edit(0, 1);
    EXPECT_TRUE(IsFeatureEnabled(EFeature(LightbarFeature)));
    EXPECT_TRUE(Row(1).Enabled);
    EXPECT_TRUE(Row(2).Enabled);
    Edit(1, 0.25);
    EXPECT_NEAR(m_Config.GetParam(LightbarWidthParam).toDouble(), 4.5, 1e-6);
    Edit(1, 3.0);
    EXPECT_NEAR(m_Config.GetParam(LightbarWidthParam).toDouble(), 36.0, 1e-6);
    Edit(2, 1);
    EXPECT_TRUE(m_Config.GetParam(LightbarModeParam).toBool());
}

// The LED spacing is shown in the console's units with its unit: in metres while they are
// metric, in inches (its row's other unit) once they are not.
TEST_F(TLightbarWidthTest, TheSpacingShowsInTheConsolesUnits)
{
    TUnitAbbreviations::Initialize();
    m_Page->setGeometry(0, 0, 672, 480);
    const auto spacing = [this] {
        for (const QString &row : m_Page->ShownRows()) {
            if (row.startsWith(QStringLiteral("LED Spacing:\t")))
                return row.section(QLatin1Char('\t'), 1, 1);
        }
        return QString();
    };
    EXPECT_EQ(spacing(), QStringLiteral("0.2 m"));
    m_Config.SetParam(EParamID(12742), false, false);
    EXPECT_EQ(spacing(), QStringLiteral("7.874 in"));
}
