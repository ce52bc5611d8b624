/*
 * Answers what the configured implement can do and holds the objects that drive it. Answers about
 * channels, rates and names are worked out from configuration parameters, live or through a getter
 * passed in, by switching on controller type, implement type and channel kind. Logic objects come
 * in a real and a simulated set, and several getters pick one by the simulation parameter. Those
 * lookups, the prescription thread pointer and the sensor list share m_lock, so helpers called
 * with it held take no lock themselves. The ECU comms thread is created, started, quit, awaited
 * and deleted in separate steps.
 */
#include "TFeatureManager.h"

#include "FeatureManagerParams.h"

#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TBaseECUWheelSensor.h"
#include "CondensedDescription.h"
#include "ECULogicEntryPoints.h"
#include "TConnection.h"
#include "TConsoleCharacteristics.h"
#include "TECULogicThread.h"
#include "TGuidelock.h"
#include "TISO_Manager.h"
#include "TJIN_Client.h"
#include "TMessageDialog.h"
#include "TParamGetter.h"
#include "TParamPeeker.h"
#include "TSystemSettings.h"
#include "TPath.h"
#include "TProductRateConflict.h"
#include "TProductWizard.h"
#include "TRemoteViewECUManager.h"
#include "TScreen.h"
#include "TSensorIF.h"
#include "TSerialPort.h"
#include "TVRCThread.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>

namespace {

EFeature Feature(int number)
{
    return static_cast<EFeature>(number);
}

// Configuration parameters of the implement.
constexpr int ActivePathParam = 72;
constexpr int ZephonFamilyParam = 6568;
constexpr int ChannelEnabledParam = 6834;
constexpr int ChannelECUModelParam = 6861;
constexpr int ChannelRateParam = 6870;
constexpr int TankProductParam = 7014;
constexpr int NameTanksByProductParam = 7097;
// Parameters 14351 and 9597 appear again below as JobDownForceParam and ImplementDownForceParam,
// so GetRateSelection and GetDownForceSetting read the same two values. A change to one pair of
// constants has to be made to the other.
constexpr int RateSelectionParam = 14351;
constexpr int DefaultRateSelectionParam = 9597;
constexpr int PartnerPortNotifyParam = 7099;
constexpr int ChannelFirstRateParam = 7136;
constexpr int ChannelDriveModeParam = 7343;
constexpr int ChannelRateModeParam = 7766;
constexpr int ChannelSecondRateAParam = 7775;
constexpr int ChannelSecondRateBParam = 7820;
constexpr int SeederTankCountParam = 9182;
constexpr int DriveECUConfigurationParam = 9185;
constexpr int TankCalibrationParam = 9187;
constexpr int ChannelDriveSourceParam = 9556;
constexpr int SharedTankParam = 9578;
constexpr int TankGroupTextParam = 9514;
constexpr int GroupedTankGroupTextParam = 9534;
// The two sets lie back to back: 9514 to 9533 and 9534 to 9553. A larger count would run the
// second set into 9554, which is TankGroupsGroupedParam.
constexpr int TankGroupTexts = 20;
constexpr int TankGroupsGroupedParam = 9554;
constexpr int TankGroupNumberParam = 9555;
constexpr int SeederBinsParam = 12147;
constexpr int ProductNameAttribute = 1;
// A product's three rate settings, and the channel values that must agree with them.
constexpr int ProductRateAttributes[] = {5, 6, 7};
// Paired by index with ProductRateAttributes: attribute 5 goes with value 7, 6 with 8 and 7 with
// 9, so both arrays must keep the same length and order.
constexpr int ChannelRateValues[] = {7, 8, 9};
// Rates stored as doubles may differ by rounding alone.
constexpr double RateTolerance = 1e-7;
constexpr int ImplementDownForceParam = 9597;
constexpr int CalibrationDriveEnabledParam = 12148;
constexpr int CalibrationDriveParam = 12150;
constexpr int SpreaderBinCountParam = 12186;
constexpr int PartnerComPortParam = 12674;
constexpr int PartnerBaudParam = 12675;
constexpr int JobDownForceParam = 14351;
constexpr int ImplementCapabilitiesParam = 14352;
constexpr int BoomTypeParam = 6433;

// Implement types.
constexpr int Sprayer = 0;
constexpr int Spreader = 1;
constexpr int ImplementKind3 = 3;
constexpr int Seeder = 4;
constexpr int Scraper = 5;

// Controller types.
constexpr int TarkelController = 0;
constexpr int ISOBUSController = 1;
constexpr int NoController = 2;
constexpr int ZephonController = 3;
// The partner controllers are the closed range 4 to 13 that IsPartnerController tests, so a new
// type numbered inside it is treated as a partner without further change.
constexpr int FirstPartnerController = 4;
constexpr int VaderstadController = 5;
constexpr int AmatronController = 6;
constexpr int KvernelandController = 9;
constexpr int BravoController = 12;
constexpr int LastPartnerController = 13;
constexpr int ScraperController = 14;
constexpr int RemoteECUController = 15;
constexpr int HarvesterController = 17;

constexpr int VRCFeature = 11;
constexpr int TaskDataFeature = 61;
constexpr int ProductWizardFeature = 66;
constexpr int ProductWizardOptionAFeature = 67;
constexpr int ProductWizardOptionBFeature = 68;
constexpr int GuidelockFeature = 86;

// The auxiliary channels start at this number, so it serves both as the count of product channels
// and as the first number past them.
constexpr int ProductChannels = TFeatureManager::FirstAuxiliaryChannel;

using ECULogicEntryPoints::DrillFoldStopComms;
using ECULogicEntryPoints::SeederStopComms;

bool IsPartnerController(int type)
{
    return type >= FirstPartnerController && type <= LastPartnerController;
}

// The speed the makers' controllers talk at on the console's serial port.
int PartnerBaudRate(int type)
{
    // Partner types without a case of their own get the default speed: type 4 gives 9600, while
    // type 1, outside the partner range, gives 0.
    switch (type) {
    case VaderstadController:
    case KvernelandController:
        return 4800;
    case AmatronController:
        return 57600;
    case BravoController:
        return 19200;
    default:
        return IsPartnerController(type) ? 9600 : 0;
    }
}

int ParamInt(const TBaseParamGetter &src, int id)
{
    // A value that does not convert to a number comes out as 0, which is also TarkelController,
    // Sprayer and channel kind 0, so it cannot be told apart from those.
    return src.GetParam(Id(id)).toInt();
}

int ControllerType(const TBaseParamGetter &src)
{
    return ParamInt(src, ControllerTypeParam);
}

int ImplementType(const TBaseParamGetter &src)
{
    return ParamInt(src, ImplementTypeParam);
}

// The product channels configured; channels from 8 on are auxiliary ones.
int ProductChannelCount(const TBaseParamGetter &src)
{
    // A configured count of 12 becomes 8 and a negative one 0, so loops over the result stay
    // within the product channels.
    return qBound(0, ParamInt(src, ChannelCountParam), ProductChannels);
}

int ChannelKind(const TBaseParamGetter &src, int channel)
{
    return src.GetParamIndexed(Id(ChannelKindParam), channel).toInt();
}

bool IsChannelEnabled(const TBaseParamGetter &src, int channel)
{
    return src.GetParamIndexed(Id(ChannelEnabledParam), channel).toBool();
}

// A single channel of kind 2 carries no rate.
bool IsSingleKind2Channel(const TBaseParamGetter &src)
{
    return ParamInt(src, ChannelCountParam) == 1 && ChannelKind(src, 0) == 2;
}

} // namespace

// The wizard and the conflict window are made only if the wizard feature is available at
// construction, so their pointers must be checked before use. The parameter connections keep the
// alarm texts in step with the tank names, the tank products and the naming mode.
TFeatureManager::TFeatureManager(TConfigManager *config, TAlarmManager *alarms, TISO_Manager *isoManager,
                                 TAppFeatures *features)
    : m_config(config), m_alarms(alarms), m_isoManager(isoManager), m_features(features)
{
    connect(&m_detectionTimer, &QTimer::timeout, this, &TFeatureManager::OnECUDetectionTimeout);

    if (m_features && m_features->IsAvailable(Feature(ProductWizardFeature))) {
        m_productWizard = new TProductWizard(MainScreen, m_features->IsAvailable(Feature(ProductWizardOptionAFeature)),
                                             !m_features->IsAvailable(Feature(ProductWizardOptionBFeature)));
        m_productRateConflict = new TProductRateConflict(MainScreen);
    }

    if (ConfigManager) {
        // The slot is passed as text, so after a rename of UpdateAlarmDynamicText this line would
        // still compile and the connection would fail only at run time.
        const char *const update = SLOT(UpdateAlarmDynamicText());
        ConfigManager->ConnectParamChanged(Id(NameTanksByProductParam), this, update);
        for (int channel = 0; channel < ProductChannels; ++channel) {
            ConfigManager->ConnectParamChanged(Id(ChannelNameParam + channel), this, update);
            ConfigManager->ConnectParamChanged(Id(TankProductParam + channel), this, update);
        }
    }
}

