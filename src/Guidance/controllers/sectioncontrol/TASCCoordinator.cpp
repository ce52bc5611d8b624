/*
 * Decides which boom sections work and records what was applied, driven by GPS epochs. HandleEpoch
 * is the main path: it refreshes stale boom data, has UpdateSections predict the vehicle ahead and
 * DecideBoom settle the sections, and then records coverage, rates, boundary points and sensor
 * values. When epochs stop coming, a timer runs a shorter version of the same path without GPS.
 * Configuration changes just clear the Built flags, and the next epoch or late timer tick rebuilds
 * booms, widths and delays in that order. Boom logics come from the feature manager, without which
 * no sections are decided.
 */
#include "TASCCoordinator.h"

#include "ConsoleAccess.h"
#include "ConsoleObjects.h"
#include "ControllersNumbers.h"

#include "FeatureQueries.h"
#include "TAppliedRateManager.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TBoomSectionEngine.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TCelledQuadBuffer.h"
#include "TCoverageFile.h"
#include "TFeatureManager.h"
#include "TFieldController.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "THeadlandManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLocalTime.h"
#include "TPath.h"
#include "TSensorIF.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TWorkedAreaTracker.h"
#include "TWorldModel.h"
#include "WPVectorHelpers.h"

#include <QCoreApplication>
#include <QReadLocker>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QWriteLocker>

#include <algorithm>

namespace {

constexpr EFeature ImplementDepthFeature = EFeature(72);
constexpr EFeature TrackPointFeature = EFeature(86);

// Several of these ids are the first of a run to which the boom or channel number is added: the
// inner overlap of boom 2 is 73 + 2 = 75.
constexpr int BoomTimeParam = 6;
constexpr int InnerOverlapParam = 73;
constexpr int OuterOverlapParam = 79;
constexpr int LimitEdgeMarginParam = 85;
constexpr int SectionOnDelayParam = 4033;
constexpr int SectionOffDelayParam = 5233;
constexpr int MasterSwitchGatingParam = 6433;
constexpr int ControllerVariantParam = 6564;
constexpr int ChannelOnDelayParam = 6942;
constexpr int ChannelOffDelayParam = 6951;
constexpr int AutoControlOverriddenParam = 9130;
constexpr int BoomOverriddenParam = 9135;
constexpr int BoomConfigurationParam = 12709;
constexpr int HeadlandLookAheadParam = 14115;

// The controller type without a controller of its own.
constexpr int NoControllerType = 2;
// The variant whose implements limit differently.
constexpr int LimitingVariant = 1;
// Configured overlaps are clamped into this range, so a setting of 0 works as 3 and one of 100 as
// 97.
constexpr int MinimumOverlap = 3;
constexpr int MaximumOverlap = 97;
// The limit engine works with a fixed, small overlap.
constexpr int LimitOverlap = 3;
// A signed depth beyond this combines the front and rear decisions.
constexpr float DepthCombination = 0.1f;
// Seconds of look-ahead made before the booms' own times: the decision's lead, and the
// implement controller's unless there is none.
constexpr float DecisionLead = 0.1f;
constexpr float ControllerLead = 0.05f;

constexpr int NoGPSIntervalMs = 100;
// No-GPS ticks that pass before the sections are decided without GPS.
constexpr int NoGPSGraceTicks = 10;
// Epochs between worked-area updates.
constexpr int WorkedAreaEpochs = 50;
// Negative crop-sensor readings bridged by the last good one.
constexpr int SensorMissesBridged = 5;
constexpr int CropSensor = 0;
constexpr int CropSensorValue = 1;

float IndexedParam(int id, int boom, int section)
{
    return ConfigManager ? float(ConfigManager->GetParamIndexed2(EParamID(id), boom, section).toDouble()) : 0.0f;
}

// The booms the configuration has, no more than there are coverage paths.
int BoomCount()
{
    return std::clamp(ConsoleParam(BoomCountParam).toInt(), 0, int(TPath::BoomCount));
}

TPath *BoomPath(int boom)
{
    return boom >= 0 && boom < TPath::BoomCount ? PathPtr[boom] : nullptr;
}

QString Translate(const char *text)
{
    return QCoreApplication::translate("TASCCoordinator", text);
}

// Why headland cannot be used now; empty when it can. Removes headland from the
// fallback choice when the job has it switched off.
QString HeadlandLimitProblem(QList<int> &modes)
{
    if (!modes.contains(TASCCoordinator::HeadlandMode))
        return Translate("Headland is not supported.");
    if (ConsoleParam(JobNameParam).toString().isEmpty())
        return Translate("Cannot limit to headland when no job is loaded.");
    if (!JobInfoPtr)
        return QString();
    QReadLocker locker(&JobInfoPtr->GetLock());
    // The width is judged only when the job info has a name. Without one, a width of 0 says
    // nothing about a job and headland is accepted.
    if (!JobInfoPtr->GetJobName().isEmpty() && JobInfoPtr->GetHeadlandWidth() == 0.0f) {
        // Headland stands first in the list when it is supported. Left there, it would be chosen
        // again as the fallback for itself.
        modes.removeAll(TASCCoordinator::HeadlandMode);
        return Translate("Cannot limit to headland when headland is disabled.");
    }
    return QString();
}

bool HasRegion(const TCelledQuadBuffer *region)
{
    return region && !region->IsEmpty();
}

bool InRange(int id, int first, int last)
{
    return id >= first && id <= last;
}

} // namespace

