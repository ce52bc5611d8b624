#include "ControllerConsole.h"

#include "TGPSAPI.h"
#include "RecordingSteering.h"

#include <map>

namespace {

// A receiver that answers its capability queries as the test sets them and keeps the
// correction settings it is handed.
class TRecordingReceiver : public QObject, public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &settings) override
    {
        m_settings = settings;
        ++m_handedOver;
    }
    bool GetSettingFlagA() override { return m_flagA; }
    bool IsGlonassEnabled() override { return m_glonass; }
    bool GetSettingFlagB() override { return m_flagB; }
    // Remembers which source was asked about, so a test can see that the configured one was
    // passed; -1 means no question yet.
    bool GetSourceSettingFlag(int source) override
    {
        m_askedSource = source;
        return true;
    }

    TCorrectionSettings m_settings;
    // Counts the calls, because unchanged settings alone could not tell a missing call from a
    // repeated one.
    int m_handedOver = 0;
    int m_askedSource = -1;
    bool m_flagA = true;
    bool m_glonass = false;
    bool m_flagB = false;
};

} // namespace

class TVerdaControllerDeviceSettings : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        TVerdaController &controller = Build({0});
        // The original pointers are kept for TearDown. The swap has to follow Build, which creates
        // the devices being replaced.
        m_OwnReceiver = controller.m_gpsAPI;
        m_OwnSteering = controller.m_steeringAPI;
        controller.m_gpsAPI = &m_Receiver;
        controller.m_steeringAPI = &m_Steering;
    }

    void TearDown() override
    {
        m_Controller->m_gpsAPI = m_OwnReceiver;
        m_Controller->m_steeringAPI = m_OwnSteering;
        ControllerConsole::TearDown();
    }

    void Set(const std::map<int, QVariant> &params)
    {
        for (const auto &param : params)
            m_Config.SetParam(EParamID(param.first), param.second, false);
    }

    TRecordingReceiver m_Receiver;
    TRecordingSteering m_Steering;
    TGPSAPI *m_OwnReceiver = nullptr;
    TSteeringAPI *m_OwnSteering = nullptr;
};

TEST_F(TVerdaControllerDeviceSettings, TheCorrectionRecordIsFilledBySource)
{
    // Every value the record can take from the configuration, distinct from each other.
    Set({{12572, 3},
         {12573, 5},
         {12574, 2},
         {12575, 19200},
         {12597, 1545000},
         {12598, 1200},
         {12599, QStringLiteral("svc")},
         {12600, QStringLiteral("scr")},
         {12601, 1557000}});
    struct SCase
    {
        int source;
        int frequency;
        int baudRate;
        int region;
        QByteArray serviceId;
        QByteArray scrambler;
    };
    // Sources 8 and 22 take frequency, baud rate, region and both texts from 12597, 12598, 12572,
    // 12599 and 12600. Sources 4 and 20 take just the baud rate from 12575. Source 10 takes its
    // frequency from 12601 and its region from 12573. A field that does not apply must be 0 or
    // empty, also right after a source that filled it.
    const SCase cases[] = {
        {8, 1545000, 1200, 3, "svc", "scr"}, // an L-band source
        {22, 1545000, 1200, 3, "svc", "scr"},
        {4, 0, 19200, 0, "", ""},
        {20, 0, 19200, 0, "", ""},
        {10, 1557000, 4800, 5, "", ""}, // CDGPS: 4800 whatever 12575 holds
        {23, 0, 0, 0, "", ""},          // beyond the sources: the source alone
    };
    for (const SCase &test : cases) {
        SCOPED_TRACE(test.source);
        Set({{12571, test.source}});
        m_Controller->ApplyCorrectionSettings();
        const TCorrectionSettings &settings = m_Receiver.m_settings;
        EXPECT_EQ(settings.source, test.source);
        EXPECT_EQ(settings.frequency, test.frequency);
        EXPECT_EQ(settings.baudRate, test.baudRate);
        EXPECT_EQ(settings.region, test.region);
        EXPECT_EQ(settings.serviceId, test.serviceId);
        EXPECT_EQ(settings.scramblerVector, test.scrambler);
        EXPECT_EQ(settings.option, 2) << "the RTK protocol comes with every receiver";
        EXPECT_EQ(m_Receiver.m_askedSource, test.source);
    }
    // The three capability answers land in their own fields.
    EXPECT_FALSE(m_Receiver.m_settings.glonassEnabled);
    // Flag A is the one the receiver answers with true by default while GLONASS and B are false,
    // so swapping A with either of them fails.
    EXPECT_TRUE(m_Receiver.m_settings.settingFlagA);
    EXPECT_FALSE(m_Receiver.m_settings.settingFlagB);
    EXPECT_TRUE(m_Receiver.m_settings.sourceSettingFlag);
}

TEST_F(TVerdaControllerDeviceSettings, AnLBandSourceWithoutServiceIdGivesEmptyBytesAndNoReceiverGetsNothing)
{
    // The character is U+00E9: a single byte E9 in Latin-1, but two bytes, C3 A9, in UTF-8. The
    // check on the scrambler therefore tells the two encodings apart.
    Set({{12571, 7}, {12599, QString()}, {12600, QStringLiteral("\u00e9")}});
    m_Controller->ApplyCorrectionSettings();
    EXPECT_TRUE(m_Receiver.m_settings.serviceId.isEmpty());
    EXPECT_EQ(m_Receiver.m_settings.scramblerVector, QByteArray("\xe9")) << "8-bit, one byte per character";

    // Without a receiver the call must return without using the pointer; the count stays at the 1
    // from the call above.
    m_Controller->m_gpsAPI = nullptr;
    m_Controller->ApplyCorrectionSettings();
    EXPECT_EQ(m_Receiver.m_handedOver, 1);
}

TEST_F(TVerdaControllerDeviceSettings, TheCurveRecordingFlagPassesOnlyWhileAnAdaptiveCurveIsRecordedByGPS)
{
    // Both parameters already have the values that let the flag through, so the missing recording
    // is the one thing holding it back.
    Set({{12730, 1}, {12728, 2}});
    m_Controller->SetAdaptiveCurveRecordingFlag(true);
    EXPECT_TRUE(m_Steering.m_flags.isEmpty()) << "nothing is being recorded";
    m_Steering.m_recording = true;
    m_Controller->SetAdaptiveCurveRecordingFlag(true);
    m_Controller->SetAdaptiveCurveRecordingFlag(false);
    EXPECT_EQ(m_Steering.m_flags, (QList<bool> {true, false}));

    // Recording is still on, and now each parameter is wrong in turn: first 12728 is 1, then 12728
    // is back at 2 while 12730 is 2. Neither call may add to the two flags already recorded.
    Set({{12728, 1}});
    m_Controller->SetAdaptiveCurveRecordingFlag(true);
    Set({{12728, 2}, {12730, 2}});
    m_Controller->SetAdaptiveCurveRecordingFlag(true);
    EXPECT_EQ(m_Steering.m_flags.size(), 2);
}
