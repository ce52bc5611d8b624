/*
 * Checks what the receiver base class offers to its receivers: name tables, default answers, reply
 * texts, correction settings, firmware notification and the detection of reverse driving. Plain
 * calls need only a receiver object, while the reverse tests work through global state: the GPS
 * information, the controller and the user log. There a test first feeds two courses into the GPS
 * information and then asks the receiver, which compares them and may toggle the controller's
 * direction. The last test follows the same path from inside a GPS update. Because that state is
 * shared, the fixture resets it around each test.
 */
#include "GPSTestSupport.h"
#include "TGPSInfoProxy.h"
#include "TGPSOtherAPI.h"
#include "TGpsControllerServices.h"
#include "TQuillonAPI.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Pi/2 as a float. The limit itself must not toggle, so the table below also uses the next float
// above it, 1.5707965.
constexpr float QuarterTurn = 1.5707964f;

// The known codes are 0 to 9 and 1000 to 1003; -1, 10, 999 and 1004 lie just outside both ranges
// and must give "Unknown".
TEST(TGPSAPITest, FixTypeNames)
{
    const std::vector<std::pair<int, const char *>> cases = {
        {0, "No GPS"},      {1, "GPS"},           {2, "DGPS"},        {3, "PPS"},
        {4, "RTK"},         {5, "Float RTK"},     {6, "Estimated"},   {7, "Manual Input"},
        {8, "Simulation"},  {9, "SBAS"},          {1000, "OmniSTAR VBS"}, {1001, "OmniSTAR XP"},
        {1002, "OmniSTAR HP"}, {1003, "OmniSTAR G2"}, {10, "Unknown"}, {-1, "Unknown"},
        {999, "Unknown"},   {1004, "Unknown"},
    };
    TGPSOtherAPI receiver;
    for (const auto &[fixType, name] : cases)
        EXPECT_EQ(receiver.GetFixTypeName(fixType), QString::fromLatin1(name)) << fixType;
}

// The last named source is 22, so 23 and -1 test both ends of the table; an index outside it gives
// an empty text.
TEST(TGPSAPITest, CorrectionSourceNamesOutsideTheTableAreEmpty)
{
    EXPECT_EQ(TGPSAPI::GetCorrectionSourceName(0), QStringLiteral("NONE"));
    EXPECT_EQ(TGPSAPI::GetCorrectionSourceName(7), QStringLiteral("OmniSTAR VBS"));
    EXPECT_EQ(TGPSAPI::GetCorrectionSourceName(22), QStringLiteral("TerraSTAR D"));
    EXPECT_TRUE(TGPSAPI::GetCorrectionSourceName(23).isEmpty());
    EXPECT_TRUE(TGPSAPI::GetCorrectionSourceName(-1).isEmpty());
    EXPECT_TRUE(TGPSAPI::GetCorrectionSourceName(1000000).isEmpty());
}

TEST(TGPSAPITest, PlainReceiverKeepsTheDefaultAnswers)
{
    TGPSOtherAPI receiver;
    TGPSAPI &api = receiver;
    EXPECT_EQ(api.GetFirmwareVersionNumber(), QStringLiteral("0.00"));
    EXPECT_EQ(api.GetReceiverFirmwareVersionText(), QObject::tr("n/a"));
    EXPECT_EQ(api.GetReceiverIdText(), QObject::tr("n/a"));
    EXPECT_EQ(api.GetReceiverSerialNumberText(), QObject::tr("n/a"));
    EXPECT_FALSE(api.IsReady());
    EXPECT_FALSE(api.SupportsSatelliteData());
    EXPECT_TRUE(api.IsNotRespondingAlertEnabled());
    EXPECT_EQ(api.GetCorrectionStatus(), -2);
    EXPECT_EQ(api.GetModemState(), QStringLiteral("undet"));
    EXPECT_TRUE(api.IsCorrectionRepeatable(14));

    // The fields are filled beforehand to show which ones the default answer clears: the
    // subscription id and the flags go to zero, the service id stays, and the call returns false.
    TReceiverCorrectionInfo info;
    info.subscriptionId = 7;
    info.serviceId = QStringLiteral("kept");
    info.flags = 15;
    EXPECT_FALSE(api.GetCorrectionInfo(info));
    EXPECT_EQ(info.subscriptionId, 0);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.serviceId, QStringLiteral("kept"));

    // The default request returns 0 and leaves the caller's buffer as it was.
    QByteArray basePosition("base");
    EXPECT_EQ(api.RequestBasePosition(basePosition), 0);
    EXPECT_EQ(basePosition, QByteArray("base"));

    // The receiver interface is reached from the object's QObject side.
    QObject &object = receiver;
    // The lookup by interface name must give the address of the TGPSAPI part, which need not be
    // the address of the QObject part.
    EXPECT_EQ(object.qt_metacast("TGPSAPI"), static_cast<void *>(&api));
}