TFeatureManager::~TFeatureManager()
{
    // Created on demand and never handed back by the tear-down of the interfaces.
    delete m_baseSeederDeviceLogic;
    DeleteSimulationLogics();
    // Without a main screen nothing else would free the dialog.
    if (m_messageDialog && !m_messageDialog->parent())
        delete m_messageDialog;
}

bool TFeatureManager::IsSimulating() const
{
    return ConfigManager->GetParam(Id(SimulationParam)).toBool();
}

// Reads the live configuration through the global ConfigManager, which must exist by then. Array
// parameters are reached by adding the index to the base number, so callers must bound the index
// first or they read an unrelated parameter.
int TFeatureManager::Param(int id) const
{
    return ConfigManager->GetParam(Id(id)).toInt();
}

bool TFeatureManager::IsTaskDataEnabled() const
{
    return m_features && m_features->IsEnabled(Feature(TaskDataFeature));
}

// Logic objects.

TBaseECULogic *TFeatureManager::GetECULogic(int boom)
{
    // The lock covers the choice between the two sets and the array read. The simulated objects
    // are deleted by the next CreateSimulationLogics, so a returned pointer must not be kept
    // across a rebuild.
    QReadLocker locker(&m_lock);
    if (boom < 0 || boom >= BoomCount)
        return nullptr;
    return IsSimulating() ? m_baseECULogics[boom] : m_ecuLogics[boom];
}

TBaseECUWheelSensor *TFeatureManager::GetWheelSensor()
{
    QReadLocker locker(&m_lock);
    return IsSimulating() ? m_baseWheelSensor : m_wheelSensor;
}

TBaseECURateLogic *TFeatureManager::GetRateLogic(int channel)
{
    QReadLocker locker(&m_lock);
    return RateLogicLocked(channel);
}

// For callers that already hold m_lock; it takes none itself. A channel outside the array gives
// null, as does an empty slot, so callers test the result.
TBaseECURateLogic *TFeatureManager::RateLogicLocked(int channel) const
{
    if (channel < 0 || channel >= ChannelCount)
        return nullptr;
    return IsSimulating() ? m_baseRateLogics[channel] : m_rateLogics[channel];
}

TBaseECUDeviceLogic *TFeatureManager::GetDeviceLogic()
{
    QReadLocker locker(&m_lock);
    return IsSimulating() ? m_baseDeviceLogic : m_deviceLogic;
}

// Returns the real logic unless a seeder is being simulated; then the simulated one is made on
// first request. The read lock is confined to the inner block because a QReadWriteLock cannot be
// upgraded: asking for the write lock while still holding the read lock would block the thread on
// itself.
TBaseECUSeederDeviceLogic *TFeatureManager::GetSeederDeviceLogic()
{
    {
        QReadLocker locker(&m_lock);
        if (!IsSimulating() || Param(ImplementTypeParam) != Seeder)
            return m_seederDeviceLogic;
        if (m_baseSeederDeviceLogic)
            return m_baseSeederDeviceLogic;
    }
    // Another reader may have created it between the two locks.
    QWriteLocker locker(&m_lock);
    if (!m_baseSeederDeviceLogic)
        m_baseSeederDeviceLogic = new TBaseECUSeederDeviceLogic;
    return m_baseSeederDeviceLogic;
}

TBaseECUDrillFoldLogic *TFeatureManager::GetDrillFoldLogic()
{
    QReadLocker locker(&m_lock);
    return m_drillFoldLogic;
}

// Replaces the simulated set even when simulation is off; the logics are then inactive until
// OnSimModeChanged switches them on. The order matters: the device logic comes first because the
// others are given its pointer, then the booms, because each rate logic looks its boom up in
// m_baseECULogics.
void TFeatureManager::CreateSimulationLogics()
{
    DeleteSimulationLogics();
    const bool simulating = IsSimulating();
    m_baseDeviceLogic = new TBaseECUDeviceLogic;
    m_baseWheelSensor = new TBaseECUWheelSensor;

    const int booms = qMin(Param(BoomCountParam), BoomCount);
    for (int boom = 0; boom < booms; ++boom) {
        auto *logic = new TBaseECULogic(boom);
        logic->SetActive(simulating);
        logic->SetDeviceLogic(m_baseDeviceLogic);
        m_baseECULogics[boom] = logic;
    }

    const auto createRateLogic = [this, simulating](int channel) {
        auto *logic = new TBaseECURateLogic(channel);
        logic->SetDeviceLogic(m_baseDeviceLogic);
        logic->SetActive(simulating);
        const int boom = Param(ChannelBoomParam + channel);
        // A boom number inside the array but past the configured count hands over the null that
        // DeleteSimulationLogics left there; a number outside the array sets no link at all.
        if (boom >= 0 && boom < BoomCount)
            logic->SetECULogic(m_baseECULogics[boom]);
        m_baseRateLogics[channel] = logic;
    };
    const int mode = Param(ControlModeParam);
    const bool rateControl = mode == 0 || mode == 2;
    // The spreader and seeder counts come unbounded from their parameters, hence the cap. It also
    // keeps the loop off the first auxiliary slot, which is filled separately below and would
    // otherwise be created twice.
    const int channels = qMin(GetRateChannelCount(), ProductChannels);
    for (int channel = 0; channel < channels; ++channel) {
        if (rateControl && Param(ChannelDriveParam + channel) >= 0)
            createRateLogic(channel);
    }
    // The first auxiliary channel always has a logic of its own.
    createRateLogic(FirstAuxiliaryChannel);
}

// Each pointer is cleared after its delete, so a second call does nothing and simulated lookups
// give null until the set is rebuilt. The simulated seeder device logic is not part of this set:
// it outlives rebuilds and is freed in the destructor.
void TFeatureManager::DeleteSimulationLogics()
{
    delete m_baseDeviceLogic;
    m_baseDeviceLogic = nullptr;
    delete m_baseWheelSensor;
    m_baseWheelSensor = nullptr;
    for (TBaseECURateLogic *&logic : m_baseRateLogics) {
        delete logic;
        logic = nullptr;
    }
    for (TBaseECULogic *&logic : m_baseECULogics) {
        delete logic;
        logic = nullptr;
    }
}

// Does nothing unless an implement is connected, so it must run before m_implementConnected is
// cleared. ReleaseChannel is called with the read lock held and therefore must not ask for the
// write lock.
void TFeatureManager::ReleaseRateLogics()
{
    if (!m_implementConnected)
        return;
    QReadLocker locker(&m_lock);
    const int channels = qBound(0, Param(ChannelCountParam), static_cast<int>(ChannelCount));
    for (int channel = 0; channel < channels; ++channel) {
        if (TBaseECURateLogic *logic = RateLogicLocked(channel))
            logic->ReleaseChannel();
    }
}

// Switches the existing simulated logics on or off in place instead of rebuilding them, skipping
// empty slots. The real logics are not touched; the getters change over by themselves through
// IsSimulating.
void TFeatureManager::OnSimModeChanged(EParamID param)
{
    {
        QReadLocker locker(&m_lock);
        const bool on = ConfigManager->GetParam(param).toBool();
        for (TBaseECURateLogic *logic : m_baseRateLogics) {
            if (logic)
                logic->SetActive(on);
        }
        for (TBaseECULogic *logic : m_baseECULogics) {
            if (logic)
                logic->SetActive(on);
        }
    }
    // Outside the lock: rebuilding the section configuration asks this manager again.
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateSectionConfiguration(false, false);
}

// The parameter number carries the channel: ChannelBoomParam + 2 means channel 2, and its new
// value is the boom. Both lookups check their range, so an unexpected number yields null. The
// change is signalled before the rate logic is linked to its new boom, and also when there is
// nothing to link.
void TFeatureManager::OnChannelBoomMappingChanged(EParamID id)
{
    TBaseECULogic *boomLogic = GetECULogic(Param(id));
    TBaseECURateLogic *rateLogic = GetRateLogic(id - ChannelBoomParam);
    emit ChannelBoomMappingChanged();
    if (boomLogic && rateLogic)
        rateLogic->SetECULogic(boomLogic);
}

// The controller type is read before the signal, so a receiver that changes the configuration does
// not alter which stop functions run. The rate logics are released while m_implementConnected is
// still true, since ReleaseRateLogics returns at once otherwise. The comms thread is only asked to
// quit; waiting for it is a separate call.
void TFeatureManager::DisconnectImplement()
{
    if (!m_implementConnected)
        return;
    const int type = Param(ControllerTypeParam);
    emit DisconnectingImplement();
    ReleaseRateLogics();
    QuitECUCommsThread();
    m_implementConnected = false;
    if (type == ZephonController) {
        if (SeederStopComms)
            SeederStopComms();
        if (DrillFoldStopComms)
            DrillFoldStopComms();
    }
}

