#include "SteeringScreenConsole.h"

#include "TGPSInfoProxy.h"
#include "TStevraHPInitSeeding.h"

#include <QPushButton>

namespace {

// The seeding prompt beside a central controller whose receiver interface is the
// steering link to the controller with its receiver built in, configured for OmniSTAR.
class TStevraHPInitSeedingLinkTest : public SteeringScreenConsole
{
protected:
    void SetUp() override
    {
        SteeringScreenConsole::SetUp();
        m_Config.SetParam(EParamID(12571), 8, false);
        TGPSInfoProxy().Reset();
        m_Controller->m_gpsAPI = m_Link.get();
    }

    void TearDown() override
    {
        m_Prompt.reset();
        if (m_Controller)
            m_Controller->m_gpsAPI = nullptr;
        TGPSInfoProxy().Reset();
        SteeringScreenConsole::TearDown();
    }

    void Tick() { m_Prompt->OnStatusTimeout(); }

    std::unique_ptr<TStevraHPInitSeeding> m_Prompt;
};

} // namespace

TEST_F(TStevraHPInitSeedingLinkTest, TheReceiverInTheControllerIsSeededThroughTheLink)
{
    m_Prompt = std::make_unique<TStevraHPInitSeeding>(&m_Background);
    m_Prompt->PrepareSeedingPrompt();
    m_Prompt->ShowWindow(false);
    m_Prompt->GetButton(0)->click();

    // Not ready yet: nothing is started.
    Tick();
    EXPECT_FALSE(m_Prompt->IsStarted());
    EXPECT_EQ(m_Fake->calls.count(QStringLiteral("StartSeeding()")), 0);
    m_Fake->answers[QStringLiteral("IsReadyForSeeding")] = true;
    Tick();
    EXPECT_TRUE(m_Prompt->IsStarted());
    EXPECT_EQ(m_Fake->calls.count(QStringLiteral("StartSeeding()")), 1);

    // Running, then done once the fix is the high-precision one.
    m_Fake->answers[QStringLiteral("SeedingStatus")] = QByteArray();
    Tick();
    EXPECT_EQ(m_Prompt->GetMessage(), QStringLiteral("Please wait while the OmniSTAR position is seeded"));
    m_Fake->answers[QStringLiteral("SeedingStatus")] = QByteArray("succeed");
    TGPSDataEx record;
    record.FixQuality = 5;
    TGPSInfoProxy().SetGPSDataEx(record, true);
    Tick();
    EXPECT_EQ(m_Prompt->GetMessage(), QStringLiteral("OmniSTAR Seeding completed successfully"));
    EXPECT_EQ(m_Fake->calls.count(QStringLiteral("StartSeeding()")), 1);
}
