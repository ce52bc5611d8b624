/*
 * Checks that edits of an antenna's type and offsets are stored at once but reach the receiver
 * only when the page is left. The scripted receiver records its calls as text, from which Sent
 * takes the antenna lines. SafeToCloseWindow stands for leaving the page and sends the stored
 * values if something changed.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "TAntennaSetup.h"

namespace {

// The antenna page beside the central controller with a Sable-3 receiver and an
// external antenna stored.
class TAntennaSetupTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        // The controller only borrows the fixture's receiver, so TearDown must clear the pointer
        // before the fixture goes.
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Config.SetParam(EParamID(12570), 2, false);
        // External antenna, then its forward, right and height offsets.
        m_Config.SetParam(EParamID(13777), true, false);
        m_Config.SetParam(EParamID(13778), 0.1, false);
        m_Config.SetParam(EParamID(13779), -0.5, false);
        m_Config.SetParam(EParamID(13780), 2.0, false);
        m_Page = std::make_unique<TAntennaSetup>(nullptr);
        m_Page->Setup();
    }

    void TearDown() override
    {
        m_Page.reset();
        m_Controller->m_gpsAPI = nullptr;
        ControllerConsole::TearDown();
    }

    // For the type row the value is 0 for internal and 1 for external.
    void Edit(int row, double value)
    {
        m_Page->OnEditOption(row);
        m_Page->SetEditedValue(value);
        m_Page->OnFinishedEditing();
    }

    QStringList Sent() const { return m_Receiver.calls.filter(QStringLiteral("Antenna")); }

    TScriptedReceiver m_Receiver;
    std::unique_ptr<TAntennaSetup> m_Page;
};

TEST_F(TAntennaSetupTest, ThePageShowsTheStoredAntennaWithTheReceiversName)
{
    // The receiver's full name enters the labels only when the page is shown.
    EXPECT_EQ(m_Page->Row(TAntennaSetup::ForwardRow).Label, QStringLiteral("Forward Offset To Sable:"));
    m_Page->show();
    EXPECT_EQ(m_Page->Row(TAntennaSetup::ForwardRow).Label, QStringLiteral("Forward Offset To Sable-3:"));
    EXPECT_EQ(m_Page->Row(TAntennaSetup::RightRow).Label, QStringLiteral("Right Offset To Sable-3:"));
    EXPECT_EQ(m_Page->Row(TAntennaSetup::TypeRow).Value, 1.0);
    // 0.1f widened to double is not 0.1, so this exact comparison fails if the page keeps the
    // value in double precision.
    EXPECT_EQ(m_Page->Row(TAntennaSetup::ForwardRow).Value, double(0.1f)) << "kept in single precision";
    EXPECT_TRUE(m_Page->Row(TAntennaSetup::HeightRow).Shown);
}

TEST_F(TAntennaSetupTest, AnInternalAntennaHidesTheOffsetsAndKeepsThem)
{
    m_Page->show();
    Edit(TAntennaSetup::TypeRow, 0);
    for (const int row : {TAntennaSetup::ForwardRow, TAntennaSetup::RightRow, TAntennaSetup::HeightRow})
        EXPECT_FALSE(m_Page->Row(row).Shown) << row;
    EXPECT_FALSE(m_Config.GetParam(EParamID(13777)).toBool()) << "stored at once";
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(13780)).toDouble(), 2.0);
    EXPECT_TRUE(Sent().isEmpty()) << "the receiver waits for the page to be left";
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    // The hidden offsets still go out behind the type 0.
    EXPECT_EQ(Sent(), QStringList({QStringLiteral("Antenna 0 0.1 -0.5 2")}));
}

TEST_F(TAntennaSetupTest, TheReceiverIsToldOnceWithTheStoredValues)
{
    m_Page->show();
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_TRUE(Sent().isEmpty()) << "nothing changed";

    Edit(TAntennaSetup::ForwardRow, 1.25);
    Edit(TAntennaSetup::HeightRow, 20.0);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    // The second call finds no change left, so the list below has one line, not two.
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Sent(), QStringList({QStringLiteral("Antenna 1 1.25 -0.5 15")})) << "the height kept within its range";

    // Without a receiver the values are stored all the same, and the change is done with.
    m_Controller->m_gpsAPI = nullptr;
    // No receiver is there to take this edit, yet closing must still clear the change mark.
    Edit(TAntennaSetup::RightRow, 0.75);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_FALSE(m_Page->HasSettingsChanged());
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(13779)).toDouble(), 0.75);
}

} // namespace
