/*
 * Checks that the geometry setters write configuration parameters, log the change where they do so
 * and notify two coordinators, and that the stored values reach the steering in the right form.
 * The fixture opens the coordinators' queues itself, and Posted reads them empty, so each check
 * sees only what was sent since the one before. A recording steering link takes the calls of
 * UpdateVehicleImplementState. Objects local to a test are attached to the controller by pointer
 * and detached again before they go out of scope.
 */
#include "ControllerConsole.h"

#include "CoordinatorMessage.h"
#include "SVehicleGeometry.h"
#include "TBoundaryController.h"
#include "TFeatureManager.h"
#include "TGuidanceCoordinator.h"
#include "TIdleSteeringLink.h"
#include "TJobCoordinator.h"
#include "TPath.h"
#include "TQueue.h"

#include <QSignalSpy>

#include <functional>
#include <list>

namespace {

// A steering link that keeps what the controller hands it.
class TGeometrySteering : public TIdleSteeringLink
{
public:
    void SetVehicleGeometry(const SVehicleGeometry &geometry) override
    {
        vehicle = geometry;
        // The counters tell a call that did not come from one that brought the same values again.
        ++vehicleCalls;
    }
    void SetVehicleImplementGeometry(bool front, bool trailed, float tow, float inlineOffset, float swath,
                                     float overlap) override
    {
        // Keeps the arguments in their order as doubles. A widened float is not the double of the
        // same digits, so expected values such as 0.7 have to be written as double(0.7f).
        implement = {double(front), double(trailed), tow, inlineOffset, swath, overlap};
        ++implementCalls;
    }
    void SetVehicleProfile(const QString &path, bool isSwather) override
    {
        profile = path;
        swather = isSwather;
        ++profileCalls;
    }

    SVehicleGeometry vehicle;
    std::vector<double> implement;
    QString profile;
    bool swather = false;
    int vehicleCalls = 0;
    int implementCalls = 0;
    int profileCalls = 0;
};

} // namespace

// A controller without a built system, with the job and guidance coordinators' queues
// read by the test.
class TVerdaControllerGeometry : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The queues carry the coordinators' own names, so what the controller posts to them
        // arrives here. The job queue is made first, which fixes the order in Posted and Notified.
        for (const QString &name : {TJobCoordinator::QueueName, TGuidanceCoordinator::QueueName})
            m_Queues.emplace_back(CoordinatorMessage::HeaderSize + CoordinatorMessage::MaxPayload, 10, name);
    }

    // The (domain, type) pairs each queue received, job queue first.
    QStringList Posted()
    {
        // Reading removes the messages, so a second call returns only what came in between. The
        // tests rely on this to check one setter after another.
        QStringList posted;
        for (TQueue &queue : m_Queues) {
            char message[128];
            unsigned int status = 0;
            // Does not wait: a negative result means that the queue has nothing more to give.
            while (queue.ReceiveMsg(message, sizeof message, TQueue::NoWait, &status) >= 0) {
                const auto *words = reinterpret_cast<const quint16 *>(message);
                posted.append(QStringLiteral("%1 %2,%3")
                                  .arg(queue.GetQueueName())
                                  .arg(CoordinatorMessage::GetMessageDomain(words))
                                  .arg(CoordinatorMessage::GetMessageType(words)));
            }
        }
        return posted;
    }

    QStringList Notified() const
    {
        // What one notification looks like: the same domain 3 and type 1 once in each queue, in
        // the order Posted reads them.
        return {TJobCoordinator::QueueName + " 3,1", TGuidanceCoordinator::QueueName + " 3,1"};
    }

    // A list builds each queue in place and does not move it when another is added.
    std::list<TQueue> m_Queues;
    // Declared after the queues and therefore destroyed before them.
    TVerdaController m_Light;
};