// The comparison ignores surrounding blanks but not case: " n/a " becomes the translated text,
// while "N/A" is shown as the receiver sent it.
TEST(TGPSAPITest, OnlyTheExactUnknownTextIsTranslated)
{
    ScopedConfigManager config;
    TQuillonAPI receiver;
    receiver.HandleReply("RE%1%N/A");
    EXPECT_EQ(receiver.GetReceiverFirmwareVersionText(), QStringLiteral("N/A"));
    receiver.HandleReply("RE%11% n/a ");
    EXPECT_EQ(receiver.GetReceiverIdText(), QObject::tr("n/a"));
}

TEST(TGPSAPITest, LoadCorrectionSettingsFillsTheConfiguredPartOnly)
{
    ScopedConfigManager config;
    ConfigManager->SetParam(EParamID(12571), 3, false);
    ConfigManager->SetParam(EParamID(12574), 2, false);
    ConfigManager->SetParam(EParamID(12575), "9600", false);
    ConfigManager->SetParam(EParamID(12553), true, false);

    TCorrectionSettings settings;
    // These three values don't come from the configuration. They are set beforehand so that a load
    // that cleared the whole structure would be noticed.
    settings.frequency = 1557845000;
    settings.region = 4;
    settings.serviceId = "sid";
    TQuillonAPI receiver;
    receiver.LoadCorrectionSettings(settings);

    EXPECT_EQ(settings.source, 3);
    EXPECT_EQ(settings.option, 2);
    // The baud rate is configured as the text "9600" and must arrive as a number.
    EXPECT_EQ(settings.baudRate, 9600);
    EXPECT_TRUE(settings.glonassEnabled);
    EXPECT_FALSE(settings.settingFlagA);
    EXPECT_FALSE(settings.settingFlagB);
    EXPECT_FALSE(settings.sourceSettingFlag);
    EXPECT_EQ(settings.frequency, 1557845000);
    EXPECT_EQ(settings.region, 4);
    EXPECT_EQ(settings.serviceId, QByteArray("sid"));
}

TEST(TGPSAPITest, FirmwareVersionReachesTheCentralControllerWhenThereIsOne)
{
    TGPSOtherAPI receiver;
    // No controller exists yet, so this call must simply do nothing; the controller is created
    // only after it.
    receiver.NotifyFirmwareVersion(QStringLiteral("3.7.2"));

    TVerdaController controller;
    QSignalSpy spy(&controller, &TVerdaController::GPSReceiverFirmwareVersionChanged);
    receiver.NotifyFirmwareVersion(QStringLiteral("3.7.2"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("3.7.2"));
}

// The reverse test on the global GPS information, with a controller whose direction it
// toggles and the user log it writes to.
class TCheckReverseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserLogAccessorPtr = &m_Log;
        Reset();
    }

    void TearDown() override
    {
        // The reset comes while the log is still attached. The global pointer is then cleared
        // because the log it points to ends with the fixture.
        Reset();
        UserLogAccessorPtr = nullptr;
    }

    // The proxy holds no data of its own: resetting through a temporary one clears the information
    // that all proxies share, including the headings left by an earlier case.
    static void Reset() { TGPSInfoProxy().Reset(); }

    // Two fixes with a fresh course each: the reverse-detection headings become
    // (previous, last).
    void Drive(float previous, float last, float speed)
    {
        TGPSDataEx record;
        record.FixQuality = 4;
        record.Speed = speed;
        record.Heading = previous;
        TGPSInfoProxy proxy;
        proxy.SetGPSDataEx(record, true);
        record.Heading = last;
        proxy.SetGPSDataEx(record, true);
    }

    QStringList LoggedMessages() const
    {
        QStringList messages;
        for (const SUserLogEntry &entry : m_Log.GetEntries())
            messages.append(entry.message);
        return messages;
    }

    // Members are built in this order and destroyed in reverse, so the configuration is there
    // before the controller and the receiver and outlives both.
    ScopedConfigManager m_Config;
    TUserLogAccessor m_Log;
    TVerdaController m_Controller;
    TGPSOtherAPI m_Receiver;
};

// The heading difference is taken the short way round: from 0.1 to 6.2 it is 2 pi - 6.1 = 0.18 rad
// and no toggle, from 6.0 to 4.0 it is 2.0 rad and a toggle.
TEST_F(TCheckReverseTest, ToggleOnlyOnAJumpAboveAQuarterTurnWhenAllowed)
{
    struct Case
    {
        float previous;
        float last;
        float speed; // m/s
        bool toggleAllowed;
        bool toggles;
    };
    const std::vector<Case> cases = {
        {0.1f, 6.2f, 5.0f, true, false},             // across north: about 10 degrees
        {0.0f, QuarterTurn, 5.0f, true, false},      // exactly a quarter turn
        {0.0f, 1.5707965f, 5.0f, true, true},        // the next float above
        {0.0f, 1.5707965f, 5.0f, false, false},      // not allowed
        {0.5f, 0.5f + 3.1f, 5.0f, true, true},       // a U-turn in one step
        {6.0f, 6.0f - 2.0f, 5.0f, true, true},       // the other way round
        {0.0f, 3.0f, 0.2f, true, false},             // too slow
    };
    for (const Case &c : cases) {
        Reset();
        Drive(c.previous, c.last, c.speed);
        // The controller keeps its direction from one case to the next, so a toggle shows only as
        // a change against the value before the call.
        const bool before = m_Controller.IsReverseDetected();
        const bool answer = m_Receiver.CheckReverse(c.toggleAllowed);
        EXPECT_EQ(m_Controller.IsReverseDetected() != before, c.toggles) << c.previous << " " << c.last;
        EXPECT_EQ(answer, m_Controller.IsReverseDetected()) << c.previous << " " << c.last;
    }
}

