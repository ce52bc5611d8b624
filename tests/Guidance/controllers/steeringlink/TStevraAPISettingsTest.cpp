/*
 * Checks the two binary blocks the controller receives, an 88-byte vehicle profile and a 360-byte
 * geometry, and the work done on each timer tick. SetVehicleGeometry builds the profile and
 * LoadControllerSettings reads the geometry from the configuration. Both keep a copy in the link,
 * and handing them over can move the link state, which decides between sending, verifying and
 * waiting. The tick later fetches calibration results, repeats correction settings and follows the
 * swath number. Active vehicle, drive variable and guidance data live outside the fixture, so
 * tests that change the first two put them back.
 */
#include "SVehicleGeometry.h"
#include "SteeringLinkFixture.h"
#include "TGuidanceInfoProxy.h"
#include "TStevraAPITestAccess.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <string>

#include "TestSupport.h"

// The vehicle profile and geometry blocks the controller is given, and what the tick
// does besides following the link state.
namespace {

using Access = TStevraAPITestAccess;

class TStevraAPISettingsTest : public LinkedSteeringLinkFixture
{
protected:
    void SetUp() override
    {
        LinkedSteeringLinkFixture::SetUp();
        // With steering off, SetVehicleGeometry makes no call to the link, so there would be no
        // block to look at.
        m_Link->SetSteeringEnabled(true);
    }

    // Calls the timer handler directly, so a test decides when a tick happens. The handler gets a
    // null event and must not read it.
    void Tick() { m_Link->timerEvent(nullptr); }

