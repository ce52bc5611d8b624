#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "FeatureQueries.h"
#include "TGPSOutput.h"
#include "TMessageDialog.h"
#include "TParamWriteRecorder.h"
#include "TScreen.h"
#include "TTableWidget.h"
#include "TUnitAbbreviations.h"

namespace {

enum ESentence { GGA, GSV, VTG, GSA, ZDA, RMC };

// The output page under a main screen, with the GPS output feature on offer, GGA alone
// at 1 Hz and 9600 baud stored.
class TGPSOutputTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        TUnitAbbreviations::Initialize();
        Build({19});
        SetAppFeatures(m_Features.get());
        m_Screen = std::make_unique<TScreen>();
        MainScreen = m_Screen.get();
        m_Config.SetParam(EParamID(12609), 9600, false);
        m_Config.SetParam(EParamID(12610), 1000, false);
        for (int id = 12611; id <= 12618; ++id)
            m_Config.SetParam(EParamID(id), id == 12611, false);
        m_Page = std::make_unique<TGPSOutput>(nullptr);
        m_Page->show();
        m_Page->GetBaudRateWarning()->hide();
    }

    void TearDown() override
    {
        m_Page.reset();
        MainScreen = nullptr;
        m_Screen.reset();
        SetAppFeatures(nullptr);
        ControllerConsole::TearDown();
    }

    void Only(std::initializer_list<int> sentences)
    {
        for (int sentence = 0; sentence < TGPSOutput::SentenceCount; ++sentence)
            m_Page->SetSentenceEnabled(sentence, std::find(sentences.begin(), sentences.end(), sentence)
                                                     != sentences.end());
    }

    int Int(int id) { return m_Config.GetParam(EParamID(id)).toInt(); }

    std::unique_ptr<TScreen> m_Screen;
    std::unique_ptr<TGPSOutput> m_Page;
};

TEST_F(TGPSOutputTest, TheBaudRateMustCarryTheSentencesWithinThePeriod)
{
    struct SCase
    {
        int baud;
        int period;
        bool passes;
    };
    // All six sentences: 721 characters a cycle.
    const SCase all[] = {
        {115200, 100, true}, {57600, 200, true},  {57600, 100, false}, {38400, 200, true}, {38400, 100, false},
        {19200, 1000, true}, {19200, 333, false}, {9600, 1000, true},  {9600, 333, false}, {4800, 1000, false},
    };
    Only({GGA, GSV, VTG, GSA, ZDA, RMC});
    for (const SCase &c : all)
        EXPECT_EQ(m_Page->IsBaudRateSufficient(c.baud, c.period), c.passes) << c.baud << " baud, " << c.period << " ms";

    // GGA and VTG take 279.2 ms at 4800 baud.
    Only({GGA, VTG});
    EXPECT_TRUE(m_Page->IsBaudRateSufficient(4800, 333));
    EXPECT_FALSE(m_Page->IsBaudRateSufficient(4800, 200));

    Only({});
    for (int baud : {4800, 115200})
        for (int period : {1000, 100})
            EXPECT_TRUE(m_Page->IsBaudRateSufficient(baud, period)) << baud << " " << period;
}