TEST_F(TCheckReverseTest, LogsTheHeadingDifferenceInDegreesOrThatTheSpeedIsTooLow)
{
    Drive(0.1f, 6.2f, 5.0f);
    m_Receiver.CheckReverse(true);
    Reset();
    Drive(0.0f, 3.0f, 0.2f);
    m_Receiver.CheckReverse(true);

    // Other code may write to the same log, so only the messages with this prefix are counted: one
    // for each call.
    const QStringList messages = LoggedMessages().filter(QStringLiteral("TGPSAPI::"));
    ASSERT_EQ(messages.size(), 2);
    const QString prefix = QStringLiteral("TGPSAPI::HeadingAbsDiff: ");
    ASSERT_TRUE(messages[0].startsWith(prefix)) << messages[0].toStdString();
    // 0.1 rad and 6.2 rad lie 0.1832 rad apart across north.
    EXPECT_NEAR(messages[0].mid(prefix.size()).toDouble(), 10.496, 0.01);
    EXPECT_EQ(messages[1], QStringLiteral("TGPSAPI::SpeedTooLow"));
    for (const SUserLogEntry &entry : m_Log.GetEntries()) {
        if (!entry.message.startsWith(QStringLiteral("TGPSAPI::")))
            continue;
        EXPECT_TRUE(entry.source.isEmpty());
        EXPECT_EQ(std::make_tuple(entry.category, entry.kind, entry.flag, entry.level),
                  std::make_tuple(255, 1, 0, 9));
    }
}

TEST_F(TCheckReverseTest, WithoutAControllerTheAnswerIsForward)
{
    TVerdaController *controller = VerdaControllerPtr;
    TGpsControllerServices *services = GpsControllerServicesPtr;
    // Both globals are cleared, since the controller can be reached through either. They are put
    // back before the fixture is torn down, so the check between must be an EXPECT: a failed
    // ASSERT would return before the restore.
    VerdaControllerPtr = nullptr;
    GpsControllerServicesPtr = nullptr;
    Drive(0.0f, 3.0f, 5.0f);
    EXPECT_FALSE(m_Receiver.CheckReverse(true));
    VerdaControllerPtr = controller;
    GpsControllerServicesPtr = services;
}

} // namespace

namespace {

TEST_F(TCheckReverseTest, AHeadingJumpInTheGPSUpdateMarksTheRecordReversing)
{
    // The receiver detects the direction. A course that jumps is first taken as
    // unstable; once the new course holds, the jump toggles the direction and the
    // heading is turned round. The coordinator carries the flag into the next record.
    ConfigManager->SetParam(EParamID(12664), true, false);
    // The GPS update reaches the receiver's reverse test through this pointer. It is cleared at
    // the end, while the receiver still exists.
    m_Controller.m_gpsAPI = &m_Receiver;
    TGPSDataEx record;
    record.FixQuality = 4;
    record.Speed = 5.0f;
    record.Heading = 0.2f;
    TGPSInfoProxy proxy;
    proxy.SetGPSDataEx(record, true);
    EXPECT_FALSE(proxy.GetGPSDataEx().Reversing);
    // A jump of 3.14 rad, well above a quarter turn. The first record with it leaves the flag off;
    // the second, with the same course, sets it.
    record.Heading = 0.2f + 3.14f;
    proxy.SetGPSDataEx(record, true);
    EXPECT_FALSE(proxy.GetGPSDataEx().Reversing);
    proxy.SetGPSDataEx(record, true);
    EXPECT_TRUE(proxy.GetGPSDataEx().Reversing);
    EXPECT_NEAR(proxy.GetHeading(), 0.2f + 3.14f - 3.1415927f, 1e-5);
    record.Reversing = proxy.GetGPSDataEx().Reversing;
    // No fresh course this time: the flag must stay set, and the heading must be turned round once
    // only, from 3.34 to about 0.198 rad.
    proxy.SetGPSDataEx(record, false);
    EXPECT_TRUE(proxy.GetGPSDataEx().Reversing);
    EXPECT_NEAR(proxy.GetHeading(), 0.2f + 3.14f - 3.1415927f, 1e-5);
    m_Controller.m_gpsAPI = nullptr;
}

} // namespace