// With m_isoManager cleared, CreateTarkelChannelConnection gives null from here on, so receivers
// of the signal cannot open another connection through it.
void TFeatureManager::PrepareShutDown()
{
    ReleaseRateLogics();
    m_isoManager = nullptr;
    emit SystemShuttingDown();
}

// The ECU comms thread.

void TFeatureManager::CreateECUCommsThread()
{
    // A second call keeps the existing thread, because ports may already have been moved to it.
    if (m_ecuCommsThread)
        return;
    auto *thread = new TECULogicThread(nullptr);
    thread->SetName(QStringLiteral("ECUCommsThread"));
    m_ecuCommsThread = thread;
}

void TFeatureManager::StartECUCommsThread()
{
    if (m_ecuCommsThread)
        m_ecuCommsThread->start(QThread::InheritPriority);
}

bool TFeatureManager::IsCommsThreadRunning() const
{
    return m_ecuCommsThread && m_ecuCommsThread->isRunning();
}

// Only asks the thread to end and returns at once. Callers that need it finished follow with
// WaitECUCommsThread; DeleteECUCommsThread does both itself.
void TFeatureManager::QuitECUCommsThread()
{
    if (m_ecuCommsThread)
        m_ecuCommsThread->quit();
}

void TFeatureManager::WaitECUCommsThread()
{
    if (m_ecuCommsThread)
        m_ecuCommsThread->wait();
}

void TFeatureManager::DeleteECUCommsThread()
{
    if (!m_ecuCommsThread)
        return;
    // A QThread must not be destroyed while it runs.
    m_ecuCommsThread->quit();
    m_ecuCommsThread->wait();
    delete m_ecuCommsThread;
    m_ecuCommsThread = nullptr;
}

// Connections to the implement's ECUs.

TConnection *TFeatureManager::CreateKinletConnection()
{
    TConsoleCharacteristics *console = m_features ? m_features->GetConsoleCharacteristics() : nullptr;
    const QString portName = console ? console->GetComPortName(Param(PartnerComPortParam)) : QString();
    // The speed follows m_loadedControllerType rather than the live ControllerTypeParam, so a type
    // changed in the configuration has no effect here until it is loaded. Type 6, for example,
    // stores and opens with 57600.
    const int baud = PartnerBaudRate(m_loadedControllerType);
    ConfigManager->SetParam(Id(PartnerBaudParam), baud, true);

    auto *port = new TSerialPort(ConfigManager->GetParam(Id(PartnerPortNotifyParam)).toBool(), false);
    port->open(portName, baud);
    auto *connection = new TConnection(port, port);
    // Opened first and moved afterwards: moveToThread has to be called from the thread the object
    // lives in, and from then on the port's events are handled in the comms thread. Without that
    // thread the port stays where it was made.
    if (m_ecuCommsThread)
        port->moveToThread(m_ecuCommsThread);
    return connection;
}

// The chain ends at the first missing link: the manager, its client 0 or the port. The outcome is
// stored in the channel's slot even when it is null, so the slot reflects the latest attempt.
TConnection *TFeatureManager::CreateTarkelChannelConnection(int channel)
{
    if (channel < 0 || channel >= ChannelCount)
        return nullptr;
    const QString name = ConfigManager->GetParam(Id(ChannelECUNameParam + channel)).toString();
    TISO_Manager_client *link = m_isoManager ? m_isoManager->GetJINClient(0) : nullptr;
    TPort *port = link ? link->CreatePort(name, m_ecuCommsThread) : nullptr;
    TConnection *connection = port ? new TConnection(port, port) : nullptr;
    m_channelConnections[channel] = connection;
    return connection;
}

// Partner controllers use slot 0 of the same array that the Tarkel channels fill by number, so the
// panel check keeps a Tarkel channel's connection from being returned here.
TConnection *TFeatureManager::GetKinletConnection()
{
    return UsesKinletPanel() ? m_channelConnections[0] : nullptr;
}

// Prescription-map thread.

void TFeatureManager::StartVRCThread()
{
    // The write lock spans the test and the creation, so two callers cannot each make a thread.
    // IsVRCAvailable runs under it, and must therefore never take m_lock. A thread that exists but
    // is not running is started without asking again whether the feature is enabled.
    QWriteLocker locker(&m_lock);
    if (!m_vrcThread && IsVRCAvailable(nullptr))
        m_vrcThread = new TVRCThread;
    if (m_vrcThread && !m_vrcThread->isRunning())
        m_vrcThread->start(QThread::LowPriority);
}

TVRCThread *TFeatureManager::GetVRCThread()
{
    QReadLocker locker(&m_lock);
    return m_vrcThread;
}

bool TFeatureManager::IsVRCReady()
{
    QReadLocker locker(&m_lock);
    return IsVRCAvailable(nullptr) && m_vrcThread && m_vrcThread->IsAnyChannelReady();
}

bool TFeatureManager::IsVRCChannelReady(int channel)
{
    QReadLocker locker(&m_lock);
    return IsVRCAvailable(nullptr) && m_vrcThread && m_vrcThread->IsChannelReady(channel);
}

// Looks at the thread alone, unlike IsVRCReady: a ready channel counts even when IsVRCAvailable
// would say no.
bool TFeatureManager::IsAnyPrescriptionReady()
{
    TVRCThread *thread = GetVRCThread();
    return thread && thread->IsAnyChannelReady();
}

// Asks the thread to stop without waiting for it and keeps the object; DeleteVRCThread is the call
// that waits.
void TFeatureManager::StopVRCThread()
{
    QReadLocker locker(&m_lock);
    if (m_vrcThread)
        m_vrcThread->Stop();
}

void TFeatureManager::DeleteVRCThread()
{
    // The thread asks for the crop sensors while it winds down, so it is stopped and
    // awaited without the lock.
    if (TVRCThread *thread = GetVRCThread()) {
        thread->Stop();
        thread->wait();
    }
    QWriteLocker locker(&m_lock);
    delete m_vrcThread;
    m_vrcThread = nullptr;
}

// The first test that fails gives the reason. Enabled task data can stand in for rate control, but
// a harvester is refused in either case. The reason is written only on refusal, so the caller's
// text is left as it was when the result is true, and null is accepted. Callers may hold m_lock,
// so nothing here may take it.
bool TFeatureManager::IsVRCAvailable(QString *reason)
{
    QString text;
    if (!m_features || !m_features->IsEnabled(Feature(VRCFeature)))
        text = tr("VRC feature is not enabled.");
    else if (!IsTaskDataEnabled() && !IsRateControlAvailable())
        text = tr("The selected implement does not support VRC.");
    else if (UsesYieldMonitorPanel())
        text = tr("Yield monitoring does not support VRC");
    if (reason && !text.isEmpty())
        *reason = text;
    return text.isEmpty();
}

// Crop sensors.

void TFeatureManager::AddSensor(TSensorIF *sensor)
{
    QWriteLocker locker(&m_lock);
    m_sensors.append(sensor);
}

int TFeatureManager::GetSensorCount()
{
    QReadLocker locker(&m_lock);
    return m_sensors.size();
}

TSensorIF *TFeatureManager::GetSensor(int index)
{
    QReadLocker locker(&m_lock);
    return index >= 0 && index < m_sensors.size() ? m_sensors[index] : nullptr;
}

// Returns the first sensor of the kind in the order AddSensor received them; a second one of the
// same kind is reached only by index.
TSensorIF *TFeatureManager::FindSensor(int kind)
{
    QReadLocker locker(&m_lock);
    // qAsConst keeps the loop from detaching the shared list, which would modify it under a mere
    // read lock.
    for (TSensorIF *sensor : qAsConst(m_sensors)) {
        if (sensor && sensor->GetSensorKind() == kind)
            return sensor;
    }
    return nullptr;
}

// Guide-lock pattern.

bool TFeatureManager::EnsureGuidelock()
{
    // Without the feature no pattern is made, but one made earlier still counts as present.
    if (!m_features || !m_features->IsAvailable(Feature(GuidelockFeature)))
        return m_guidelock != nullptr;
    if (m_guidelock)
        return true;
    m_guidelock = new TGuidelock;
    // Only the path active now records into the pattern; paths chosen later keep none.
    const int slot = Param(ActivePathParam);
    // The slot comes from a parameter, so both the array bound and an empty entry are tested
    // before the path's own lock is taken. The result is true either way, since the pattern exists
    // even when no path is active.
    if (slot >= 0 && slot < TPath::BoomCount && PathPtr[slot]) {
        QWriteLocker locker(&PathPtr[slot]->lock);
        PathPtr[slot]->guidelock = m_guidelock;
    }
    return true;
}

// Panels of the GUI plug-ins.

bool TFeatureManager::UsesScraperPanel()
{
    return Param(ControllerTypeParam) == ScraperController && Param(ImplementTypeParam) == Scraper;
}

bool TFeatureManager::UsesKinletPanel()
{
    return IsKinletController(TParamGetter());
}