bool compareBoomDelays(const TASCCoordinator::TBoomController &left, const TASCCoordinator::TBoomController &right)
{
    // Puts the boom with the shortest look-ahead first. UpdateSections depends on this order to
    // move its prediction forwards from boom to boom.
    return left.MainEngine->LookAheadTime() < right.MainEngine->LookAheadTime();
}

TASCCoordinator::TASCCoordinator()
    : TThreadedObject(QStringLiteral("ASCCoordinator"))
    , m_NoGPSTimer(new QTimer)
{
    // The timer has no parent because Qt does not move an object that has one to another thread,
    // so the destructor deletes it by hand. A QTimer must be started and stopped in the thread it
    // lives in, which is left to Initialise and Finalise.
    connect(m_NoGPSTimer, &QTimer::timeout, this, &TASCCoordinator::OnNoGPSTimer);
    MoveToThisThread(m_NoGPSTimer);
    if (ConfigManager) {
        ConfigManager->ConnectParamGroupChanged(TConfigManager::SectionControlGroup, this,
                                                SLOT(OnConfigManagerChanged(EParamID)));
        ConfigManager->ConnectParamChanged(EParamID(BoomConfigurationParam), this,
                                           SLOT(OnConfigManagerChanged(EParamID)));
        // This parameter leads to a new check of the limit mode, not to a rebuild of boom data.
        ConfigManager->ConnectParamChanged(EParamID(HeadlandSwathsParam), this, SLOT(UpdateBoundaryLimitSlot()));
    }
    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::JobLoaded, this, &TASCCoordinator::OnJobLoadedSlot);
        connect(VerdaControllerPtr, &TVerdaController::ImplementRestored, this,
                &TASCCoordinator::UpdateBoundaryLimitSlot);
    }
    if (TBoundaryInclusionRegionCache *cache = ConsoleRegionCache()) {
        connect(cache, &TBoundaryInclusionRegionCache::InclusionChanged, this, &TASCCoordinator::OnInclusionChanged);
        connect(cache, &TBoundaryInclusionRegionCache::HeadlandChanged, this, &TASCCoordinator::OnHeadlandChanged);
    }
}

TASCCoordinator::~TASCCoordinator()
{
    // These connections were made through the configuration manager and are undone with the same
    // arguments. Those made with connect end by themselves when this object is destroyed.
    if (ConfigManager) {
        ConfigManager->DisconnectParamGroupChanged(TConfigManager::SectionControlGroup, this,
                                                   SLOT(OnConfigManagerChanged(EParamID)));
        ConfigManager->DisconnectParamChanged(EParamID(BoomConfigurationParam), this,
                                              SLOT(OnConfigManagerChanged(EParamID)));
        ConfigManager->DisconnectParamChanged(EParamID(HeadlandSwathsParam), this, SLOT(UpdateBoundaryLimitSlot()));
    }
    delete m_NoGPSTimer;
}

void TASCCoordinator::Initialise()
{
    m_NoGPSTimer->setInterval(NoGPSIntervalMs);
    m_NoGPSTimer->start();
}

void TASCCoordinator::Finalise()
{
    m_NoGPSTimer->stop();
}

TVehImplementState TASCCoordinator::GetLookAheadState(unsigned boom) const
{
    // The states are written by UpdateSections and resized by BuildBoomRecords, so a copy is taken
    // under the lock. A boom beyond the last one built gives a default state.
    QReadLocker locker(&m_LookAheadLock);
    return boom < m_LookAheadStates.size() ? m_LookAheadStates[boom] : TVehImplementState();
}

void TASCCoordinator::GetSupportedLimitModes(int variant, QList<int> &modes)
{
    modes.clear();
    // The order of the list matters, since ValidateLimitMode falls back to its first entry. With
    // headland unavailable, depth available and variant 1, a refused mode becomes the field
    // boundary, because unlimited is not offered there.
    if (IsFeatureAvailable(HeadlandFeature))
        modes << HeadlandMode;
    if (IsFeatureAvailable(ImplementDepthFeature)) {
        if (variant == LimitingVariant)
            modes << FieldBoundaryMode << SafetyZoneMode;
        else
            modes << UnlimitedMode << FieldBoundaryMode;
    } else {
        modes << UnlimitedMode << FieldBoundaryMode;
        if (variant == LimitingVariant)
            modes << SafetyZoneMode;
    }
}

bool TASCCoordinator::ValidateLimitMode(int mode, int *result, QString *message)
{
    QList<int> modes;
    GetSupportedLimitModes(ConsoleParam(ControllerVariantParam).toInt(), modes);
    // Indexed by the mode itself, so the order of the texts must follow the numbering of the modes
    // below headland.
    static const char *const Unsupported[] = {
        QT_TRANSLATE_NOOP("TASCCoordinator", "Unlimited is not supported."),
        QT_TRANSLATE_NOOP("TASCCoordinator", "Field Boundary is not supported."),
        QT_TRANSLATE_NOOP("TASCCoordinator", "Safety Zone is not supported."),
    };
    QString problem;
    if (mode >= UnlimitedMode && mode < HeadlandMode && !modes.contains(mode))
        problem = Translate(Unsupported[mode]);
    else if (mode >= HeadlandMode)
        problem = HeadlandLimitProblem(modes);

    const bool valid = problem.isEmpty();
    int chosen = mode;
    if (!valid && !modes.isEmpty())
        chosen = modes.first();
    if (result)
        *result = chosen;
    if (message)
        *message = problem;
    return valid;
}