TEST_F(TVerdaControllerGeometry, EachSetterWritesLogsAndNotifies)
{
    TVerdaController &c = m_Light;
    // Each row gives a setter, the parameter it must write with its value, and the log entry it
    // must leave. The value is stored unrounded while the message shows two decimals: 3.456 is
    // stored, "3.46" is logged. Whole numbers and booleans are logged as they are.
    const struct
    {
        const char *name;
        std::function<void()> set;
        // The indexed setters run against the parameter numbers: tow 0 is stored in 2 and tow 1 in
        // 1, their wheels in 16384 and 16383. SetImplementOffset without an index writes the same
        // parameter as tow 1.
        int param;
        QVariant stored;
        int kind, level;
        const char *source;
        const char *message;
    } cases[] = {
        {"wheelbase", [&] { c.SetWheelbase(3.456); }, 12918, 3.456, 2, 10, "Wheelbase changed", "3.46"},
        {"track", [&] { c.SetTrackSpacing(1.8); }, 12922, 1.8, 2, 9, "TrackSpacing changed", "1.80"},
        {"offset", [&] { c.SetImplementOffset(0.25f); }, 1, 0.25, 3, 5, "ImplementOffset changed", "0.25"},
        {"axle", [&] { c.SetAxleHeight(0.9); }, 12921, 0.9, 2, 7, "AxleHeight changed", "0.90"},
        {"hitch", [&] { c.SetHitchPoint(-1.2); }, 12923, -1.2, 2, 6, "HitchPoint changed", "-1.20"},
        {"steering", [&] { c.SetGPSSteeringLocation(0.1); }, 12916, 0.1, 2, 13, "GPSSteeringLocation changed", "0.10"},
        {"overlap", [&] { c.SetOverlap(2, 0.5f); }, 20, 0.5, 3, 7, "Overlap changed", "0.50"},
        {"type", [&] { c.SetVehicleType(3); }, 12917, 3, 2, 11, "VehicleType changed", "3"},
        {"front hitch", [&] { c.SetFrontHitch(2.0); }, 12920, 2.0, 2, 8, "FrontHitch changed", "2.00"},
        {"antenna", [&] { c.SetGPSAntennaLocation(1.25); }, 12924, 1.25, 2, 14, "GPSAntennaLocation changed", "1.25"},
        {"rigid", [&] { c.SetRigidConnection(false); }, 4, false, 3, 3, "RigidConnection changed", "false"},
        {"front", [&] { c.SetFrontImplement(true); }, 5, true, 3, 4, "FrontImplement changed", "true"},
        {"articulation", [&] { c.SetArticulationPoint(1.5); }, 12919, 1.5, 2, 12, "ArticulationPoint changed", "1.50"},
        {"height", [&] { c.SetGPSHeight(3.2); }, 12925, 3.2, 2, 15, "GPSHeight changed", "3.20"},
        {"tow 1", [&] { c.SetIndexedImplementOffset(1, 0.5f); }, 1, 0.5, 3, 5, "ImplementOffset 1 changed", "0.50"},
        {"tow 0", [&] { c.SetIndexedImplementOffset(0, 0.75f); }, 2, 0.75, 3, 5, "ImplementOffset 0 changed", "0.75"},
        {"wheels 0", [&] { c.SetIndexedImplementWheelsOffset(0, 1.5f); }, 16384, 1.5, 3, 6,
         "ImplementWheelsOffset 0 changed", "1.50"},
        {"wheels 1", [&] { c.SetIndexedImplementWheelsOffset(1, 2.5f); }, 16383, 2.5, 3, 6,
         "ImplementWheelsOffset 1 changed", "2.50"},
        {"tows", [&] { c.SetNumberOfTows(2); }, 3, 2, 3, 2, "NumberOfTows changed", "2"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Entries pile up over the rows, so the count is taken just before the setter to prove
        // that it adds exactly one.
        const int before = m_Log.GetEntries().size();
        row.set();
        // The rows for float setters use values such as 0.25 and 0.75, which a float holds
        // exactly, so they equal the doubles in the table.
        EXPECT_EQ(m_Config.GetParam(EParamID(row.param)), row.stored);
        const QVector<SUserLogEntry> entries = m_Log.GetEntries();
        ASSERT_EQ(entries.size(), before + 1);
        const SUserLogEntry &entry = entries.last();
        EXPECT_EQ(entry.source, QLatin1String(row.source));
        EXPECT_EQ(entry.message, QLatin1String(row.message));
        EXPECT_EQ(entry.category, 16);
        EXPECT_EQ(entry.kind, row.kind);
        EXPECT_EQ(entry.flag, 1);
        EXPECT_EQ(entry.level, row.level);
        // Besides checking the notification, this empties the queues for the next row.
        EXPECT_EQ(Posted(), Notified());
    }
}

TEST_F(TVerdaControllerGeometry, ARefusedEntryIsNotLoggedButTheValueIsWrittenAndTold)
{
    // With no category enabled the log refuses the entry; the setter must not make writing or
    // notifying depend on it.
    m_Config.SetUserLogCategories(0);
    m_Light.SetWheelbase(2.5);
    EXPECT_EQ(m_Config.GetParam(EParamID(12918)).toDouble(), 2.5);
    EXPECT_TRUE(m_Log.GetEntries().isEmpty());
    EXPECT_EQ(Posted(), Notified());
}

TEST_F(TVerdaControllerGeometry, AnIndexBeyondTheTowsWritesNothingButIsLoggedAndTold)
{
    // The valid indexes are 0 and 1, so 2 and -1 lie just outside either end.
    m_Light.SetIndexedImplementOffset(2, 0.5f);
    m_Light.SetIndexedImplementWheelsOffset(-1, 0.5f);
    // None of the four parameters has been set, so an invalid value shows that the stray index did
    // not land in a neighbouring one either.
    for (int param : {1, 2, 16383, 16384})
        EXPECT_FALSE(m_Config.GetParam(EParamID(param)).isValid()) << param;
    EXPECT_EQ(LogMessages(QStringLiteral("ImplementOffset 2 changed")), QStringList {"0.50"});
    EXPECT_EQ(LogMessages(QStringLiteral("ImplementWheelsOffset -1 changed")), QStringList {"0.50"});
    // Posted goes queue by queue, so the two job messages come before the two guidance messages
    // although the calls alternated.
    const QStringList twice = {Notified()[0], Notified()[0], Notified()[1], Notified()[1]};
    EXPECT_EQ(Posted(), twice);
}

TEST_F(TVerdaControllerGeometry, UnloggedSettersWriteTheirDerivedValues)
{
    // The flag for a front implement turns the sign of the boom's x offset: 1.5 is stored as -1.5,
    // while the y offset of 0.75 stays as it is.
    m_Config.SetParam(EParamID(5), true, false);
    m_Light.SetBoomOffset(1, TWorldPoint(1.5f, 0.75f));
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(37)).toDouble(), -1.5) << "negated on a front implement";
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(43)).toDouble(), 0.75);
    m_Light.SetWorkingLength(2, -4.0f);
    // One length fills two parameters: 26 takes its size, 4.0, and 32 keeps the sign, -4.0.
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(26)).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(32)).toDouble(), -4.0);
    m_Light.SetLightbarLEDSpacing(0.25f);
    // The spacing is not stored as given: 0.25 becomes 4.5, eighteen times as much.
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(12736)).toDouble(), 4.5);
    m_Light.SetLightbarLEDMode(true);
    EXPECT_TRUE(m_Config.GetParam(EParamID(12735)).toBool());
    m_Light.SetLookAheadDistance(12.5f);
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(12689)).toDouble(), 12.5);
    EXPECT_TRUE(m_Log.GetEntries().isEmpty());
    // Five setters were called, and each sends one message to each of the two queues.
    EXPECT_EQ(Posted().size(), 2 * 5);
}