bool TFeatureManager::IsKinletController(const TBaseParamGetter &src)
{
    // The leading :: picks the free function above. Inside the class the plain name finds the
    // member IsPartnerController, which takes no argument and hides the free one.
    return ::IsPartnerController(ControllerType(src));
}

// Unlike the spreader and seeder panels this one also needs rate control, so a Tarkel sprayer
// whose only channel is of kind 2 gets no panel unless its capabilities entry enables rates.
bool TFeatureManager::UsesSprayerPanel()
{
    return Param(ControllerTypeParam) == TarkelController && Param(ImplementTypeParam) == Sprayer
        && IsRateControlAvailable();
}

bool TFeatureManager::UsesSpreaderPanel()
{
    return Param(ControllerTypeParam) == TarkelController && Param(ImplementTypeParam) == Spreader;
}

bool TFeatureManager::UsesSeederPanel()
{
    return Param(ControllerTypeParam) == ZephonController && Param(ImplementTypeParam) == Seeder;
}

bool TFeatureManager::UsesISOBUSPanel()
{
    return Param(ControllerTypeParam) == ISOBUSController;
}

bool TFeatureManager::UsesYieldMonitorPanel()
{
    return Param(ControllerTypeParam) == HarvesterController;
}

// Rate channels.

bool TFeatureManager::IsRateControlAvailable()
{
    return IsRateControlAvailable(TParamGetter());
}

// A positive entry 3 of the capabilities settles the answer by control mode alone: modes 0 and 2
// have rates. Otherwise the controller and implement types decide. Without that entry a Zephon
// seeder gives true, an ISOBUS seeder false, and a sprayer with a single channel of kind 2 false
// under any controller.
bool TFeatureManager::IsRateControlAvailable(const TBaseParamGetter &src)
{
    if (src.GetParamIndexed(Id(ImplementCapabilitiesParam), 3).toInt() > 0) {
        const int mode = ParamInt(src, ControlModeParam);
        return mode == 0 || mode == 2;
    }
    const int type = ControllerType(src);
    const bool controllerRates = type != ISOBUSController && type != NoController;
    switch (ImplementType(src)) {
    case Sprayer:
        return !IsSingleKind2Channel(src) && controllerRates;
    case Spreader:
    case Seeder:
        return controllerRates;
    default:
        return false;
    }
}

int TFeatureManager::GetRateChannelCount()
{
    return GetRateChannelCount(TParamGetter());
}

int TFeatureManager::GetRateChannelCount(const TBaseParamGetter &src)
{
    const int count = ProductChannelCount(src);
    if (ControllerType(src) == ISOBUSController || UsesYieldMonitorPanel() || IsKinletController(src))
        return count;
    switch (ImplementType(src)) {
    case Sprayer: {
        int rated = 0;
        // Counts flagged channels whatever their position: flags on channels 0 and 2 of three give
        // 2.
        for (int channel = 0; channel < count; ++channel) {
            if (src.GetParamIndexed(Id(ChannelRateParam), channel).toBool())
                ++rated;
        }
        return rated;
    }
    case Spreader:
        return ParamInt(src, SpreaderBinCountParam);
    case ImplementKind3:
        return IsSingleKind2Channel(src) ? 0 : count;
    case Seeder:
        // The shared tank takes one off the count: four tanks with the setting on give 3.
        return ParamInt(src, SeederTankCountParam) - (src.GetParam(Id(SharedTankParam)).toBool() ? 1 : 0);
    default:
        return 0;
    }
}

QList<int> TFeatureManager::GetRateChannels(bool all)
{
    return GetRateChannels(TParamGetter(), all);
}

// Builds the list in two parts: the product channels that pass the implement's test, then the
// auxiliary ones. With all set, disabled product channels are included, but auxiliary ones still
// need AuxiliaryEnabledParam because they are asked for with all false. A sprayer with enabled
// channels of kinds 0, 2 and 0 and two enabled auxiliary channels gives 0, 2, 8, 9.
QList<int> TFeatureManager::GetRateChannels(const TBaseParamGetter &src, bool all)
{
    const int type = ControllerType(src);
    const bool everyChannel = type == ISOBUSController || type == HarvesterController || IsKinletController(src);
    const int implement = ImplementType(src);
    const int bins = ParamInt(src, SpreaderBinCountParam);
    QList<int> channels;
    const int count = ProductChannelCount(src);
    for (int channel = 0; channel < count; ++channel) {
        if (!all && !IsChannelEnabled(src, channel))
            continue;
        bool take = everyChannel;
        if (!everyChannel) {
            switch (implement) {
            case Sprayer:
            case ImplementKind3:
                take = ChannelKind(src, channel) != 2;
                break;
            case Spreader:
                // Channel kinds play no part for a spreader: four channels with two bins give 0
                // and 1.
                take = channel < bins;
                break;
            case Seeder:
                take = true;
                break;
            default:
                break;
            }
        }
        if (take)
            channels.append(channel);
    }
    return channels + GetAuxiliaryChannels(src, false);
}

QList<int> TFeatureManager::GetAuxiliaryChannels(bool all)
{
    return GetAuxiliaryChannels(TParamGetter(), all);
}

// Numbers run on from FirstAuxiliaryChannel, so two auxiliary channels are 8 and 9. Channel 9 is
// already past the per-channel arrays and parameters, which is why lookups by these numbers have
// to test against ChannelCount. A count of zero or less gives an empty list.
QList<int> TFeatureManager::GetAuxiliaryChannels(const TBaseParamGetter &src, bool all)
{
    QList<int> channels;
    if (!all && !src.GetParam(Id(AuxiliaryEnabledParam)).toBool())
        return channels;
    const int count = ParamInt(src, AuxiliaryCountParam);
    for (int index = 0; index < count; ++index)
        channels.append(FirstAuxiliaryChannel + index);
    return channels;
}

// The pairs keep the original boom numbers, so an excluded type leaves a gap: three booms with the
// middle one excluded give 0 and 2.
QList<QPair<int, EImplementBoomType>> TFeatureManager::GetBooms(QSet<EImplementBoomType> excluded)
{
    QList<QPair<int, EImplementBoomType>> booms;
    const int count = qMin(Param(BoomCountParam), BoomCount);
    for (int boom = 0; boom < count; ++boom) {
        const auto type = static_cast<EImplementBoomType>(Param(BoomTypeParam + boom));
        if (!excluded.contains(type))
            booms.append(qMakePair(boom, type));
    }
    return booms;
}

QList<int> TFeatureManager::GetBoomChannels(int boom, bool all)
{
    return GetBoomChannels(TParamGetter(), boom, all);
}

QList<int> TFeatureManager::GetBoomChannels(const TBaseParamGetter &src, int boom, bool all)
{
    QList<int> channels;
    for (int channel : GetRateChannels(src, all)) {
        // Only channels 0 to 8 have a boom parameter; the numbers after it are other
        // channel parameters.
        if (channel < ChannelCount && src.GetParamIndexed(Id(ChannelBoomParam), channel).toInt() == boom)
            channels.append(channel);
    }
    return channels;
}

// Serves the three counters below, which differ only in their kinds. Auxiliary channels are not
// looked at, and a kind in none of the lists, such as 2, is counted by none of them.
int TFeatureManager::CountChannelsOfKinds(std::initializer_list<int> kinds, bool enabledOnly) const
{
    const TParamGetter active;
    const int count = ProductChannelCount(active);
    int counted = 0;
    for (int channel = 0; channel < count; ++channel) {
        if (enabledOnly && !IsChannelEnabled(active, channel))
            continue;
        const int kind = ChannelKind(active, channel);
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            ++counted;
    }
    return counted;
}

int TFeatureManager::CountChannelsOfKinds46(bool enabledOnly)
{
    return CountChannelsOfKinds({4, 6}, enabledOnly);
}

int TFeatureManager::CountLiquidChannels(bool enabledOnly)
{
    return CountChannelsOfKinds({0, 1, 7}, enabledOnly);
}

int TFeatureManager::CountNH3Channels(bool enabledOnly)
{
    return CountChannelsOfKinds({8}, enabledOnly);
}

// A product key replaces only the first rate with the product's value; the second still comes from
// the live channel parameters. Kinds 7 and 8 need both values above zero when their rate mode is 1
// to 4, other kinds just the first. For channel 2 in mode 1 the second value is parameter 7820 +
// 2, or 7822.
bool TFeatureManager::HasPositiveRate(int channel, const QString &productKey)
{
    // The tank count limits the channel to what is configured, ChannelCount to the run of
    // parameters that the channel is added to below.
    if (channel < 0 || channel >= Param(SeederTankCountParam) || channel >= ChannelCount)
        return false;
    const double first = productKey.isEmpty()
        ? ConfigManager->GetParam(Id(ChannelFirstRateParam + channel)).toDouble()
        : ConfigManager->GetProductChannelValue(productKey, channel, 0).toDouble();
    const bool positive = first > 0;
    const int kind = Param(ChannelKindParam + channel);
    if (kind != 7 && kind != 8)
        return positive;
    int secondParam;
    switch (Param(ChannelRateModeParam + channel)) {
    case 3:
        secondParam = ChannelSecondRateAParam;
        break;
    case 1:
    case 2:
    case 4:
        secondParam = ChannelSecondRateBParam;
        break;
    default:
        return positive;
    }
    return positive && ConfigManager->GetParam(Id(secondParam + channel)).toDouble() > 0;
}