TEST_F(TGPSOutputTest, TheRowsAndCellsShowWhatIsStored)
{
    EXPECT_EQ(m_Page->Row(TGPSOutput::BaudRow).Value, 1.0);
    EXPECT_EQ(m_Page->Row(TGPSOutput::RateRow).Options.value(3), QStringLiteral("10 Hz"));
    EXPECT_EQ(m_Page->GetRowTitles(), QStringList({"GGA", "GSV", "VTG", "GSA", "ZDA", "RMC"}));
    EXPECT_EQ(m_Page->GetTableStringValue(GGA, 0), QStringLiteral("Enabled"));
    EXPECT_EQ(m_Page->GetTableStringValue(GSV, 0), QStringLiteral("Disabled"));

    // A period the console once stored for 7 Hz is offered as 10 Hz and stored so.
    m_Config.SetParam(EParamID(12610), 143, false);
    m_Config.SetParam(EParamID(12609), 115200, false);
    m_Page->hide();
    m_Page->show();
    EXPECT_EQ(m_Page->Row(TGPSOutput::RateRow).Value, 3.0);
    ASSERT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Int(12610), 100);

    // Values the lists do not hold show as their first entry.
    m_Config.SetParam(EParamID(12609), 1234, false);
    m_Config.SetParam(EParamID(12610), 50, false);
    m_Page->hide();
    m_Page->show();
    EXPECT_EQ(m_Page->Row(TGPSOutput::BaudRow).Value, 0.0);
    EXPECT_EQ(m_Page->Row(TGPSOutput::RateRow).Value, 0.0);
}

TEST_F(TGPSOutputTest, AClickTogglesASentenceAndNothingIsStoredBeforeLeaving)
{
    emit m_Page->GetTable()->cellClicked(RMC, 0);
    EXPECT_TRUE(m_Page->IsSentenceEnabled(RMC));
    EXPECT_EQ(m_Page->GetTableStringValue(RMC, 0), QStringLiteral("Enabled"));
    EXPECT_FALSE(m_Config.GetParam(EParamID(12616)).toBool());
    emit m_Page->GetTable()->cellClicked(RMC, 0);
    EXPECT_FALSE(m_Page->IsSentenceEnabled(RMC));
    EXPECT_FALSE(m_Page->IsEditing());
    EXPECT_FALSE(m_Page->IsTableEditing()) << "a click toggles, it opens no editor";
}

TEST_F(TGPSOutputTest, LeavingStoresEverythingInOrderOrRefusesATooSlowBaudRate)
{
    Only({GGA, GSV, VTG, GSA, ZDA, RMC});
    m_Page->Row(TGPSOutput::RateRow).Value = 3; // 10 Hz at 9600 baud
    EXPECT_FALSE(m_Page->SafeToCloseWindow());
    EXPECT_TRUE(m_Page->GetBaudRateWarning()->isVisibleTo(MainScreen));
    EXPECT_FALSE(m_Config.GetParam(EParamID(12612)).toBool()) << "nothing stored";

    TParamWriteRecorder writes;
    for (int id = 12609; id <= 12621; ++id)
        writes.Listen(m_Config, EParamID(id));
    m_Page->Row(TGPSOutput::BaudRow).Value = 5;
    m_Page->Row(TGPSOutput::OutputRow).Value = 1;
    struct SPrecision
    {
        int row;
        int altitude, time, minutes;
    };
    for (const SPrecision &p : {SPrecision{1, 4, 2, 7}, SPrecision{0, 1, 1, 4}}) {
        writes.writes.clear();
        m_Page->Row(TGPSOutput::PrecisionRow).Value = p.row;
        ASSERT_TRUE(m_Page->SafeToCloseWindow());
        EXPECT_EQ(Int(12619), p.altitude);
        EXPECT_EQ(Int(12620), p.time);
        EXPECT_EQ(Int(12621), p.minutes);
        // Only changed values are announced; those that are come in the stored order.
        const QList<int> stored = {12609, 12610, 12618, 12619, 12620, 12621, 12617,
                                   12611, 12612, 12613, 12614, 12615, 12616};
        int last = -1;
        for (const auto &write : writes.writes) {
            const int position = stored.indexOf(int(write.first));
            EXPECT_GT(position, last) << write.first;
            last = position;
        }
        EXPECT_GE(writes.writes.size(), 4);
    }
    EXPECT_EQ(Int(12609), 115200);
    EXPECT_TRUE(IsFeatureEnabled(EFeature(19)));
    EXPECT_TRUE(m_Config.GetParam(EParamID(12616)).toBool());
}

} // namespace