TASCCoordinator::TDelays TASCCoordinator::GetChannelDelays(int channel)
{
    // The two runs lie side by side: channel 2 reads 6942 + 2 = 6944 for the on delay and 6951 + 2
    // = 6953 for the off delay.
    return {float(ConsoleParam(ChannelOnDelayParam + channel).toDouble()), float(ConsoleParam(ChannelOffDelayParam + channel).toDouble())};
}

std::vector<float> TASCCoordinator::GetSectionWidths(int boom)
{
    std::vector<float> widths;
    const int sections = ConsoleParam(SectionCountParam + boom).toInt();
    for (int section = 0; section < sections; ++section)
        widths.push_back(IndexedParam(SectionWidthParam, boom, section));
    return widths;
}

std::vector<TASCCoordinator::TDelays> TASCCoordinator::GetSectionDelays(int boom)
{
    std::vector<TDelays> delays;
    const int sections = ConsoleParam(SectionCountParam + boom).toInt();
    for (int section = 0; section < sections; ++section) {
        delays.emplace_back(IndexedParam(SectionOnDelayParam, boom, section),
                            IndexedParam(SectionOffDelayParam, boom, section));
    }
    return delays;
}

bool TASCCoordinator::IsAutoControlActive(int boom)
{
    return IsFeatureEnabled(AutoSectionControlFeature) && !ConsoleParam(AutoControlOverriddenParam).toBool()
        && !ConsoleParam(BoomOverriddenParam + boom).toBool();
}

bool TASCCoordinator::IsRequestGatedByMasterSwitch(int boom)
{
    // A setting of 1 leaves the request ungated and 2 gates it. Other values ask the seeder logic,
    // which starts from true, so the request stays gated when there is no feature manager or no
    // seeder.
    switch (ConsoleParam(MasterSwitchGatingParam + boom).toInt()) {
    case 1:
        return false;
    case 2:
        return true;
    default:
        break;
    }
    bool gated = true;
    TFeatureManager *features = ConsoleFeatures();
    if (TBaseECUSeederDeviceLogic *seeder = features ? features->GetSeederDeviceLogic() : nullptr)
        seeder->QueryMasterSwitchGating(&gated);
    return gated;
}

TASCCoordinator::TEpoch TASCCoordinator::CaptureEpoch()
{
    // Fix, vehicle, time and master switch are taken together, so an epoch that waits in the queue
    // keeps the values of its own moment. Without the controller the master counts as off.
    return {TGPSInfoProxy().GetGPSDataEx(), TGlobalVehImplementState().GetVehicleImplementState(), TClock::now(),
            VerdaControllerPtr && VerdaControllerPtr->IsMasterSwitchOn()};
}

void TASCCoordinator::OnGPSData()
{
    HandleEpoch(CaptureEpoch());
}

void TASCCoordinator::PostEpoch()
{
    // Captured before queueing. Inside the lambda the capture would run when the epoch is handled,
    // by which time newer data may have replaced it.
    const TEpoch epoch = CaptureEpoch();
    QMetaObject::invokeMethod(this, [this, epoch] { HandleEpoch(epoch); }, Qt::QueuedConnection);
}

// Returns once the epochs posted before the call have been handled. The checks prevent a deadlock:
// a blocking call into the caller's own thread would wait for itself, and a thread that is not
// running would not serve it.
void TASCCoordinator::FinishTakenEpochs()
{
    // Queued calls are served in the order they came: this one comes after the epochs.
    if (isRunning() && QThread::currentThread() != thread())
        QMetaObject::invokeMethod(this, [] {}, Qt::BlockingQueuedConnection);
}

void TASCCoordinator::HandleEpoch(const TEpoch &epoch)
{
    // The ticks are set back before the fix is looked at, so an epoch without a fix also holds off
    // the timer's decisions, although it goes no further itself.
    m_NoGPSTicks = 0;
    if (epoch.GPSData.FixQuality == 0)
        return;
    m_GPSData = epoch.GPSData;

    // Has to precede the decision, which works on the boom records, widths and channel lists
    // refreshed here.
    UpdateBoomGeometry();
    // A loaded console handles an epoch after the receiver has moved on: the decision is
    // taken from the vehicle of the epoch, the one its coverage and records are made at.
    UpdateSections(true, m_GPSData.Speed, m_GPSData.Reversing, epoch.Vehicle, epoch.TakenAt);
    UpdateImplementWorking();
    // The old count is compared and then raised. Starting from 0, the test passes once 51 has been
    // reached, which is on the 52nd epoch.
    if (m_EpochCount++ > WorkedAreaEpochs) {
        UpdateWorkedAreas();
        m_EpochCount = 0;
    }
    UpdateHeadlandState();

    const TVehImplementState &state = epoch.Vehicle;
    m_ImplementPoint = state.GetImplementPoint();
    // Headings are indexed from 0, so a count of 2 reads heading 1, that of the last unit.
    m_ImplementHeading = state.GetImplementHeadingAt(ConsoleParam(TowCountParam).toInt() - 1);
    m_SteerPoint = state.GetSteerPoint();
    m_GPSHeading = m_GPSData.Heading;

    const TSystemSettingsProxy settings;
    // Low storage ends the recording but not the section control, which has already run for this
    // epoch.
    if (settings.IsLowFlashRecordingOff() || settings.IsLowRAMRecordingOff())
        return;
    if (!settings.GetActiveJob().isEmpty() && VerdaControllerPtr && VerdaControllerPtr->GetJobActiveFlag()) {
        RecordJobRates();
        // Sets the boom lines of this epoch before RecordRates updates the paths, so the update
        // works on the current position and section states.
        RecordCoverage(state);
        RecordRates();
        VerdaControllerPtr->UpdateJobPerPointData(m_GPSData, state, epoch.MasterOn);
    }
    // These two do not depend on an active job. They check conditions of their own.
    RecordBoundaryPoint();
    RecordCropSensor();
}