// Seeder drives.

int TFeatureManager::GetDriveECUKind(int drive)
{
    // Outside 4 to 7 the number alone decides: drives 0 to 3 are kind 1, those from 8 on kind 2.
    // The middle four depend on the ECU configuration, so drive 5 is kind 1 in configuration 4,
    // kind 2 in 3 and kind 3 in 5.
    if (drive < 0)
        return 0;
    if (drive <= 3)
        return 1;
    if (drive > 7)
        return 2;
    switch (Param(DriveECUConfigurationParam)) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 3:
        return 2;
    case 5:
        return 3;
    default:
        return 0;
    }
}

int TFeatureManager::FindChannelOfDrive(int drive)
{
    // A negative drive number marks a channel without a drive; it names no drive.
    if (drive < 0)
        return -1;
    // When two channels name the same drive, the lower channel is returned.
    const int count = ProductChannelCount(TParamGetter());
    for (int channel = 0; channel < count; ++channel) {
        if (Param(ChannelDriveParam + channel) == drive)
            return channel;
    }
    return -1;
}

// The tests narrow step by step. Drive 0 is refused when its setting is on and some tank has the
// calibration flag. Outside family 1 the drive must then be of kind 1. A drive that no channel
// uses, or whose channel has source 2, is allowed after that; otherwise the channel needs drive
// mode 2.
bool TFeatureManager::IsCalibrationDriveAllowed(int drive)
{
    const int channel = FindChannelOfDrive(drive);
    if (drive == 0 && ConfigManager->GetParam(Id(CalibrationDriveEnabledParam)).toBool()) {
        const int tanks = Param(SeederTankCountParam);
        for (int tank = 0; tank < tanks; ++tank) {
            if (ConfigManager->GetParam(Id(TankCalibrationParam + tank)).toBool())
                return false;
        }
    }
    if (Param(ZephonFamilyParam) != 1 && GetDriveECUKind(drive) != 1)
        return false;
    if (channel == -1 || Param(ChannelDriveSourceParam + channel) == 2)
        return true;
    return Param(ChannelDriveModeParam + channel) == 2;
}

void TFeatureManager::CheckCalibrationDrive()
{
    const QVariant stored = ConfigManager->GetParam(Id(CalibrationDriveParam));
    // An invalid value would convert to 0, which is a real drive, so it is turned into -1, the
    // number for no drive.
    const int drive = stored.isValid() ? stored.toInt() : -1;
    if (drive >= 0 && !IsCalibrationDriveAllowed(drive))
        ConfigManager->SetParam(Id(CalibrationDriveParam), -1, true);
}

// Down force.

int TFeatureManager::GetDownForceSetting()
{
    // Presence decides, not the value, so a job setting of 0 still overrides the implement's.
    return ConfigManager->HasParam(Id(JobDownForceParam)) ? Param(JobDownForceParam) : Param(ImplementDownForceParam);
}

int TFeatureManager::GetDownForceSetting(const TBaseParamGetter &implement, const TBaseParamGetter &job)
{
    return job.HasParam(Id(JobDownForceParam)) ? ParamInt(job, JobDownForceParam)
                                               : ParamInt(implement, ImplementDownForceParam);
}

// Rate sources.

bool TFeatureManager::IsRateSourceAllowed(int option, int channel)
{
    return RateSourceAllowed(option, channel, false);
}

bool TFeatureManager::IsRateSourceAllowedOnChannel(int option, int channel)
{
    return RateSourceAllowed(option, channel, true);
}

// Option 0 is a prescription, 1 rate control and 2 a third source; the channel's kind decides
// which apply. With onChannel set, a prescription must be ready on this very channel, otherwise
// general availability is enough. The lambdas run only in the cases that call them, so the locks
// and parameter reads behind them are skipped elsewhere.
bool TFeatureManager::RateSourceAllowed(int option, int channel, bool onChannel)
{
    if (option < 0 || option > 2 || channel < 0 || channel >= ChannelCount)
        return false;
    const auto prescription = [&] { return onChannel ? IsVRCChannelReady(channel) : IsVRCAvailable(nullptr); };
    const auto rate = [this] { return IsRateControlAvailable(); };
    const auto notKinlet = [this] { return !UsesKinletPanel(); };
    switch (Param(ChannelKindParam + channel)) {
    case 0:
    case 4:
        return option == 0 ? prescription() : option == 1 ? rate() : notKinlet();
    case 3:
        return option == 1 ? rate() : option == 2 && notKinlet();
    case 5:
        // Kind 5 has no third source. Enabled task data changes the other two: asked for a given
        // channel, it allows option 0 without a ready prescription, and it blocks option 1 in both
        // forms of the question.
        if (option == 0)
            return prescription() || (onChannel && IsTaskDataEnabled());
        return option == 1 && rate() && !IsTaskDataEnabled();
    case 6:
        return option == 0 ? prescription() : option == 1 && rate();
    case 7:
    case 8:
        if (option == 2)
            return notKinlet() && IsThirdRateSourceAllowed(channel);
        return option == 0 ? prescription() : rate();
    case 10:
        // Options 1 and 2 pass here without a look at rate control or the panel in use.
        return option != 0;
    default:
        return false;
    }
}

// Restricts only Zephon controllers of family 0. There drive mode 1 rules the source out, mode 0
// leaves it to the ECU's model and status, and the other modes allow it.
bool TFeatureManager::IsThirdRateSourceAllowed(int channel)
{
    if (Param(ControllerTypeParam) != ZephonController || Param(ZephonFamilyParam) != 0)
        return true;
    switch (Param(ChannelDriveModeParam + channel)) {
    case 1:
        return false;
    case 0: {
        const QString model = ConfigManager->GetParam(Id(ChannelECUModelParam + channel)).toString();
        if (!model.contains(QLatin1String("J7W")) && !model.contains(QLatin1String("QSU-2")))
            return true;
        // The rate logic must stay in place while its status is read. RateLogicLocked is used
        // because GetRateLogic would take the lock again. A missing logic counts as allowed; only
        // a status of exactly -1 refuses.
        QReadLocker locker(&m_lock);
        const TBaseECURateLogic *logic = RateLogicLocked(channel);
        return !(logic && logic->GetChannelStatus(0).Status == -1.0f);
    }
    default:
        return true;
    }
}

// Names, product checks and messages.

bool TFeatureManager::IsSeederTankActive(int channel)
{
    return Param(ImplementTypeParam) == Seeder && HasPositiveRate(channel, QString());
}

// Joins the ECU's model, in some configurations the ECU's number, and the drive's number on that
// ECU. In configuration 1, drive 5 is kind 1 and above the first four, so the ECU is 2 and the
// drive 5 % 4 + 1 = 2: "QDU-5 2 - Drive 2".
QString TFeatureManager::GetDriveName(int drive)
{
    const int kind = GetDriveECUKind(drive);
    QString prefix;
    switch (kind) {
    case 1:
        prefix = QStringLiteral("QDU-5");
        break;
    case 2:
        prefix = QStringLiteral("QSU-2");
        break;
    case 3:
        prefix = QStringLiteral("J7W");
        break;
    default:
        break;
    }

    int number = drive + 1;
    switch (Param(DriveECUConfigurationParam)) {
    case 1:
    case 4:
        number = drive % 4 + 1;
        if (kind == 1)
            prefix += QStringLiteral(" %1").arg(drive < 4 ? 1 : 2);
        break;
    case 2:
        if (kind == 2)
            number = drive % 2 + 1;
        break;
    case 3:
        // Numbers restart every two drives here. Drives 4 and 5 belong to the first ECU and later
        // ones to the second, so drive 6 is drive 1 of ECU 2.
        if (kind == 2) {
            number = drive % 2 + 1;
            prefix += QStringLiteral(" %1").arg(drive <= 5 ? 1 : 2);
        }
        break;
    case 5:
        if (kind == 3)
            number = drive < 4 ? drive + 1 : drive - 3;
        break;
    default:
        break;
    }
    return prefix + QStringLiteral(" - ") + tr("Drive %1").arg(number);
}

QString TFeatureManager::GetZephonDriveName(int drive)
{
    // Four drives to an ECU, both numbers counted from 1: drive 5 becomes drive 2 of ECU 2.
    return tr("Zephon RK-62 %1").arg(drive / 4 + 1) + QStringLiteral(" - ") + tr("Drive %1").arg(drive % 4 + 1);
}

QString TFeatureManager::GetChannelName(int channel, bool withNumber, const QString &fallback)
{
    return ComposeChannelName(channel, withNumber, ConfigManager->GetParam(Id(NameTanksByProductParam)).toBool(),
                              fallback);
}