    // The fixed measures all differ, so a field that ends up at the wrong place in the block shows
    // as a wrong number.
    static SVehicleGeometry Vehicle(int kind, double wheelbase)
    {
        SVehicleGeometry vehicle;
        vehicle.VehicleType = kind;
        vehicle.Wheelbase = wheelbase;
        vehicle.ArticulationPoint = 2.0;
        vehicle.AxleHeight = 3.0;
        vehicle.TrackSpacing = 4.0;
        vehicle.FrontHitch = 5.0;
        vehicle.HitchPoint = 6.0;
        vehicle.MaximumTurningAngle = 35.0;
        vehicle.GPSAntennaLocation = 8.0;
        vehicle.GPSSteeringLocation = 9.0;
        vehicle.GPSHeight = 10.0;
        return vehicle;
    }
};

TEST_F(TStevraAPISettingsTest, TheProfileBlockMapsTheKindAndShiftsThePositions)
{
    const struct
    {
        int kind;
        int controllerKind;
        // The shift follows the wheelbase of 3.0: half of it for kinds 0 and 6, all of it for 1, 3
        // and 5, and nothing for the others. Kinds 7 and 12 give controller kind 1, as kind 2
        // does.
        double shift;
    } cases[] = {{0, 3, 1.5}, {1, 4, 3.0}, {2, 1, 0.0}, {3, 2, 3.0}, {4, 7, 0.0},
                 {5, 6, 3.0}, {6, 3, 1.5}, {7, 1, 0.0}, {12, 1, 0.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        m_Link->SetVehicleGeometry(Vehicle(c.kind, 3.0));
        const QByteArray block = m_Fake->sentProfile;
        ASSERT_EQ(block.size(), 88);
        EXPECT_EQ(block, Access::Profile(*m_Link));
        EXPECT_EQ(BlockValue<qint32>(block, 0), c.controllerKind);
        EXPECT_EQ(BlockValue<qint32>(block, 4), 0);
        EXPECT_EQ(BlockValue<double>(block, 8), 3.0);
        EXPECT_EQ(BlockValue<double>(block, 16), 2.0);
        EXPECT_EQ(BlockValue<double>(block, 32), 4.0);
        // The shift moves the reference point along the vehicle, so it is subtracted at 40 and 64
        // and added at 48. For kind 0 the values are 5 + 3 - 1.5 = 6.5, 6 + 1.5 = 7.5 and 8 - 1.5
        // = 6.5.
        EXPECT_EQ(BlockValue<double>(block, 40), 5.0 + 3.0 - c.shift);
        EXPECT_EQ(BlockValue<double>(block, 48), 6.0 + c.shift);
        EXPECT_EQ(BlockValue<double>(block, 56), 35.0);
        EXPECT_EQ(BlockValue<double>(block, 64), 8.0 - c.shift);
        EXPECT_EQ(BlockValue<double>(block, 80), 10.0);
    }
    // The same call also feeds the recording, with the wheelbase as spacing and the maximum
    // turning angle as angle, both kept as float.
    EXPECT_EQ(Access::RecordingSpacing(*m_Link), 3.0f);
    EXPECT_EQ(Access::RecordingAngle(*m_Link), 35.0f);
}

TEST_F(TStevraAPISettingsTest, ANewProfileIsVerifiedOnceTheLinkHasCheckedAndElseSent)
{
    const struct
    {
        // From state 1 the block is sent and a check asked for (2). From 3 and 6 a block that
        // verifies leads to waiting for the verdict (5) without sending. From 4 a failed
        // verification falls back to 2, also without sending.
        int state;
        bool verifies;
        int newState;
        bool sent;
    } cases[] = {{1, false, 2, true}, {3, true, 5, false}, {6, true, 5, false}, {4, false, 2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        m_Fake->calls.clear();
        m_Fake->profileVerifies = c.verifies;
        Access::State(*m_Link) = c.state;
        m_Link->SetVehicleGeometry(Vehicle(0, 3.0));
        EXPECT_EQ(Access::State(*m_Link), c.newState);
        EXPECT_EQ(m_Fake->calls.contains("SendVehicleProfile"), c.sent);
        // The controller is told that a profile is in use before anything is sent or verified.
        EXPECT_EQ(m_Fake->calls.first(), "SetProfileInUse(1)");
    }

    // Before the connection settles, a profile sent to a connected controller waits.
    Access::State(*m_Link) = 0;
    m_Fake->connected = true;
    m_Link->SetVehicleGeometry(Vehicle(0, 3.0));
    EXPECT_EQ(Access::State(*m_Link), 0);

    // With steering off only the planner's recording takes the vehicle.
    m_Link->SetSteeringEnabled(false);
    m_Fake->calls.clear();
    m_Link->SetVehicleGeometry(Vehicle(1, 4.5));
    EXPECT_TRUE(m_Fake->calls.isEmpty());
    EXPECT_EQ(Access::RecordingSpacing(*m_Link), 4.5f);
}

TEST_F(TStevraAPISettingsTest, TheDefaultVehicleTakesNeitherBlockAndAsksForACheck)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    // The folder checks below work on this directory, so the variable must point at it before any
    // settings are loaded.
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    TSystemSettingsProxy().SetActiveVehicle(TSystemSettings::DefaultVehicleProfile);
    // Starts from ready, so that the fall to 2 is seen to come from this call.
    Access::State(*m_Link) = 6;
    m_Link->SetVehicleGeometry(Vehicle(0, 3.0));
    EXPECT_EQ(m_Fake->calls, QStringList({"SetProfileInUse(0)", "ClearVehicleProfile"}));
    EXPECT_EQ(Access::State(*m_Link), 2);
    EXPECT_FALSE(Access::ProfileMatches(*m_Link));

    Access::State(*m_Link) = 6;
    m_Fake->calls.clear();
    m_Link->LoadControllerSettings(nullptr, 1);
    // Loading makes other calls too. The filter keeps those that name the geometry, and a geometry
    // that was sent would show up here.
    EXPECT_EQ(m_Fake->calls.filter("Geometry"), QStringList({"SetGeometryInUse(0)"}));
    EXPECT_EQ(Access::State(*m_Link), 2);
    EXPECT_FALSE(Access::GeometryMatches(*m_Link));

    // Its steering profile folder goes once it is empty, and only then.
    const QString folder = drive.path() + "/Steering/Default";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile kept(folder + "/profile.ini");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    m_Link->LoadControllerSettings(nullptr, 1);
    EXPECT_TRUE(QFileInfo::exists(folder));
    ASSERT_TRUE(kept.remove());
    m_Link->LoadControllerSettings(nullptr, 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Just the vehicle's own folder is removed, not the one above it.
    EXPECT_TRUE(QFileInfo::exists(drive.path() + "/Steering"));

    TSystemSettingsProxy().SetActiveVehicle(QString());
    qunsetenv("AGTERM_INTERNAL_DRIVE");
}

// Settings loaded before the link is up (a vehicle changed while no controller answers,
// the console starting) wait for its coming up: the link stays down and no loss of the
// receiver is reported, whichever vehicle is active.
TEST_F(TStevraAPISettingsTest, SettingsLoadedBeforeTheLinkIsUpReportNoLostLink)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    const struct
    {
        const char *operation;
        const char *vehicle;
        bool connected;
    } cases[] = {
        {"profile", "Tractor", false}, {"profile", "Tractor", true}, {"profile", "Default", false},
        {"geometry", "Tractor", false}, {"geometry", "Default", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.vehicle + (c.connected ? " connected" : ""));
        TSystemSettingsProxy().SetActiveVehicle(QString::fromLatin1(c.vehicle) == QLatin1String("Default")
                                                    ? TSystemSettings::DefaultVehicleProfile
                                                    : QString::fromLatin1(c.vehicle));
        // In the one connected case the update merely counts down one step, so it reports nothing
        // either.
        m_Fake->connected = c.connected;
        Access::State(*m_Link) = 0;
        const QString operation = QString::fromLatin1(c.operation);
        if (operation == QLatin1String("profile"))
            m_Link->SetVehicleProfile(QString(), false);
        else
            m_Link->SetVehicleGeometry(Vehicle(0, 3.0));
        // The state must stay 0. Had loading moved it to 2 without a connection, the next update
        // would take that for a loss and report event 1.
        EXPECT_EQ(Access::State(*m_Link), 0);
        EXPECT_EQ(Access::UpdateLinkState(*m_Link), 0);
    }
    TSystemSettingsProxy().SetActiveVehicle(QString());
    qunsetenv("AGTERM_INTERNAL_DRIVE");
}

TEST_F(TStevraAPISettingsTest, TheGeometryBlockIsReadFromTheConfiguration)
{
    // Each value can be found again in the block by its number: 11, 12 and 13 stand at offsets 4,
    // 32 and 48. Parameters 12945 and 12946 change their order, with 46.0 at 128 and 45.0 at 136.
    const struct
    {
        int parameter;
        QVariant value;
    } settings[] = {{12927, 11}, {12937, 12}, {12914, 13}, {13752, true}, {12956, 1.25}, {12957, 2.5f},
                    {12945, 45.0}, {12946, 46.0}, {12958, true}, {12962, true}, {12981, 81}, {12979, 79.5},
                    {12987, 0.5}, {12988, 0.75}, {12985, 1.5}, {12986, 2.0}, {13777, true}, {13778, 1.0},
                    {13779, 2.0}, {13780, 3.0}};
    for (const auto &s : settings)
        m_Config.SetParam(EParamID(s.parameter), s.value, false);
    m_Fake->calls.clear();
    const struct
    {
        int model;
        // Model 3 is stored as it is, while model 5 is stored as 0.
        int stored;
    } models[] = {{3, 3}, {5, 0}};
    for (const auto &m : models) {
        SCOPED_TRACE(m.model);
        m_Config.SetParam(EParamID(12913), m.model, false);
        m_Link->LoadControllerSettings(nullptr, 1);
        const QByteArray block = m_Fake->sentGeometry;
        ASSERT_EQ(block.size(), 360);
        EXPECT_EQ(block, Access::Geometry(*m_Link));
        EXPECT_EQ(block[0], 1);
        // Bytes between the fields must be zero, because blocks are compared byte by byte and
        // leftover memory would make equal settings look different.
        for (int padding : {1, 2, 3, 57, 63, 76, 79, 209, 215, 231})
            EXPECT_EQ(block[padding], 0) << padding;
        EXPECT_EQ(BlockValue<qint32>(block, 4), 11);
        EXPECT_EQ(BlockValue<qint32>(block, 32), 12);
        EXPECT_EQ(BlockValue<qint32>(block, 48), 13);
        EXPECT_EQ(BlockValue<qint32>(block, 52), m.stored);
        EXPECT_EQ(block[56], 1);
        EXPECT_EQ(BlockValue<double>(block, 64), 1.25);
        EXPECT_EQ(BlockValue<float>(block, 72), 2.5f);
        EXPECT_EQ(BlockValue<double>(block, 128), 46.0);
        EXPECT_EQ(BlockValue<double>(block, 136), 45.0);
        // Parameter 12949 is not set yet, and -1 stands for that. Once it holds 4.5, the load
        // further down puts 4.5 at the same place.
        EXPECT_EQ(BlockValue<double>(block, 160), -1.0);
        // Without feature 71 the setting at 208 does not count.
        EXPECT_EQ(block[208], 0);
        EXPECT_EQ(block[230], 1);
        EXPECT_EQ(BlockValue<double>(block, 344), 79.5);
        EXPECT_EQ(BlockValue<qint32>(block, 356), 81);
    }
    m_Config.SetParam(EParamID(12949), 4.5, false);
    m_Link->LoadControllerSettings(nullptr, 0);
    EXPECT_EQ(BlockValue<double>(m_Fake->sentGeometry, 160), 4.5);

    // The single parameters and the antenna go out first, then the geometry is declared in use,
    // then the block is sent. The number in SendVehicleGeometry is the second argument of
    // LoadControllerSettings.
    EXPECT_EQ(m_Fake->calls.mid(0, 7),
              QStringList({"SetParameter(1000,0.5,0)", "SetParameter(1001,0.75,0)", "SetAntennaSettings(1,1,2,3)",
                           "SetParameter(1005,1.5,1)", "SetParameter(1006,2,1)", "SetGeometryInUse(1)",
                           "SendVehicleGeometry(1)"}));
    // Every hand-over after the first since the connection came up tells the controller
    // that the geometry changed.
    EXPECT_EQ(m_Fake->calls.filter("SetGeometryChanged").size(), 2);
    EXPECT_EQ(m_Fake->calls.mid(m_Fake->calls.size() - 2),
              QStringList({"SendVehicleGeometry(0)", "SetGeometryChanged(1)"}));
}

TEST_F(TStevraAPISettingsTest, CalibrationResultsAreFetchedOnceTheControllersSettingsAreReady)
{
    // The results share the layout of the geometry block. Each integer is 100 plus its offset, so
    // 124 can only have come from offset 24.
    QByteArray results(360, '\0');
    const auto put = [&results](int offset, auto value) { std::memcpy(results.data() + offset, &value, sizeof value); };
    put(4, qint32(104));
    put(8, qint32(108));
    put(24, qint32(124));
    put(28, qint32(128));
    put(32, qint32(132));
    put(64, 6.4);
    m_Fake->calibration = results;

    const struct
    {
        const char *model;
        // Tells whether the integer results are taken over as well. The value at offset 64 is
        // taken for both models.
        bool hydraulic;
    } models[] = {{"HMV-7", true}, {"HMV-5", false}};
    for (const auto &m : models) {
        SCOPED_TRACE(m.model);
        // Cleared to invalid, so that a valid parameter afterwards proves that this round wrote
        // it.
        for (int parameter : {12927, 12928, 12932, 12936, 12937, 12956})
            m_Config.SetParam(EParamID(parameter), QVariant(), false);
        m_Fake->controllerModel = QString::fromLatin1(m.model);
        Access::HydraulicCalibrationPending(*m_Link) = true;
        Access::CalibrationResultsPending(*m_Link) = true;
        // Until the controller's settings are ready, a tick must leave both requests pending and
        // store nothing, or the results would be lost.
        m_Fake->settingsReady = false;
        Tick();
        EXPECT_TRUE(Access::HydraulicCalibrationPending(*m_Link));
        EXPECT_TRUE(Access::CalibrationResultsPending(*m_Link));
        EXPECT_FALSE(m_Config.GetParam(EParamID(12956)).isValid());

        m_Fake->settingsReady = true;
        Tick();
        // Both requests are finished, also for the model that takes no integers, so later ticks do
        // not fetch again.
        EXPECT_FALSE(Access::HydraulicCalibrationPending(*m_Link));
        EXPECT_FALSE(Access::CalibrationResultsPending(*m_Link));
        EXPECT_EQ(m_Config.GetParam(EParamID(12956)), QVariant(6.4));
        // The results must reach the block held by the link as well as the configuration, or the
        // two would disagree.
        const QByteArray geometry = Access::Geometry(*m_Link);
        EXPECT_EQ(BlockValue<double>(geometry, 64), 6.4);
        for (const auto &field : {std::make_pair(4, 12927), std::make_pair(8, 12928), std::make_pair(24, 12932),
                                  std::make_pair(28, 12936), std::make_pair(32, 12937)}) {
            const QVariant stored = m_Config.GetParam(EParamID(field.second));
            EXPECT_EQ(stored.isValid(), m.hydraulic) << field.second;
            if (m.hydraulic) {
                EXPECT_EQ(stored, QVariant(BlockValue<qint32>(results, field.first))) << field.second;
                EXPECT_EQ(BlockValue<qint32>(geometry, field.first), BlockValue<qint32>(results, field.first));
            }
        }
    }
}

TEST_F(TStevraAPISettingsTest, InGuideLockModeTheTickSendsTheNegatedSwathOnlyWhenItChanges)
{
    // Mode 6 is guide-lock. The number 999 stands for no swath, as shifts beyond 998 are not
    // passed on, and the first tick runs with it before the calls are cleared.
    m_Config.SetParam(EParamID(12730), 6, false);
    TGuidanceInfoProxy guidance;
    guidance.SetSwathNumber(999);
    Tick();
    m_Fake->calls.clear();
    guidance.SetSwathNumber(3);
    Tick();
    Tick();
    guidance.SetSwathNumber(999);
    Tick();
    // Swath 3 is sent as -3 on the first tick that sees it. The second tick finds no change, and
    // the return to 999 sends nothing.
    EXPECT_EQ(m_Fake->calls.filter("SetSwathShift"), QStringList({"SetSwathShift(-3)"}));
    EXPECT_EQ(m_Fake->calls.filter("SetTickFlag").size(), 3);
    // The tick count includes the tick before the clearing, so it is 4 where the flag was recorded
    // 3 times. It is exact because no event loop runs here to add ticks of the real timer.
    EXPECT_EQ(m_Fake->ticks, 4);
}

TEST_F(TStevraAPISettingsTest, PendingCorrectionSettingsAreRetriedFromTheConfiguration)
{
    TCorrectionSettings settings;
    settings.source = 15;
    m_Link->SetupSBAS(settings);
    // The receiver is not ready, so the request is kept and the tick applies nothing.
    EXPECT_TRUE(Access::CorrectionPending(*m_Link));
    Tick();
    EXPECT_TRUE(m_Fake->appliedCorrectionSources.isEmpty());

    // By now the source is in the configuration and the receiver is ready and has named itself.
    // The next tick applies source 15 and drops the request, so the tick after that does not apply
    // it again.
    m_Config.SetParam(EParamID(12571), 15, false);
    m_Fake->receiverReady = true;
    m_Fake->receiverIdentification = QStringLiteral("SABLE-5");
    Tick();
    EXPECT_EQ(m_Fake->appliedCorrectionSources, QVector<int>({15}));
    EXPECT_FALSE(Access::CorrectionPending(*m_Link));
    Tick();
    EXPECT_EQ(m_Fake->appliedCorrectionSources.size(), 1);
}

TEST_F(TStevraAPISettingsTest, TheTimerTicksTheLinkInItsOwnThread)
{
    QThread thread;
    thread.setObjectName(QStringLiteral("SteeringThread"));
    // Qt moves an object's running timers along with it, so from here the ticks come from the
    // event loop of the new thread.
    m_Link->moveToThread(&thread);
    thread.start();
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_Fake->ticks >= 3; }, 5000));
    // An object can be moved away only by the thread it lives in, so the link has to send itself
    // back. The blocking call needs the event loop still running and must therefore come before
    // quit.
    QMetaObject::invokeMethod(m_Link.get(), [this] { m_Link->moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    thread.quit();
    // The thread must have ended before its QThread object is destroyed at the end of the test.
    thread.wait();
}

} // namespace