void TASCCoordinator::OnNoGPSTimer()
{
    // A tick comes every 100 ms and an epoch sets the count back to 0. Ten ticks pass without
    // effect, and from the eleventh, about 1.1 seconds after the last epoch, the sections are
    // decided without GPS.
    if (++m_NoGPSTicks <= NoGPSGraceTicks)
        return;
    RecordRates();
    UpdateBoomGeometry();
    // A speed of 0 keeps the prediction where the vehicle is. The false for GPS makes DecideBoom
    // schedule the sections off wherever automatic control is active.
    UpdateSections(false, 0.0f, false);
    UpdateWorkedAreas();
}

void TASCCoordinator::OnConfigManagerChanged(EParamID param)
{
    const int id = param;
    // Clearing flags instead of rebuilding lets a burst of changes cost one rebuild. What builds
    // on a changed part goes stale with it: new boom records have fresh engines that need widths
    // and delays again. Id 50 makes widths and delays stale, and id 4100 the delays alone.
    if (id == BoomCountParam || id == BoomConfigurationParam) {
        m_BoomsBuilt = false;
        m_WidthsBuilt = false;
        m_DelaysBuilt = false;
    } else if (InRange(id, 48, 53) || InRange(id, 1633, 2832)) {
        m_WidthsBuilt = false;
        m_DelaysBuilt = false;
    } else if (InRange(id, 4033, 6432) || InRange(id, 6843, 6851) || InRange(id, 6942, 6959)
               || InRange(id, 6834, 6842) || InRange(id, 9565, 9573)) {
        m_DelaysBuilt = false;
    }
}

void TASCCoordinator::UpdateBoundaryLimitSlot()
{
    int result = 0;
    // A replacement is written only when the present mode is refused, so a valid mode causes no
    // further parameter change.
    if (!ValidateLimitMode(ConsoleParam(LimitModeParam).toInt(), &result, nullptr) && ConfigManager)
        ConfigManager->SetParam(EParamID(LimitModeParam), result, true);
}

void TASCCoordinator::OnJobLoadedSlot()
{
    UpdateBoundaryLimitSlot();
}

void TASCCoordinator::OnHeadlandChanged()
{
    const THeadlandManager *headland = VerdaControllerPtr ? VerdaControllerPtr->m_headlandManager : nullptr;
    TBoundaryInclusionRegionCache *cache = ConsoleRegionCache();
    if (headland && headland->IsHeadlandEnabled() && cache) {
        QReadLocker locker(&cache->GetLock());
        // A copy is kept so that UpdateHeadlandState can test a point without holding the cache's
        // lock.
        m_HeadlandPolygons = cache->CopyHeadlandPolygons();
    } else {
        m_HeadlandPolygons.clear();
    }
    // New polygons can change the answer for a vehicle that has not moved. Without this, the next
    // test could report an entry or exit that no driving caused.
    m_SuppressNextHeadlandSignal = true;
}

void TASCCoordinator::OnInclusionChanged()
{
    for (const std::unique_ptr<TWorkedAreaTracker> &tracker : m_WorkedAreaTrackers)
        tracker->MarkDirty();
    if (TBoundaryInclusionRegionCache *cache = ConsoleRegionCache()) {
        QReadLocker locker(&cache->GetLock());
        // Kept here until UpdateWorkedAreas passes it to the job info together with the covered
        // and worked areas.
        m_InclusionArea = cache->GetInclusionArea();
    }
}

void TASCCoordinator::UpdateBoomGeometry()
{
    // The order is required: the widths go into engines that BuildBoomRecords creates, and the
    // delays into those engines and the channel lists it sizes. The delays stay unbuilt while
    // there is no feature manager and are tried again on the next call.
    if (!m_BoomsBuilt)
        BuildBoomRecords();
    if (!m_WidthsBuilt)
        BuildSectionWidths();
    if (!m_DelaysBuilt)
        BuildDelays();
}

void TASCCoordinator::BuildBoomRecords()
{
    const int booms = BoomCount();
    m_BoomControllers.clear();
    {
        QWriteLocker locker(&m_LookAheadLock);
        m_LookAheadStates.resize(std::size_t(booms));
    }
    const bool depth = IsFeatureAvailable(ImplementDepthFeature);
    for (int boom = 0; boom < booms; ++boom) {
        TBoomController record;
        // The record carries its boom number because BuildDelays sorts the records. Position in
        // m_BoomControllers must not be taken for the boom, while m_ChannelLists and
        // m_LookAheadStates are indexed by boom number.
        record.BoomIndex = boom;
        record.MainEngine = std::make_unique<TBoomSectionEngine>();
        // The rear and limit engines exist only with the depth feature. DecideBoom tests for them
        // before taking the branch that uses them.
        if (depth) {
            record.RearEngine = std::make_unique<TBoomSectionEngine>();
            record.LimitEngine = std::make_unique<TBoomSectionEngine>();
            record.LimitEngine->SetOverlapPercentages(LimitOverlap, LimitOverlap);
        }
        m_BoomControllers.push_back(std::move(record));
    }
    m_ChannelLists.resize(std::size_t(booms));
    m_BoomsBuilt = true;
}