QString TFeatureManager::GetTankWord()
{
    const int type = Param(ImplementTypeParam);
    // The bins setting matters only for a seeder; a spreader has bins regardless of it.
    const bool bins = type == Spreader || (type == Seeder && ConfigManager->GetParam(Id(SeederBinsParam)).toBool());
    return bins ? QStringLiteral("Bin") : QStringLiteral("Tank");
}

QString TFeatureManager::GetChannelDisplayName(int channel, bool withNumber, const QString &fallback)
{
    return GetChannelName(channel, withNumber, fallback);
}

QString TFeatureManager::GetChannelSideLabel(int channel, int side)
{
    QString sideText;
    if (side == 0)
        sideText = tr("Left") + QLatin1Char(' ');
    else if (side == 1)
        sideText = tr("Right") + QLatin1Char(' ');
    // All three texts go in with one arg call, so a percent sign and digit inside a tank name are
    // not taken for a placeholder. Channel 0 on side 0 gives "1:Left " and the name.
    return QStringLiteral("%1:%2%3").arg(QString::number(channel + 1), sideText,
                                         GetChannelName(channel, false, QString()));
}

// Naming by product applies only to kinds 0, 4, 6, 7 and 8; the rest use the stored channel name.
// When it applies, a given fallback wins over the lookup of the tank's product. A name left empty
// by either route is replaced, so callers have a text to show.
QString TFeatureManager::ComposeChannelName(int channel, bool withNumber, bool byProduct, const QString &fallback)
{
    QString name;
    switch (Param(ChannelKindParam + channel)) {
    case 0:
    case 4:
    case 6:
    case 7:
    case 8:
        if (!byProduct) {
            name = ConfigManager->GetParam(Id(ChannelNameParam + channel)).toString();
        } else if (!fallback.isEmpty()) {
            name = fallback;
        } else {
            int tank = channel;
            // Only the last configured channel can stand for the shared tank. FindTankGroup counts
            // tanks from 1, so its 2 means index 1, and its 0 for nothing found becomes -1, which
            // the range test below rejects.
            if (Param(ChannelCountParam) == channel + 1 && ConfigManager->GetParam(Id(SharedTankParam)).toBool())
                tank = FindTankGroup() - 1;
            // A tank group number that names no tank must not read another
            // parameter's value as a product key.
            if (tank >= 0 && tank < ChannelCount) {
                const QString key = ConfigManager->GetParam(Id(TankProductParam + tank)).toString();
                name = ConfigManager->GetProductParam(key, ProductNameAttribute).toString();
            }
        }
        break;
    default:
        name = ConfigManager->GetParam(Id(ChannelNameParam + channel)).toString();
        break;
    }
    if (name.isEmpty())
        name = tr("Empty");
    return withNumber ? QStringLiteral("%1: %2").arg(QString::number(channel + 1), name) : name;
}

// Group n is text n - 1 of the chosen set, and an empty text met on the way ends the search with
// 0. The text is split at slashes; in each part the first word is the possible result and the
// words after it are compared with the tank count. With 6 tanks the text "1 5/2 6" gives 2.
int TFeatureManager::FindTankGroup()
{
    const int wanted = Param(TankGroupNumberParam);
    const int base = ConfigManager->GetParam(Id(TankGroupsGroupedParam)).toBool() ? GroupedTankGroupTextParam
                                                                                  : TankGroupTextParam;
    const int sought = Param(SeederTankCountParam);
    // Each set holds TankGroupTexts texts; the parameters after a set are not its texts.
    for (int i = 0; i < TankGroupTexts; ++i) {
        const QString text = ConfigManager->GetParam(Id(base + i)).toString();
        if (text.isEmpty())
            return 0;
        if (wanted != i + 1)
            continue;
        int result = 0;
        for (const QString &part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part.length() <= 1)
                continue;
            const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int w = 1; w < words.size(); ++w) {
                if (words.at(w).toInt() == sought) {
                    // Only the word loop ends here, so a later part that matches too overwrites
                    // this result.
                    result = words.at(0).toInt();
                    break;
                }
            }
        }
        return result;
    }
    return 0;
}

bool TFeatureManager::IsChannelECUOfKind(int channel, unsigned kind)
{
    const QString text = ConfigManager->GetParam(Id(ChannelECUModelParam + channel)).toString();
    const bool j7w = text.contains(QLatin1String("J7W"));
    // Kinds 0 and 3 exclude only models that name J7W, while 1, 2, 4 and 5 exclude QSU-2 as well.
    // An empty model text passes for all six.
    switch (kind) {
    case 0:
    case 3:
        return !j7w;
    case 1:
    case 2:
    case 4:
    case 5:
        return !j7w && !text.contains(QLatin1String("QSU-2"));
    default:
        return false;
    }
}

QString TFeatureManager::GetControllerTypeName(int type)
{
    switch (type) {
    case TarkelController:
        return QStringLiteral("Tarkel");
    case ISOBUSController:
        return QStringLiteral("ISOBUS");
    case NoController:
        return tr("None");
    case ZephonController:
        return Param(ZephonFamilyParam) == 1 ? QStringLiteral("Zephon") : QStringLiteral("VX-3");
    case FirstPartnerController:
        return QStringLiteral("Raven");
    case VaderstadController:
        // 0xE4 is the letter ä; given as a number, it does not depend on the encoding of the
        // source.
        return QStringLiteral("V%1derstad").arg(QChar(0xE4));
    case AmatronController:
        return QStringLiteral("Amatron+");
    case 7:
        return QStringLiteral("Hardi");
    case 8:
        return QStringLiteral("Bogballe");
    case KvernelandController:
        return QStringLiteral("Kverneland");
    case 10:
        return QStringLiteral("LH5000");
    case 11:
        return QStringLiteral("Flexicoil");
    case BravoController:
        return QStringLiteral("Bravo");
    case LastPartnerController:
        return QStringLiteral("Kuhn");
    case ScraperController:
        return tr("Scraper");
    case RemoteECUController: {
        // Both the controller and its remote manager may be absent, and then the fixed text below
        // is returned.
        const TRemoteViewECUManager *remoteECU = VerdaControllerPtr ? VerdaControllerPtr->m_remoteViewECUManager : nullptr;
        return remoteECU ? remoteECU->GetECUType() : QStringLiteral("WIN32");
    }
    case HarvesterController:
        return tr("Harvester");
    default:
        return QString();
    }
}

// Stops at the first difference and returns true even when there is no window to show, since the
// window is made only with the wizard feature. Disabled channels and products without a name are
// skipped. Within the tolerance, 12.5 agrees with 12.50000001 but conflicts with 12.6.
bool TFeatureManager::CheckProductRateConflicts()
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (!ConfigManager->GetParam(Id(ChannelEnabledParam + channel)).toBool())
            continue;
        const QString key = ConfigManager->GetParam(Id(TankProductParam + channel)).toString();
        if (ConfigManager->GetProductParam(key, ProductNameAttribute).toString().isEmpty())
            continue;
        for (int rate = 0; rate < 3; ++rate) {
            const double product = ConfigManager->GetProductParam(key, ProductRateAttributes[rate]).toDouble();
            const double used = ConfigManager->GetChannelValue(channel, ChannelRateValues[rate]).toDouble();
            if (std::abs(product - used) > RateTolerance) {
                if (m_productRateConflict)
                    m_productRateConflict->ShowWindow(true);
                return true;
            }
        }
    }
    return false;
}

void TFeatureManager::ShowMessage(const QString &title, const QString &text)
{
    // One dialog is made on first use and then reused, so a new message replaces the text of the
    // one before it.
    if (!m_messageDialog) {
        m_messageDialog = new TMessageDialog(MainScreen, QString(), QString(), TMessageDialog::OkDialog, false,
                                             QPixmap());
        m_messageDialog->Setup();
    }
    m_messageDialog->SetTitle(title);
    m_messageDialog->SetMessage(text);
    m_messageDialog->ShowWindow(true);
}

// Signals relayed for the central controller and the plug-ins.

void TFeatureManager::EmitRateControlInterfacesChanged()
{
    emit ISOTCRateControlInterfacesChanged();
}

void TFeatureManager::EmitJobUnloaded()
{
    emit JobUnloaded();
}

void TFeatureManager::EmitJobLoading()
{
    emit JobLoading();
}

void TFeatureManager::EmitLoadNewJobRelatedData()
{
    emit LoadNewJobRelatedData();
}

void TFeatureManager::EmitLoadJobRelatedData()
{
    emit LoadJobRelatedData();
}

void TFeatureManager::EmitResetJobRelatedData(EAreaCountersSetting acs)
{
    emit ResetJobRelatedData(acs);
}

void TFeatureManager::EmitResetTCServerRequest()
{
    emit ResetTCServerRequest();
}

void TFeatureManager::OnBrightnessChanged(double value)
{
    emit BrightnessChanged(value);
}

void TFeatureManager::OnRemoteCdsUploadCompleted()
{
    emit RemoteCdsUploadCompleted();
}