TEST_F(TVerdaControllerGeometry, AnUnchangedSwathWidthChangesNothing)
{
    m_Config.SetParam(EParamID(12), 12.192, false);
    m_Light.UpdateSwathWidth(0, 12.192);
    // The widths are compared with a tolerance, so a difference of 1e-12 from rounding does not
    // count as a change.
    m_Light.UpdateSwathWidth(0, 12.192 + 1e-12);
    EXPECT_TRUE(m_Log.GetEntries().isEmpty());
    EXPECT_TRUE(Posted().isEmpty());

    m_Light.UpdateSwathWidth(0, 12.5);
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(12)).toDouble(), 12.5);
    EXPECT_EQ(LogMessages(QStringLiteral("SwathWidth changed")), QStringList {"12.50"});
    EXPECT_EQ(Posted(), Notified());
}

TEST_F(TVerdaControllerGeometry, OnlyTheGuidanceBoomsWidthRedrawsTheInclusionRegion)
{
    TBoundaryController boundaries(nullptr);
    QSignalSpy regions(&boundaries, &TBoundaryController::InclusionRegionChanged);
    // Parameter 72 holds the index of the guidance boom. With boom 1 chosen, a new width for boom
    // 0 must leave the region alone.
    m_Config.SetParam(EParamID(72), 1, false);
    m_Light.UpdateSwathWidth(0, 6.0);
    EXPECT_EQ(regions.count(), 0);
    m_Light.UpdateSwathWidth(1, 6.0);
    EXPECT_EQ(regions.count(), 1);
}

TEST_F(TVerdaControllerGeometry, TheGuideLockMovesWithTheGuidanceBoom)
{
    m_Config.SetParam(EParamID(72), 0, false);
    TFeatureManager features(&m_Config, m_Light.m_alarmManager, nullptr, Features({86}));
    ASSERT_TRUE(features.EnsureGuidelock());
    // The guide-lock starts on the path of the guidance boom, index 0.
    ASSERT_EQ(PathPtr[0]->guidelock, features.GetGuidelock());
    m_Light.m_featureManager = &features;

    m_Light.SetActivePathIndex(0);
    EXPECT_TRUE(Posted().isEmpty()) << "the guidance boom already";

    m_Light.SetActivePathIndex(3);
    EXPECT_EQ(m_Config.GetParam(EParamID(72)).toInt(), 3);
    // The old path has to let go when the new one takes the lock, or two paths would hold the same
    // object.
    EXPECT_EQ(PathPtr[0]->guidelock, nullptr);
    EXPECT_EQ(PathPtr[3]->guidelock, features.GetGuidelock());
    EXPECT_EQ(Posted(), Notified());

    // The manager is local to this test, so the pointer must be cleared before it goes. It also
    // sets up the last case: the old path still lets go, but there is no lock to hand to the new
    // one.
    m_Light.m_featureManager = nullptr;
    m_Light.SetActivePathIndex(0);
    EXPECT_EQ(PathPtr[3]->guidelock, nullptr);
    EXPECT_EQ(PathPtr[0]->guidelock, nullptr) << "no guide-lock without a feature manager";
    m_Config.SetParam(EParamID(72), 0, false);
}