void TASCCoordinator::BuildSectionWidths()
{
    for (TBoomController &record : m_BoomControllers) {
        const int boom = record.BoomIndex;
        const std::vector<float> widths = GetSectionWidths(boom);
        for (TBoomSectionEngine *engine : {record.MainEngine.get(), record.RearEngine.get(), record.LimitEngine.get()}) {
            if (engine)
                engine->SetSectionWidths(widths);
        }
        // The path gets the same widths as the engines, so that coverage is drawn with the
        // sections that were decided on.
        if (TPath *path = BoomPath(boom)) {
            QWriteLocker locker(&path->lock);
            path->SetSectionWidths(widths);
        }
    }
    m_WidthsBuilt = true;
}

// The channel lists come from the feature manager; without one the delays wait for it.
void TASCCoordinator::BuildDelays()
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    const QList<int> channels = features->GetRateChannels(false);
    for (TBoomController &record : m_BoomControllers) {
        const int boom = record.BoomIndex;
        std::vector<std::uint32_t> &boomChannels = m_ChannelLists[std::size_t(boom)];
        boomChannels.clear();
        std::vector<TDelays> channelDelays;
        for (int channel : channels) {
            if (ConsoleParam(ChannelBoomParam + channel).toInt() == boom) {
                // Both lists must grow together: place k in the delays is the channel at place k
                // in boomChannels. DecideBoom relies on this when it passes the engine's channel
                // states to the rate logics.
                channelDelays.push_back(GetChannelDelays(channel));
                boomChannels.push_back(std::uint32_t(channel));
            }
        }
        record.MainEngine->SetSectionDelays(GetSectionDelays(boom), channelDelays);
    }
    // Booms of equal times keep the order they had.
    std::stable_sort(m_BoomControllers.begin(), m_BoomControllers.end(), compareBoomDelays);
    m_DelaysBuilt = true;
}

// Seconds from the previous decision's epoch to this one's, as they were taken, not as
// this thread came to them: epochs that waited for a busy thread and are then handled
// one straight after the other are as far apart as they came from the receiver. A decision
// taken before the epoch of the previous one (a no-GPS tick between late epochs) counts
// no time. Before the first one the clock has not run, and the step is measured from
// midnight, as a clock never started reads.
float TASCCoordinator::TakeEpochStep(TClock::time_point at)
{
    if (!m_DecidedBefore) {
        m_DecidedBefore = true;
        m_LastDecisionAt = at;
        return float(QTime::currentTime().msecsSinceStartOfDay()) * 0.001f;
    }
    // After a tick at 10.5 s, a late epoch of 10.4 s counts 0 and leaves the last decision at
    // 10.5. The next epoch at 10.6 then counts 0.1, so no stretch of time is counted twice.
    if (at <= m_LastDecisionAt)
        return 0.0f;
    const std::chrono::duration<float> step = at - m_LastDecisionAt;
    m_LastDecisionAt = at;
    return step.count();
}

void TASCCoordinator::UpdateSections(bool gpsValid, float speed, bool reversing)
{
    // Without an epoch to go by, the vehicle and the time are taken as they are now.
    UpdateSections(gpsValid, speed, reversing, TGlobalVehImplementState().GetVehicleImplementState(), TClock::now());
}

void TASCCoordinator::UpdateSections(bool gpsValid, float speed, bool reversing, const TVehImplementState &vehicle,
                                     TClock::time_point at)
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    m_Predictor.Refresh(ConsoleParam(GuidanceModeParam).toInt(), VerdaControllerPtr->m_steeringAPI, vehicle);
    // In reverse the look-ahead distance becomes 0, so the sections are judged where the vehicle
    // is and not at a point ahead of it.
    const float lookSpeed = reversing ? 0.0f : speed;
    // With a speed of 5 this moves the prediction by 0.5, and the controller's lead adds another
    // 0.25 unless the controller type is 2.
    m_Predictor.AdvanceVehicleState(lookSpeed * DecisionLead);
    if (ConsoleParam(ControllerTypeParam).toInt() != NoControllerType)
        m_Predictor.AdvanceVehicleState(lookSpeed * ControllerLead);
    const float dt = TakeEpochStep(at);
    const bool masterOn = VerdaControllerPtr->IsMasterSwitchOn();

    TBoundaryInclusionRegionCache *cache = ConsoleRegionCache();
    // Held over the whole loop, because DecideBoom uses pointers to the cache's regions without
    // locking them itself. QReadLocker accepts a null lock and then does nothing, which covers a
    // missing cache.
    QReadLocker cacheLocker(cache ? &cache->GetLock() : nullptr);
    float advanced = 0.0f;
    bool limited = false;
    for (TBoomController &record : m_BoomControllers) {
        // One predictor serves the booms in turn and is moved by the difference. For look-ahead
        // times of 0.4 and 1.0 it advances 0.4 and then 0.6. If the records were not sorted, a
        // step could be negative.
        const float extra = record.MainEngine->LookAheadTime() - advanced;
        m_Predictor.AdvanceVehicleState(lookSpeed * extra);
        advanced += extra;
        const std::size_t boom = std::size_t(record.BoomIndex);
        {
            QWriteLocker locker(&m_LookAheadLock);
            if (boom < m_LookAheadStates.size())
                m_LookAheadStates[boom] = m_Predictor.GetState();
        }
        DecideBoom(record, gpsValid, reversing, masterOn, lookSpeed, dt, limited);
    }
    // One signal covers the booms together. DecideBoom raises the flag only in its branch for
    // booms decided without the rear and limit engines.
    emit ManualStateLimited(limited);
}