// Slots served by the implement-logic plug-ins and the task controller.

void TFeatureManager::UpdateProductNames()
{
    // Emptied first, so channels that lost their drive or product name drop out of the map.
    m_productNames.clear();
    const int count = GetRateChannelCount();
    for (int channel = 0; channel < count; ++channel) {
        if (Param(ChannelDriveParam + channel) < 0)
            continue;
        const QString key = ConfigManager->GetParam(Id(TankProductParam + channel)).toString();
        const QString name = ConfigManager->GetProductParam(key, ProductNameAttribute).toString();
        if (!name.isEmpty())
            m_productNames.insert(channel, name);
    }
}

// Runs when a tank name, a tank product or the naming mode changes, as connected in the
// constructor. The texts are collected in a new map each time, so channels without a drive are
// absent from what the alarm manager receives.
void TFeatureManager::UpdateAlarmDynamicText()
{
    UpdateProductNames();
    QMap<int, QString> texts;
    // The same setting selects product names in GetChannelName, so those come with the channel's
    // number in front: channel 0 reads "1: " and the product's name.
    const bool withNumber = ConfigManager->GetParam(Id(NameTanksByProductParam)).toBool();
    const int count = GetRateChannelCount();
    for (int channel = 0; channel < count; ++channel) {
        if (Param(ChannelDriveParam + channel) >= 0)
            texts.insert(channel, GetChannelName(channel, withNumber, QString()));
    }
    if (m_alarms)
        m_alarms->SetChannelNames(texts);
}

namespace {

constexpr int SectionControlChannelParam = 6574;
constexpr int WheelSensorChannelParam = 6575;
constexpr int CondensedBoom0Param = 6445;
constexpr int FirstSectionCountParam = 48;
// A profile has at most nine product channels.
constexpr int ProfileMaxChannels = 9;

constexpr int MainTankKind = 0;

QVariant ProfileParam(const QString &profilePath, int id)
{
    // Without a ConfigManager the result is an invalid value, which ProfileInt turns into 0.
    return ConfigManager ? ConfigManager->GetParamFromFile(Id(id), profilePath) : QVariant();
}

int ProfileInt(const QString &profilePath, int id)
{
    return ProfileParam(profilePath, id).toInt();
}

// Whether a profile path names a profile whose implement type is not type: such a
// profile is not judged by the checks of that type.
bool IsOtherImplementType(const QString &profilePath, int type)
{
    return !profilePath.isEmpty() && ProfileInt(profilePath, ImplementTypeParam) != type;
}

} // namespace

// True means that the profile fits the console; error must not be null, as it is written without a
// test. Section counts are checked whatever the controller. After that a Zephon profile is judged
// on seeder support and tank count, a Tarkel profile on its channels, tanks, bins and ECUs, and
// any other is accepted.
bool TFeatureManager::ValidateImplementCapabilities(const QString &profilePath, QString *error)
{
    const SRateSectionCapabilities capabilities =
        m_features ? m_features->GetRateSectionCapabilities() : SRateSectionCapabilities();
    const int controllerType = ProfileInt(profilePath, ControllerTypeParam);
    const int channelCount = ProfileInt(profilePath, ChannelCountParam);
    int kinds[ProfileMaxChannels] = {};
    // The array holds nine kinds, so a larger stored count is cut for reading them. The console
    // limits further down still use the count as stored.
    const int knownChannels = qBound(0, channelCount, ProfileMaxChannels);
    for (int channel = 0; channel < knownChannels; ++channel)
        kinds[channel] = ProfileInt(profilePath, ChannelKindParam + channel);
    const int sectionControlChannel = ProfileInt(profilePath, SectionControlChannelParam);
    const int wheelSensorChannel = ProfileInt(profilePath, WheelSensorChannelParam);

    *error = QString();
    const int booms = ProfileInt(profilePath, BoomCountParam);
    for (int boom = 0; boom < booms; ++boom) {
        if (ProfileInt(profilePath, FirstSectionCountParam + boom) > capabilities.maxSections) {
            *error = tr("Console supports a maximum of %1 sections").arg(capabilities.maxSections);
            return false;
        }
    }

    if (controllerType == ZephonController) {
        if (IsOtherImplementType(profilePath, Seeder))
            return true;
        if (!capabilities.seederSupported) {
            *error = tr("Seeder implement profile is not supported on this console.");
            return false;
        }
        // The cast turns a negative count into a very large number, so it is rejected along with
        // counts above the limit.
        if (unsigned(channelCount) > capabilities.maxSeederTanks) {
            *error += tr("Console supports a maximum of %1 seeder tanks.\n").arg(capabilities.maxSeederTanks);
            return false;
        }
        return true;
    }
    if (controllerType != TarkelController)
        return true;

    bool result = true;
    if (channelCount == 1 && kinds[0] == 2) {
        result = sectionControlChannel == 0 && wheelSensorChannel == 0;
    } else {
        // These three return true when they find a problem, hence the negations. Evaluation stops
        // at the first problem, and its message stays in error.
        result = !CheckMainTankPresentInProfile(error, kinds, knownChannels, profilePath)
            && !CheckSectionControlChannelInProfile(error, sectionControlChannel, kinds, knownChannels, profilePath)
            && !CheckWheelSensorChannelInProfile(error, wheelSensorChannel, kinds, knownChannels, profilePath);
    }
    if (!IsOtherImplementType(profilePath, Sprayer)) {
        if (!capabilities.sprayerSupported) {
            *error = tr("Sprayer implement profile is not supported on this console.");
            return false;
        }
        if (unsigned(channelCount) > capabilities.maxSprayerTanks) {
            *error += tr("Console supports a maximum of %1 sprayer tanks.\n").arg(capabilities.maxSprayerTanks);
            // Validation goes on, so error can collect several limits, one to a line. A type the
            // console does not support at all ends it at once and replaces the text.
            result = false;
        }
    }
    if (!IsOtherImplementType(profilePath, Spreader)) {
        if (!capabilities.spreaderSupported) {
            *error = tr("Spreader implement profile is not supported on this console.");
            return false;
        }
        if (ProfileParam(profilePath, SpreaderBinCountParam).toUInt() > capabilities.maxSpreaderBins) {
            *error += tr("Console supports a maximum of %1 spreader bins.\n").arg(capabilities.maxSpreaderBins);
            result = false;
        }
    }
    const int ecus = FromCondensed(ProfileParam(profilePath, CondensedBoom0Param).toString()).size();
    if (ecus > capabilities.maxSectionControlECUs) {
        *error += tr("Console supports a maximum of %1 Tarkels for section control.\n")
                      .arg(capabilities.maxSectionControlECUs);
        return false;
    }
    return result;
}

// True reports a problem. Only a sprayer in control mode 0 or 2 needs a main tank, which is a
// channel of kind 0 among the first count entries; with a count of 0 none is found and the problem
// is reported.
bool TFeatureManager::CheckMainTankPresent(QString *error, const int *kinds, int count, int implementType,
                                           int controlMode)
{
    if (implementType != Sprayer || (controlMode != 0 && controlMode != 2))
        return false;
    if (std::find(kinds, kinds + count, MainTankKind) != kinds + count)
        return false;
    *error = tr("There must be at least one main tank in the implement.");
    return true;
}

bool TFeatureManager::CheckMainTankPresentInProfile(QString *error, const int *kinds, int count,
                                                    const QString &profilePath)
{
    const int implementType = profilePath.isEmpty() ? 0 : ProfileInt(profilePath, ImplementTypeParam);
    return CheckMainTankPresent(error, kinds, count, implementType,
                                ProfileInt(profilePath, ControlModeParam));
}

// True reports a problem. The channel number must be valid in every control mode, but has to be a
// main tank only in mode 0. With kinds 0 and 4, channel 1 is refused in mode 0 and passes in mode
// 2.
bool TFeatureManager::CheckSectionControlChannel(QString *error, int channel, const int *kinds, int count, bool skip,
                                                 int controlMode)
{
    if (skip)
        return false;
    if (channel < 0 || channel >= count) {
        *error = tr("The channel selected for section control is not a valid channel number.");
        return true;
    }
    if (controlMode != 0 || kinds[channel] == MainTankKind)
        return false;
    *error = tr("The channel selected for section control must be a main tank.");
    return true;
}

bool TFeatureManager::CheckSectionControlChannelInProfile(QString *error, int channel, const int *kinds, int count,
                                                          const QString &profilePath)
{
    if (IsOtherImplementType(profilePath, Sprayer))
        return false;
    // Without a profile path mode 0 is assumed, the one mode that demands a main tank.
    const int controlMode = profilePath.isEmpty() ? 0 : ProfileInt(profilePath, ControlModeParam);
    return CheckSectionControlChannel(error, channel, kinds, count, false, controlMode);
}