TEST_F(TVerdaControllerGeometry, TheSteeringControllerGetsEachRequestedPart)
{
    TGeometrySteering steering;
    // No steering link is attached yet, and asking for all three parts must simply do nothing.
    m_Light.UpdateVehicleImplementState(true, true, true);
    m_Light.m_steeringAPI = &steering;
    // Parameter 72 makes boom 1 the guidance boom, so its offset (43), width (13) and overlap (19)
    // are the ones that count below.
    const QMap<int, QVariant> values = {
        {12917, 5},    {12918, 3.1},  {12919, 1.2},  {12921, 0.9},  {12922, 1.8}, {12920, 2.2},
        {12923, -1.1}, {12956, 35.0}, {12924, 0.4},  {12916, 0.3},  {12925, 3.3}, {12913, 1},
        {72, 1},       {5, true},     {4, false},    {1, 0.5},      {16383, 0.25}, {43, 0.7},
        {13, 12.0},    {19, 0.3},
    };
    for (auto value = values.begin(); value != values.end(); ++value)
        m_Config.SetParam(EParamID(value.key()), value.value(), false);
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));

    // The three arguments ask for the vehicle, the implement and the profile, in that order.
    m_Light.UpdateVehicleImplementState(false, true, false);
    EXPECT_EQ(steering.vehicleCalls + steering.profileCalls, 0);
    // Trailed is 1 because the rigid connection (4) is false, and the tow length is the sum of tow
    // 1's offset and its wheels' offset: 0.5 + 0.25 = 0.75.
    EXPECT_EQ(steering.implement, (std::vector<double> {1, 1, 0.75, double(0.7f), 12, double(0.3f)}));

    m_Light.UpdateVehicleImplementState(true, false, true);
    // The count stays at one: the implement was not asked for this time.
    EXPECT_EQ(steering.implementCalls, 1);
    const SVehicleGeometry &v = steering.vehicle;
    EXPECT_EQ(v.VehicleType, 5);
    EXPECT_EQ((std::vector<double> {v.Wheelbase, v.ArticulationPoint, v.AxleHeight, v.TrackSpacing, v.FrontHitch,
                                    v.HitchPoint, v.MaximumTurningAngle, v.GPSAntennaLocation,
                                    v.GPSSteeringLocation, v.GPSHeight}),
              (std::vector<double> {3.1, 1.2, 0.9, 1.8, 2.2, -1.1, 35.0, 0.4, 0.3, 3.3}));
    EXPECT_EQ(steering.profile, TSystemSettingsProxy().GetActiveVehiclePath());
    // Without this, the comparison above would also hold for two empty paths.
    EXPECT_FALSE(steering.profile.isEmpty());
    // The swather flag needs steering system type 1 together with vehicle type 5. Type 2 below
    // turns it off although the vehicle stays the same.
    EXPECT_TRUE(steering.swather);
    m_Config.SetParam(EParamID(12913), 2, false);
    m_Light.UpdateVehicleImplementState(false, false, true);
    EXPECT_FALSE(steering.swather);
    // The link is local to this test and must not stay attached to the fixture's controller.
    m_Light.m_steeringAPI = nullptr;
    TSystemSettingsProxy().SetActiveVehicle(QString());
}

TEST_F(TVerdaControllerGeometry, OnlyARealProfileCounts)
{
    TSystemSettingsProxy settings;
    // An empty name and the default profile's name both mean that no profile was chosen.
    for (const QString &name : {QString(), TSystemSettings::DefaultVehicleProfile}) {
        settings.SetActiveVehicle(name);
        EXPECT_FALSE(m_Light.HasVehicleProfile()) << name.toStdString();
    }
    settings.SetActiveVehicle(QStringLiteral("Tractor"));
    EXPECT_TRUE(m_Light.HasVehicleProfile());
    settings.SetActiveVehicle(QString());
    settings.SetActiveImplement(TSystemSettings::DefaultImplementProfile);
    EXPECT_FALSE(m_Light.HasImplementProfile());
    settings.SetActiveImplement(QStringLiteral("Sprayer"));
    EXPECT_TRUE(m_Light.HasImplementProfile());
    settings.SetActiveImplement(QString());
}