void TASCCoordinator::DecideBoom(TBoomController &record, bool gpsValid, bool reversing, bool masterOn,
                                 float lookSpeed, float dt, bool &limited)
{
    TFeatureManager *features = ConsoleFeatures();
    const int boom = record.BoomIndex;
    TBaseECULogic *logic = features->GetECULogic(boom);
    if (!logic)
        return;
    TBoomSectionEngine &main = *record.MainEngine;
    TBoomSectionState requested = logic->GetRequestedSectionStates();
    // The request is gated before the engines see it, so the later comparison of decision and
    // request also works on the gated one.
    if (IsRequestGatedByMasterSwitch(boom) && !masterOn)
        requested.SetAll(false);
    main.SetRequestedStates(requested);
    if (record.RearEngine)
        record.RearEngine->SetRequestedStates(requested);
    const int inner = std::clamp(ConsoleParam(InnerOverlapParam + boom).toInt(), MinimumOverlap, MaximumOverlap);
    const int outer = std::clamp(ConsoleParam(OuterOverlapParam + boom).toInt(), MinimumOverlap, MaximumOverlap);
    main.SetOverlapPercentages(inner, outer);

    TPath *path = logic->UsesCoverage() ? BoomPath(boom) : nullptr;
    TBoundaryInclusionRegionCache *cache = ConsoleRegionCache();
    const TCelledQuadBuffer *inclusion = cache ? cache->GetInclusionRegion() : nullptr;
    const int limitMode = ConsoleParam(LimitModeParam).toInt();
    const TWorldPoint heading = m_Predictor.GetImplementHeading();
    const TWorldPoint sectionPoint = m_Predictor.GetSectionPoint(boom);
    // The coverage and the limits are read the hold time beyond the delay budget, on from
    // the predicted boom along its heading; the held decision is that of the budget's
    // ground, for which the boundary is read.
    const TWorldPoint holdAhead = heading * (lookSpeed * main.HoldTime());
    const bool depthFeature = IsFeatureAvailable(ImplementDepthFeature);
    TBoomSectionState decision;
    if (depthFeature && record.RearEngine && record.LimitEngine) {
        // The field boundary mode is left out on purpose: in this branch the boundary is judged by
        // the limit engine and joined to the decision further down.
        const bool limitedMode = limitMode == SafetyZoneMode || limitMode == HeadlandMode;
        const TCelledQuadBuffer *limitRegion = limitedMode && cache ? cache->GetLimitRegion() : nullptr;
        // At a look speed of 4 and a hold time of 0.5 the line is read 2 beyond the predicted
        // boom. The depth is 0 because front and rear are judged as two separate lines.
        main.SetSectionGeometry(sectionPoint + holdAhead, heading, 0.0f);
        TBoomSectionState front = main.ComputeSectionStates(limitRegion, path);

        TBoomSectionEngine &rear = *record.RearEngine;
        rear.SetOverlapPercentages(inner, outer);
        rear.SetSectionGeometry(m_Predictor.GetSectionRearPoint(boom) + holdAhead, heading, 0.0f);
        TBoomSectionEngine &limit = *record.LimitEngine;
        limit.SetSectionGeometry(sectionPoint, heading, float(ConsoleParam(BoomDepthParam + boom).toDouble()));
        limit.SetEdgeMargin(float(ConsoleParam(LimitEdgeMarginParam + boom).toDouble()));
        // Judged over the boom's depth at the predicted point, without the hold distance. No path
        // is passed, so coverage has no say in the boundary.
        const TBoomSectionState boundary = limit.ComputeSectionStates(inclusion, nullptr);

        // A boom reaching forwards needs both ends free, one reaching back either.
        const float signedDepth = float(ConsoleParam(BoomSignedDepthParam + boom).toDouble());
        // Between -0.1 and 0.1 the front decides alone. With the front on and the rear off, a
        // depth of 1.5 gives off and one of -1.5 gives on.
        if (signedDepth > DepthCombination)
            front = front.SectionWiseAND(rear.ComputeSectionStates(limitRegion, path));
        else if (signedDepth < -DepthCombination)
            front = front.SectionWiseOR(rear.ComputeSectionStates(limitRegion, path));
        // Front and rear are combined before the hold, so one joint decision is held. The boundary
        // joins after it, since it was already read for the ground that the held decision is
        // about.
        front = main.HoldDecision(front, sectionPoint, lookSpeed);
        // Without an inclusion region the front decision stands, so a missing or empty region does
        // not limit the sections.
        decision = limitMode == FieldBoundaryMode && HasRegion(inclusion) ? front.SectionWiseAND(boundary) : front;
        // Runs whatever the limit mode, because the limit engine's scheduled states are passed to
        // the boom logic at the end even when they did not shape this decision.
        limit.UpdateSchedulers(boundary, dt);
    } else {
        const bool useLimit = limitMode != UnlimitedMode && logic->UsesLimitRegion();
        const TCelledQuadBuffer *limitRegion = useLimit && cache ? cache->GetLimitRegion() : nullptr;
        main.SetSectionGeometry(sectionPoint + holdAhead, heading,
                                float(ConsoleParam(BoomDepthParam + boom).toDouble()));
        decision = main.HoldDecision(main.ComputeSectionStates(limitRegion, path), sectionPoint, lookSpeed);
        // Raised when the decision has a section on while the request has none. Once one boom has
        // raised it, the later ones leave it so.
        limited = limited || (decision.AnyOn() && requested.AllOff());
    }

    const bool active = IsAutoControlActive(boom);
    const unsigned sections = requested.Size();
    // Inactive automatic control schedules the sections on and so withholds nothing. Without GPS,
    // or in reverse without the depth feature, it schedules them off. Each of the three ways
    // updates the schedulers once with dt, so their times keep running when the cases change.
    if (!active)
        main.UpdateSchedulers(TBoomSectionState(sections, true), dt);
    else if (!gpsValid || (reversing && !depthFeature))
        main.UpdateSchedulers(TBoomSectionState(sections, false), dt);
    else
        main.UpdateSchedulers(decision, dt);

    logic->SetGPSAvailable(gpsValid);
    logic->SetAutoControlActive(active);
    logic->SetScheduledSectionStates(main.GetScheduledStates());
    const std::vector<std::uint32_t> &channels = m_ChannelLists[std::size_t(boom)];
    for (std::size_t k = 0; k < channels.size(); ++k) {
        if (TBaseECURateLogic *rate = features->GetRateLogic(int(channels[k])))
            rate->SetChannelSectionStates(main.GetChannelStates(unsigned(k)), 0);
    }
    if (record.LimitEngine) {
        // Passed along because the boundary states are computed even without a region. The flag
        // tells the logic whether a region lies behind them.
        logic->SetBoundaryRegionValid(HasRegion(inclusion));
        logic->SetBoundarySectionStates(record.LimitEngine->GetScheduledStates());
    }
}