// Unlike the section control check, this one passes at once in modes other than 0 and 2, before
// the range is tested. In both of those modes the channel must be a main tank.
bool TFeatureManager::CheckWheelSensorChannel(QString *error, int channel, const int *kinds, int count, bool skip,
                                              int controlMode)
{
    if (skip || (controlMode != 0 && controlMode != 2))
        return false;
    if (channel < 0 || channel >= count) {
        *error = tr("The channel selected for the wheel sensor is not a valid channel number.");
        return true;
    }
    if (kinds[channel] == MainTankKind)
        return false;
    *error = tr("The channel selected for the wheel sensor must be a main tank.");
    return true;
}

bool TFeatureManager::CheckWheelSensorChannelInProfile(QString *error, int channel, const int *kinds, int count,
                                                       const QString &profilePath)
{
    if (IsOtherImplementType(profilePath, Sprayer))
        return false;
    return CheckWheelSensorChannel(error, channel, kinds, count, false,
                                   ProfileInt(profilePath, ControlModeParam));
}

// True reports a problem. Each pair is compared once, with case taken into account, and two empty
// names count as equal.
bool TFeatureManager::CheckUniqueChannelNames(QString *error, const QString *names, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (names[i] == names[j]) {
                *error = tr("Channel names must be unique.");
                return true;
            }
        }
    }
    return false;
}

bool TFeatureManager::CheckNameNotUsed(QString *error, const QString &name, const QString *used, int count)
{
    for (int i = 0; i < count; ++i) {
        if (used[i] == name) {
            *error = tr("The name %1 is already being used.").arg(name);
            return true;
        }
    }
    return false;
}

// True means here that the assignment is acceptable, the opposite of the checks above. Two ECUs
// with section flags 1, 0 and rate flags 1, 1 pass; with 1, 0 and 0, 1 they fail, as neither does
// both. A count of 0 fails for the same reason.
bool TFeatureManager::CheckECUControlAssignment(QString *error, const bool *section, const bool *rate,
                                                unsigned count)
{
    bool both = false;
    for (unsigned i = 0; i < count; ++i) {
        if (!section[i] && !rate[i]) {
            *error = tr("Each ECU must be configured for Section and/or Rate Control.");
            return false;
        }
        both = both || (section[i] && rate[i]);
    }
    if (!both) {
        *error = tr("There must be at least one ECU configured for both Section and Rate Control.");
        return false;
    }
    return true;
}

int TFeatureManager::GetRateSelection() const
{
    if (ConfigManager->HasParam(Id(RateSelectionParam)))
        return Param(RateSelectionParam);
    return Param(DefaultRateSelectionParam);
}

// What the map legends ask of the implement.

namespace {

constexpr int ChannelRateKindParam = 12380;
constexpr int ImplementType3 = 3;
constexpr int ImplementType6 = 6;

constexpr EUnitsContext LiquidPerArea = EUnitsContext(7);
constexpr EUnitsContext DryPerArea = EUnitsContext(6);
constexpr EUnitsContext DryPerHour = EUnitsContext(10);

void SetUnit(TUnits::TUnitInfo &unit, int type, EUnitsContext context = EUnitsContext(0))
{
    unit.unitsType = EUnitsType(type);
    unit.unitsContext = context;
}

} // namespace

bool TFeatureManager::HasRateChannels()
{
    return GetRateChannelCount() > 0;
}

void TFeatureManager::GetRateUnitInfo(int channel, TUnits::TUnitInfo &unit)
{
    GetRateUnitInfo(TParamGetter(), channel, TParamGetter(), unit);
}

// Implement types 3 and 6 settle the unit before the channel's kind is looked at. The second
// getter is used only for kind 10, as the job whose down-force setting comes before the
// implement's. The unit is cleared first, so a kind without a case leaves it cleared.
void TFeatureManager::GetRateUnitInfo(const TBaseParamGetter &src, int channel, const TBaseParamGetter &src2,
                                      TUnits::TUnitInfo &unit)
{
    unit.Clear();
    const int selector = src.GetParamIndexed(Id(ChannelRateKindParam), channel).toInt();
    switch (ImplementType(src)) {
    case ImplementType3:
        SetUnit(unit, 126);
        return;
    case ImplementType6:
        GetSeederRateUnitInfo(selector, unit);
        return;
    default:
        break;
    }
    switch (ChannelKind(src, channel)) {
    case 0:
    case 7:
        SetUnit(unit, TUnits::GetLiquidVolumePerAreaUnits(), LiquidPerArea);
        break;
    case 1:
        SetUnit(unit, 33);
        break;
    case 4:
    case 6:
        SetUnit(unit, TUnits::GetDryVolumePerAreaUnits(), DryPerArea);
        break;
    case 8:
        SetUnit(unit, 104);
        break;
    case 10:
        SetUnit(unit, GetDownForceSetting(src, src2) != 0 ? 95 : 82);
        break;
    case 11:
        GetSeederRateUnitInfo(selector, unit);
        break;
    default:
        break;
    }
}

// Used for implement type 6 and for channel kind 11. Selector 99 sets no unit type and carries its
// sign as custom text instead; an unknown selector leaves the unit cleared.
void TFeatureManager::GetSeederRateUnitInfo(int selector, TUnits::TUnitInfo &unit)
{
    unit.Clear();
    switch (selector) {
    case 6:
        SetUnit(unit, TUnits::GetDryVolumePerAreaUnits(), DryPerArea);
        break;
    case 87:
        SetUnit(unit, TUnits::GetDryVolumePerHourUnits(), DryPerHour);
        break;
    case 99:
        unit.customUnit = QStringLiteral("%");
        break;
    case 151:
        SetUnit(unit, 19);
        break;
    default:
        break;
    }
}

bool TFeatureManager::IsPartnerController()
{
    return ::IsPartnerController(Param(ControllerTypeParam));
}

bool TFeatureManager::IsHarvesterController()
{
    return Param(ControllerTypeParam) == HarvesterController;
}

TBaseECUSpeedOutput *TFeatureManager::GetSpeedOutput()
{
    QReadLocker locker(&m_lock);
    return m_speedOutput;
}

namespace {

// This run ends where ChannelSecondRateBParam begins: channels 0 to 8 use 7811 to 7819, and an
// index of 9 would read 7820.
constexpr int ChannelModeValueAParam = 7811;

// The channel's value for its control mode: modes 1 and 2, 3 and 4 each keep their own;
// any other mode has none, which counts as present.
bool HasControlModeValue(const TBaseParamGetter &src, int channel)
{
    int id = 0;
    switch (ParamInt(src, ChannelRateModeParam + channel)) {
    case 1:
    case 2:
        id = ChannelModeValueAParam;
        break;
    case 3:
        id = ChannelSecondRateAParam;
        break;
    case 4:
        id = ChannelSecondRateBParam;
        break;
    default:
        return true;
    }
    // For channel 2 in mode 3 this reads parameter 7775 + 2, or 7777.
    return src.GetParam(Id(id + channel)).toDouble() > 0.0;
}

} // namespace

// A channel counts as calibrated when its first rate is above zero and, for kinds 7 and 8, the
// value for its control mode is present too. An empty name asks the live configuration; otherwise
// the profile's file is read from the folder that bears the same name.
bool TFeatureManager::IsChannelCalibrated(int channel, const QString &profileName)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const TParamPeeker stored(drive + TSystemSettings::ImplementsFolder + "/" + profileName + "/" + profileName
                              + TSystemSettings::IniExtension);
    const TParamGetter live;
    // The cast gives both branches the base type, so src refers to one of the two getters instead
    // of a copy. Both live until the function returns.
    const TBaseParamGetter &src = profileName.isEmpty() ? static_cast<const TBaseParamGetter &>(live) : stored;
    // The tank count comes from the same source as the rates, so a profile with fewer tanks than
    // the live implement answers false for the extra channels.
    if (channel < 0 || channel >= ParamInt(src, SeederTankCountParam))
        return false;
    if (src.GetParam(Id(ChannelFirstRateParam + channel)).toDouble() <= 0.0)
        return false;
    const int type = ParamInt(src, ChannelKindParam + channel);
    return (type != 7 && type != 8) || HasControlModeValue(src, channel);
}
bool TFeatureManager::IsControllerType0Spreader() const
{
    return Param(6565) == 0 && Param(6564) == 1;
}

bool TFeatureManager::HasRateChannels(const TBaseParamGetter &src)
{
    return GetRateChannelCount(src) > 0;
}

QList<int> TFeatureManager::GetBoomRateChannels(const TBaseParamGetter &src, int boom, bool all)
{
    QList<int> channels;
    for (int channel : GetRateChannels(src, all)) {
        if (src.GetParamIndexed(EParamID(6843), channel).toInt() == boom)
            channels.append(channel);
    }
    return channels;
}

bool TFeatureManager::IsControllerTypeInRange(const TBaseParamGetter &src)
{
    // The bounds repeat FirstPartnerController and LastPartnerController as plain numbers, both
    // included, so a change to those constants has to be made here as well.
    const int type = ParamInt(src, 6565);
    return type >= 4 && type <= 13;
}