// The boom logics come from the feature manager; without one nothing is known to work.
void TASCCoordinator::UpdateImplementWorking()
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    VerdaControllerPtr->UpdateDriveDirection();
    bool working = false;
    for (int boom = 0; boom < ConsoleParam(BoomCountParam).toInt() && !working; ++boom) {
        const TBaseECULogic *logic = features->GetECULogic(boom);
        // The loop ends at the first boom with a section on, since one is enough.
        working = logic && logic->GetSectionStates().AnyOn();
    }
    // Reported on a change alone. The stored value is replaced after the call, so during it
    // m_ImplementWorking still holds the old state.
    if (working != m_ImplementWorking)
        VerdaControllerPtr->OnImplementWorkingChanged(working);
    m_ImplementWorking = working;
}

void TASCCoordinator::UpdateWorkedAreas()
{
    const std::size_t booms = std::size_t(BoomCount());
    // Trackers are numbered by boom, so a changed count drops the present ones and builds a full
    // new set.
    if (m_WorkedAreaTrackers.size() != booms) {
        m_WorkedAreaTrackers.clear();
        for (std::size_t boom = 0; boom < booms; ++boom)
            m_WorkedAreaTrackers.push_back(std::make_unique<TWorkedAreaTracker>(int(boom)));
    }
    const TCellPoint implementCell = TGlobalVehImplementState().GetImplementPoint().ToCellPoint();
    for (std::size_t boom = 0; boom < booms; ++boom) {
        TWorkedAreaTracker &tracker = *m_WorkedAreaTrackers[boom];
        // The tracker works before the job's lock is taken, so others who need the job info do not
        // wait for this update.
        tracker.Update(implementCell);
        const float covered = tracker.GetCoveredArea();
        const float applied = tracker.GetAppliedArea();
        if (!JobInfoPtr)
            continue;
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetCoveredArea(int(boom), covered);
        JobInfoPtr->SetWorkedArea(int(boom), applied);
        JobInfoPtr->SetBoundaryArea(m_InclusionArea);
    }
}

void TASCCoordinator::UpdateHeadlandState()
{
    if (m_HeadlandPolygons.empty()) {
        // With no polygons there is nothing to enter or leave, and a pending suppression ends
        // here.
        m_SuppressNextHeadlandSignal = false;
        return;
    }
    const TGPSInfoProxy gps;
    const TWorldPoint lookAhead = gps.GetPosition() + gps.GetHeadingVector() * float(ConsoleParam(HeadlandLookAheadParam).toDouble());
    // The polygons enclose the work area, so passing into them leaves the headland and passing out
    // enters it. The point tested lies ahead of the vehicle along its heading, so the signal comes
    // before the vehicle gets there.
    const bool inside = WPVectorHelpers::IsPointInPolygonSet(lookAhead, m_HeadlandPolygons);
    if (!m_SuppressNextHeadlandSignal) {
        if (inside && !m_InsideWorkArea)
            emit LeaveHeadland();
        else if (!inside && m_InsideWorkArea)
            emit EnterHeadland();
    }
    // Updated while signals are suppressed too. The next test then compares with the state under
    // the new polygons, not the old ones.
    m_InsideWorkArea = inside;
    m_SuppressNextHeadlandSignal = false;
}

void TASCCoordinator::RecordJobRates()
{
    if (!JobInfoPtr)
        return;
    QWriteLocker locker(&JobInfoPtr->GetLock());
    for (int channel : TAppliedRateManager::GetRateChannelList(nullptr, false)) {
        const float rate = TAppliedRateManager::GetAppliedRate(channel);
        JobInfoPtr->UpdateAppliedRateRange(channel, rate);
        // A rate of 0 still counts for the rate range above, but it does not put the channel's
        // product on the job.
        if (rate > 0.0f)
            JobInfoPtr->AddChannelProductName(channel);
    }
    JobInfoPtr->UpdateGPSQualityRange(GetGroundSpeed());
}

void TASCCoordinator::RecordCoverage(const TVehImplementState &vehicle)
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    const std::size_t booms = std::size_t(BoomCount());
    // Resizing keeps what is known of the booms that remain. Added ones start as off.
    m_BoomWasOn.resize(booms, false);
    const bool trackPoints = IsFeatureEnabled(TrackPointFeature);
    for (std::size_t boom = 0; boom < booms; ++boom) {
        const TBaseECULogic *logic = features->GetECULogic(int(boom));
        TPath *path = BoomPath(int(boom));
        if (!logic || !path)
            continue;
        const TBoomSectionState states = logic->GetSectionStates();
        QWriteLocker locker(&path->lock);
        // Set with the sections off as well, so the path learns of the switch-off and does not go
        // on from an old line.
        path->SetBoomLine(vehicle.GetSectionPoint(int(boom)), vehicle.GetImplementHeading(), states);
        if (!trackPoints)
            continue;
        // One more point with the sections all off closes the last worked stretch.
        if (states.AnyOn() || m_BoomWasOn[boom])
            path->RecordGuidelockPoint(m_SteerPoint, m_GPSHeading, states.AllOff());
        // Remembered for the next epoch: after a pause, states of on, on, off, off record three
        // points, the third marked as all off.
        m_BoomWasOn[boom] = states.AnyOn();
    }
}

void TASCCoordinator::RecordRates()
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    float rates[TCoverageSegment::ValueCount] = {};
    for (int channel : features->GetRateChannels(false)) {
        // The array is indexed by channel number. Channels that are not listed keep the rate 0,
        // and numbers beyond the segment's value count are left out.
        if (channel >= 0 && channel < TCoverageSegment::ValueCount)
            rates[channel] = TAppliedRateManager::GetAppliedRate(channel);
    }
    const float groundSpeed = GetGroundSpeed();
    // The booms are flushed together, once a second: every boom's samples are written
    // before any waits for the medium, so that a power cut leaves the booms agreeing on
    // how far the pass went.
    const qint64 now = TLocalTime::getCurrentTime();
    // The second condition catches a clock that was set back. Without it, no flush would come
    // until the clock had passed the old time again.
    const bool flush = now - m_LastCoverageFlush >= CoverageFlushIntervalMs || now < m_LastCoverageFlush;
    if (flush)
        m_LastCoverageFlush = now;
    QVector<TCoverageFile::SBoomBatch> writing;
    QString job;
    for (int boom = 0; boom < BoomCount(); ++boom) {
        if (TPath *path = BoomPath(boom)) {
            QWriteLocker locker(&path->lock);
            path->Update(rates, groundSpeed, float(ConsoleParam(BoomTimeParam + boom).toDouble()), flush);
            // Only booms with waiting segments and an open file take part. The job is named after
            // the last of them, so the booms must be recording the same job.
            if (flush && !path->pending.empty() && !path->fileName.isEmpty() && path->coverageFile) {
                writing.push_back(path->coverageFile->NextBatch(path->pending.size()));
                job = path->fileName;
            }
        }
    }
    if (!flush)
        return;
    // A cut between two booms' writes is undone for all of them when the job is opened
    // next.
    const TCoverageFile::TJointFlush joint(job, writing);
    // The joint flush object lives until the method returns and so spans this loop and the next.
    // The path locks are released in between, which lets other threads reach a path while another
    // one is synced.
    for (int boom = 0; boom < BoomCount(); ++boom) {
        if (TPath *path = BoomPath(boom)) {
            QWriteLocker locker(&path->lock);
            path->FlushSegments(false, false);
        }
    }
    for (int boom = 0; boom < BoomCount(); ++boom) {
        if (TPath *path = BoomPath(boom)) {
            QWriteLocker locker(&path->lock);
            path->SyncSegments();
        }
    }
}

void TASCCoordinator::RecordBoundaryPoint()
{
    if (BoundaryControllerPtr && BoundaryControllerPtr->GetRecordingState() == 1)
        BoundaryControllerPtr->AddRecordingPoint(BoundaryControllerPtr->GetVehicleBoundaryPoint().point);
}

void TASCCoordinator::RecordCropSensor()
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features || !VerdaControllerPtr->IsMasterSwitchOn())
        return;
    const TSensorIF *sensor = features->GetSensor(CropSensor);
    // The value is read by index, so the count must be greater than it: index 1 needs at least two
    // values.
    if (!sensor || !sensor->IsOnline() || sensor->GetValueCount() <= CropSensorValue)
        return;
    float value = sensor->GetValue(CropSensorValue);
    if (value >= 0.0f) {
        m_SensorMisses = 0;
    } else {
        // A few missed readings are bridged by the last good one.
        ++m_SensorMisses;
        // With a last good value of 7, five negative readings in a row give 7 and the sixth gives
        // 0.
        value = m_SensorMisses <= SensorMissesBridged ? m_LastSensorValue : 0.0f;
    }
    // Storing the substitute changes nothing while a gap is bridged. After that the stored value
    // is 0 until a good reading sets the misses back.
    m_LastSensorValue = value;
    // The second vector is the heading turned by a right angle, so it lies across the direction of
    // travel: a heading of (0, 1) gives (1, 0).
    WorldModel.AddFieldValue(m_ImplementPoint, TWorldPoint(m_ImplementHeading.y, -m_ImplementHeading.x), value);
}
