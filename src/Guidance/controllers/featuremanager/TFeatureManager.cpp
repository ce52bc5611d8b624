/*
 * Keeps the objects that stand for the implement's electronics and answers questions about the
 * configured implement. Booms, rate channels, wheel sensor and device logic exist in two parallel
 * sets, real and simulated, and the getters choose between them by the simulation parameter, so
 * callers need not know which is in use. The getters take m_lock to read these pointers; signals
 * are emitted and threads awaited without holding it. Panel and name queries read the parameters
 * afresh instead of caching the answers. A further group of methods merely relays events as
 * signals.
 */
#include "TFeatureManager.h"
#include "TFeatureManagerShared.h"

#include "ECULogicEntryPoints.h"
#include "FeatureManagerParams.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TBaseECUWheelSensor.h"
#include "TConnection.h"
#include "TConsoleCharacteristics.h"
#include "TECULogicThread.h"
#include "TGuidelock.h"
#include "TISO_Manager.h"
#include "TJIN_Client.h"
#include "TMessageDialog.h"
#include "TParamGetter.h"
#include "TPath.h"
#include "TProductRateConflict.h"
#include "TProductWizard.h"
#include "TRemoteViewECUManager.h"
#include "TScreen.h"
#include "TSensorIF.h"
#include "TSerialPort.h"
#include "TVerdaController.h"
#include "TVRCThread.h"

#include <QPixmap>
#include <QReadLocker>
#include <QWriteLocker>

#include <cmath>

using namespace FeatureManagerShared;

TFeatureManager::TFeatureManager(TConfigManager *config, TAlarmManager *alarms, TISO_Manager *isoManager,
                                 TAppFeatures *features)
    : m_config(config), m_alarms(alarms), m_isoManager(isoManager), m_features(features)
{
    connect(&m_detectionTimer, &QTimer::timeout, this, &TFeatureManager::OnECUDetectionTimeout);

    // The wizard and the conflict window come as a pair and depend on the feature being available
    // at construction; a feature that becomes available later does not create them. Option B is
    // passed on inverted.
    if (m_features && m_features->IsAvailable(Feature(ProductWizardFeature))) {
        m_productWizard = new TProductWizard(MainScreen, m_features->IsAvailable(Feature(ProductWizardOptionAFeature)),
                                             !m_features->IsAvailable(Feature(ProductWizardOptionBFeature)));
        m_productRateConflict = new TProductRateConflict(MainScreen);
    }

    // A change of the naming mode, or of a product channel's name or product, sends the channel
    // names to the alarms again. The slot is named through SLOT, which yields a plain string, so
    // the compiler does not notice when the method is renamed.
    if (ConfigManager) {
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
    // The interface set's own logics and threads go with the manager, as at a
    // reconfiguration; an owner that still has the ISO bus up has torn them down before.
    if (m_ecuInterfacesConfigured)
        DestroyECUInterfaces();
    // Created on demand and never handed back by the tear-down of the interfaces.
    delete m_baseSeederDeviceLogic;
    DeleteSimulationLogics();
    // Without a main screen nothing else would free the dialog.
    if (m_messageDialog && !m_messageDialog->parent())
        delete m_messageDialog;
    if (m_productChangeWindow && !m_productChangeWindow->parent())
        delete m_productChangeWindow;
}

// Read on each call, so the getters switch between the real and the simulated objects as soon as
// the parameter changes, without either set being rebuilt.
bool TFeatureManager::IsSimulating() const
{
    return ConfigManager->GetParam(Id(SimulationParam)).toBool();
}

// A value that does not convert to a number reads as 0, which for many parameters here is also a
// valid channel, boom or mode.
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
    // The lock covers the choice of the pointer, not its later use. A logic fetched here must not
    // be kept across a rebuild, since DeleteSimulationLogics destroys the simulated ones.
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

// The caller must already hold m_lock. The look-up is separate from GetRateLogic so that
// ReleaseRateLogics can walk through the channels under one lock. A channel in range may still
// have no logic and give null.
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

TBaseECUSeederDeviceLogic *TFeatureManager::GetSeederDeviceLogic()
{
    {
        // The read lock sits in a block of its own because a QReadWriteLock cannot be upgraded:
        // asking for the write lock below while still holding the read lock would block forever.
        QReadLocker locker(&m_lock);
        // A simulated logic is handed out just for a simulated seeder; with another implement type
        // the real pointer is returned even in simulation.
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

// Builds the simulated set whether or not simulation is on; when it is off the logics are merely
// inactive, so OnSimModeChanged can switch them without creating anything. The device logic comes
// first and the boom logics before the rate logics, because the later ones are given pointers to
// the earlier ones.
void TFeatureManager::CreateSimulationLogics()
{
    DeleteSimulationLogics();
    const bool simulating = IsSimulating();
    m_baseDeviceLogic = new TBaseECUDeviceLogic;
    m_baseWheelSensor = new TBaseECUWheelSensor;

    // The upper limit is the size of the boom array; a count of 0 or less creates no boom logic.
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
        // A boom number outside the array leaves the channel without a boom logic. One inside the
        // array but beyond the configured booms passes null, because the array was cleared at the
        // start.
        if (boom >= 0 && boom < BoomCount)
            logic->SetECULogic(m_baseECULogics[boom]);
        m_baseRateLogics[channel] = logic;
    };
    const int mode = Param(ControlModeParam);
    // Control modes other than 0 and 2 get no logics for the product channels, only the auxiliary
    // one below.
    const bool rateControl = mode == 0 || mode == 2;
    const int channels = qMin(GetRateChannelCount(), ProductChannels);
    for (int channel = 0; channel < channels; ++channel) {
        // A negative drive number means that the channel has no drive, so it needs no logic.
        if (rateControl && Param(ChannelDriveParam + channel) >= 0)
            createRateLogic(channel);
    }
    // The first auxiliary channel always has a logic of its own.
    createRateLogic(FirstAuxiliaryChannel);
}

// Each pointer is cleared after its object is deleted, so the method can run repeatedly, as it
// does at the start of CreateSimulationLogics and again in the destructor.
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

void TFeatureManager::ReleaseRateLogics()
{
    // Nothing is released without a connected implement, so DisconnectImplement has to call this
    // before it clears the flag.
    if (!m_implementConnected)
        return;
    QReadLocker locker(&m_lock);
    // The configured count is held between 0 and the array size, so a wrong parameter cannot run
    // past the rate logics. In simulation the simulated channels are the ones released.
    const int channels = qBound(0, Param(ChannelCountParam), static_cast<int>(ChannelCount));
    for (int channel = 0; channel < channels; ++channel) {
        if (TBaseECURateLogic *logic = RateLogicLocked(channel))
            logic->ReleaseChannel();
    }
}

void TFeatureManager::OnSimModeChanged(EParamID param)
{
    {
        // A read lock is enough, since the arrays stay as they are and only the logics they point
        // to change. The real logics are not touched here.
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

// The channel follows from the parameter's number: ChannelBoomParam + 2 is channel 2, and its
// value is the new boom. If that boom has no logic, the rate logic keeps the one it had.
void TFeatureManager::OnChannelBoomMappingChanged(EParamID id)
{
    TBaseECULogic *boomLogic = GetECULogic(Param(id));
    TBaseECURateLogic *rateLogic = GetRateLogic(id - ChannelBoomParam);
    // Receivers that are connected directly run before the rate logic gets its new boom, so during
    // the signal they see the new parameter but still the old link.
    emit ChannelBoomMappingChanged();
    if (boomLogic && rateLogic)
        rateLogic->SetECULogic(boomLogic);
}

void TFeatureManager::DisconnectImplement()
{
    if (!m_implementConnected)
        return;
    // The type is read before the signal goes out, so what the receivers do cannot change which
    // plug-ins are stopped below.
    const int type = Param(ControllerTypeParam);
    emit DisconnectingImplement();
    ReleaseRateLogics();
    // This only asks the thread to end; the method returns without waiting for it.
    QuitECUCommsThread();
    m_implementConnected = false;
    if (type == ZephonController) {
        // The entry points are null until their plug-ins are loaded, so each is tested on its own.
        if (SeederStopComms)
            SeederStopComms();
        if (DrillFoldStopComms)
            DrillFoldStopComms();
    }
}

// The channels are released while the ISO manager is still set. Afterwards the pointer is dropped,
// so CreateTarkelChannelConnection finds no link and gives null, and only then are the receivers
// of the signal told.
void TFeatureManager::PrepareShutDown()
{
    ReleaseRateLogics();
    m_isoManager = nullptr;
    emit SystemShuttingDown();
}

// The ECU comms thread.

void TFeatureManager::CreateECUCommsThread()
{
    // A second call keeps the existing thread. The thread has no parent, so DeleteECUCommsThread
    // has to free it, and it is not started here: ports can be moved to it before it runs.
    if (m_ecuCommsThread)
        return;
    auto *thread = new TECULogicThread(nullptr);
    thread->SetName(QStringLiteral("ECUCommsThread"));
    m_ecuCommsThread = thread;
}

void TFeatureManager::StartECUCommsThread()
{
    // Starting a QThread that is already running has no effect, so repeated calls do no harm.
    if (m_ecuCommsThread)
        m_ecuCommsThread->start(QThread::InheritPriority);
}

bool TFeatureManager::IsCommsThreadRunning() const
{
    return m_ecuCommsThread && m_ecuCommsThread->isRunning();
}

void TFeatureManager::QuitECUCommsThread()
{
    // Ends the thread's event loop once control returns to it. The thread may still be running
    // afterwards; WaitECUCommsThread is the call that blocks until it has finished.
    if (m_ecuCommsThread)
        m_ecuCommsThread->quit();
}

void TFeatureManager::WaitECUCommsThread()
{
    // Without a preceding quit this can block for good, because an event loop does not end by
    // itself.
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
    // Without features or console characteristics the port name stays empty, but the baud rate is
    // still worked out and stored.
    TConsoleCharacteristics *console = m_features ? m_features->GetConsoleCharacteristics() : nullptr;
    const QString portName = console ? console->GetComPortName(Param(PartnerComPortParam)) : QString();
    // The rate follows the controller type that was loaded, not the controller parameter, which
    // may have been changed since.
    const int baud = PartnerBaudRate(m_loadedControllerType);
    ConfigManager->SetParam(Id(PartnerBaudParam), baud, true);

    auto *port = new TSerialPort(ConfigManager->GetParam(Id(PartnerPortNotifyParam)).toBool(), false);
    port->open(portName, baud);
    // One port serves both directions, hence the same pointer twice.
    auto *connection = new TConnection(port, port);
    // The move comes last, after the port has been opened from the calling thread: a QObject can
    // only be pushed to another thread by the thread it currently belongs to.
    if (m_ecuCommsThread)
        port->moveToThread(m_ecuCommsThread);
    return connection;
}

TConnection *TFeatureManager::CreateTarkelChannelConnection(int channel)
{
    if (channel < 0 || channel >= ChannelCount)
        return nullptr;
    const QString name = ConfigManager->GetParam(Id(ChannelECUNameParam + channel)).toString();
    // The missing ISO manager, client or port each lead to a null connection rather than an error.
    TISO_Manager_client *link = m_isoManager ? m_isoManager->GetJINClient(0) : nullptr;
    TPort *port = link ? link->CreatePort(name, m_ecuCommsThread) : nullptr;
    TConnection *connection = port ? new TConnection(port, port) : nullptr;
    // Null is stored as well, so after a failed attempt the slot does not keep an earlier
    // connection.
    m_channelConnections[channel] = connection;
    return connection;
}

TConnection *TFeatureManager::GetKinletConnection()
{
    // The partner panel works with slot 0 alone. CreateTarkelChannelConnection fills the same slot
    // for channel 0, so the controller type decides whether the entry may be handed out.
    return UsesKinletPanel() ? m_channelConnections[0] : nullptr;
}

// Prescription-map thread.

void TFeatureManager::StartVRCThread()
{
    // The write lock is needed because the thread may be created here. IsVRCAvailable runs under
    // m_lock in this and the two ready queries, so it must not ask for the write lock itself.
    QWriteLocker locker(&m_lock);
    if (!m_vrcThread && IsVRCAvailable(nullptr))
        m_vrcThread = new TVRCThread;
    // Availability is checked for the creation only; a thread that exists but has stopped is
    // started again in either case.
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

bool TFeatureManager::IsAnyPrescriptionReady()
{
    // Unlike IsVRCReady, this does not ask whether the feature is still available, and it queries
    // the thread after the lock has been released.
    TVRCThread *thread = GetVRCThread();
    return thread && thread->IsAnyChannelReady();
}

bool TFeatureManager::IsVRCMapLoaded()
{
    TVRCThread *thread = GetVRCThread();
    return thread && thread->IsAnyChannelLoaded();
}

void TFeatureManager::StopVRCThread()
{
    QReadLocker locker(&m_lock);
    // Asks the thread to stop but neither waits for it nor deletes it, so StartVRCThread can start
    // the same object again.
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
    // By now the thread has ended. The write lock keeps the getters out while the object is
    // deleted and the pointer cleared, so they see either the finished thread or null.
    QWriteLocker locker(&m_lock);
    delete m_vrcThread;
    m_vrcThread = nullptr;
}

bool TFeatureManager::IsVRCAvailable(QString *reason)
{
    // The text doubles as the result: an empty one means available, so each new reason for refusal
    // must set a text. The first reason that applies wins, and the caller's string is left alone
    // when there is none.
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
    // An index outside the list gives null, so a caller may count first and cope with a list that
    // has changed in between.
    return index >= 0 && index < m_sensors.size() ? m_sensors[index] : nullptr;
}

TSensorIF *TFeatureManager::FindSensor(int kind)
{
    QReadLocker locker(&m_lock);
    // qAsConst keeps the loop from detaching the shared list, which would be a write under a mere
    // read lock. The earliest added sensor of the kind is returned, and null entries are skipped.
    for (TSensorIF *sensor : qAsConst(m_sensors)) {
        if (sensor && sensor->GetSensorKind() == kind)
            return sensor;
    }
    return nullptr;
}

// Guide-lock pattern.

bool TFeatureManager::EnsureGuidelock()
{
    // When the feature is no longer available, an existing pattern still counts; only the creation
    // of a new one is refused.
    if (!m_features || !m_features->IsAvailable(Feature(GuidelockFeature)))
        return m_guidelock != nullptr;
    if (m_guidelock)
        return true;
    m_guidelock = new TGuidelock;
    // Only the path active now records into the pattern; paths chosen later keep none.
    const int slot = Param(ActivePathParam);
    // The slot is checked against the path array before use. With no active path the pattern is
    // still created and the answer is true.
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

// The parameter source is passed in, so the same test can be applied to a configuration other than
// the one UsesKinletPanel asks about.
bool TFeatureManager::IsKinletController(const TBaseParamGetter &src)
{
    return ::IsPartnerController(ControllerType(src));
}

// A sprayer also needs rate control for its panel, whereas the spreader and seeder tests look at
// controller and implement type alone.
bool TFeatureManager::UsesSprayerPanel()
{
    return Param(ControllerTypeParam) == TarkelController && Param(ImplementTypeParam) == Sprayer
        && IsRateControlAvailable();
}

bool TFeatureManager::IsTarkelSprayer()
{
    return UsesSprayerPanel();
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

// Names, product checks and messages.

bool TFeatureManager::IsSeederTankActive(int channel)
{
    return Param(ImplementTypeParam) == Seeder && HasPositiveRate(channel, QString());
}

// Joins the name of the ECU kind with a drive number that restarts for each unit, as far as the
// ECU configuration calls for it. Without a matching case the number is simply drive + 1, and an
// unlisted kind adds no name.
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
        // Four drives per unit: drive 5 becomes number 5 % 4 + 1 = 2, and for kind 1 the unit
        // suffix is 2, because drives 0 to 3 belong to unit 1.
        number = drive % 4 + 1;
        if (kind == 1)
            prefix += QStringLiteral(" %1").arg(drive < 4 ? 1 : 2);
        break;
    case 2:
        if (kind == 2)
            number = drive % 2 + 1;
        break;
    case 3:
        if (kind == 2) {
            // Two drives per unit: drive 5 is number 2 of unit 1, and drive 6 is number 1 of unit
            // 2.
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
    // Four drives share a unit, so drive 6 reads as unit 6 / 4 + 1 = 2 and drive 6 % 4 + 1 = 3.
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
    // Spreaders have bins in every case, seeders only when the parameter says so; the remaining
    // implement types have tanks.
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
    // Channel 2 on side 0 gives "3:Left " followed by the name. The name is asked for without its
    // number because the label already starts with it; a side other than 0 or 1 adds no word.
    return QStringLiteral("%1:%2%3").arg(QString::number(channel + 1), sideText,
                                         GetChannelName(channel, false, QString()));
}

// The kinds listed first can be named after their product; the others keep the channel's own name
// whatever byProduct says. For product naming a non-empty fallback wins over the stored product,
// and a name that ends up empty becomes the word for empty.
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
            // With a shared tank, the last channel takes its product from the tank found in the
            // group text. FindTankGroup counts from 1, so 3 becomes tank 2, and its 0 for not
            // found becomes -1, which the check below rejects.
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

// Finds the tank whose entry in the selected group text lists the configured tank count. A text
// holds parts separated by slashes, each a tank number followed by further numbers. With "1 2/3 4"
// and 4 sought, the second part matches and the result is 3; 0 means that nothing was found.
int TFeatureManager::FindTankGroup()
{
    const int wanted = Param(TankGroupNumberParam);
    const int base = ConfigManager->GetParam(Id(TankGroupsGroupedParam)).toBool() ? GroupedTankGroupTextParam
                                                                                  : TankGroupTextParam;
    const int sought = Param(SeederTankCountParam);
    // Each set holds TankGroupTexts texts; the parameters after a set are not its texts.
    for (int i = 0; i < TankGroupTexts; ++i) {
        const QString text = ConfigManager->GetParam(Id(base + i)).toString();
        // An empty text ends the search, so a wanted group behind a gap is not reached. The wanted
        // number counts from 1.
        if (text.isEmpty())
            return 0;
        if (wanted != i + 1)
            continue;
        int result = 0;
        for (const QString &part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            // A part of a single character can hold only the tank number and has nothing to
            // compare.
            if (part.length() <= 1)
                continue;
            const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int w = 1; w < words.size(); ++w) {
                if (words.at(w).toInt() == sought) {
                    result = words.at(0).toInt();
                    // This leaves only the loop over the words, so if several parts match, the
                    // last one decides.
                    break;
                }
            }
        }
        return result;
    }
    return 0;
}

// Kinds 1, 2, 4 and 5 exclude two models, kinds 0 and 3 only one. The test works by exclusion, so
// a channel without a model text passes for each kind from 0 to 5.
bool TFeatureManager::IsChannelECUOfKind(int channel, unsigned kind)
{
    const QString text = ConfigManager->GetParam(Id(ChannelECUModelParam + channel)).toString();
    const bool j7w = text.contains(QLatin1String("J7W"));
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
        // One controller type covers two families here; the family parameter picks the name.
        return Param(ZephonFamilyParam) == 1 ? QStringLiteral("Zephon") : QStringLiteral("VX-3");
    case FirstPartnerController:
        return QStringLiteral("Raven");
    case VaderstadController:
        // The accented letter is inserted by its code point, so the text does not depend on the
        // encoding of the source file.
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
        // Without a remote manager a fixed text stands in for the ECU type.
        const TRemoteViewECUManager *remoteECU = VerdaControllerPtr ? VerdaControllerPtr->m_remoteViewECUManager : nullptr;
        return remoteECU ? remoteECU->GetECUType() : QStringLiteral("WIN32");
    }
    case HarvesterController:
        return tr("Harvester");
    default:
        return QString();
    }
}

// Compares the three rates stored with a channel's product to the values the channel works with.
// Channels that are disabled or whose product has no name are passed over, and the search ends at
// the first difference.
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
                // The conflict window exists only with the product wizard feature; the result is
                // true without it too, so the caller still learns of the conflict.
                if (m_productRateConflict)
                    m_productRateConflict->ShowWindow(true);
                return true;
            }
        }
    }
    return false;
}

bool TFeatureManager::CheckProductChanges()
{
    // The bases lie nine apart, one number per channel: the second factor of channel 2 is
    // parameter 7145 + 2 = 7147.
    static constexpr int ChannelCalibrationParams[] = {7136, 7145, 7154};
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (!ConfigManager->GetParam(Id(ChannelEnabledParam + channel)).toBool())
            continue;
        const QString key = ConfigManager->GetParam(Id(TankProductParam + channel)).toString();
        const QString product = ConfigManager->GetProductParam(key, ProductNameAttribute).toString();
        if (product.isEmpty())
            continue;
        for (int value = 0; value < 3; ++value) {
            const QVariant current = ConfigManager->GetProductChannelValue(key, channel, value);
            // The first missing value ends the comparison for this channel, and the next channel
            // is tried.
            if (!current.isValid())
                break;
            const double stored = ConfigManager->GetParam(Id(ChannelCalibrationParams[value] + channel)).toDouble();
            if (std::abs(current.toDouble() - stored) <= RateTolerance)
                continue;
            // The window is created at the first change found and reused afterwards, so title and
            // text are set anew each time. It is separate from the dialog of ShowMessage, so
            // neither overwrites the other's text.
            if (!m_productChangeWindow) {
                m_productChangeWindow = new TMessageDialog(MainScreen, QString(), QString(), TMessageDialog::OkDialog,
                                                           false, QPixmap());
                m_productChangeWindow->Setup();
            }
            m_productChangeWindow->SetTitle(tr("Product Changed"));
            m_productChangeWindow->SetMessage(
                tr("The calibration factors of %1 have changed since channel %2 was set up with it. Check the "
                   "channel's calibration factors before you start work.")
                    .arg(product)
                    .arg(channel + 1));
            m_productChangeWindow->ShowWindow(true);
            return true;
        }
    }
    return false;
}

void TFeatureManager::ShowMessage(const QString &title, const QString &text)
{
    // A single dialog serves all messages; a new one replaces the text of a message that is still
    // showing.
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
    // This method and the relays after it do nothing but emit. Receivers connected directly have
    // finished when the method returns, while queued ones have yet to run.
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
    // Starting from an empty map drops channels that have lost their product or drive. The keys
    // are channel numbers counted from 0, and a channel whose product has no name gets no entry.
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

void TFeatureManager::UpdateAlarmDynamicText()
{
    UpdateProductNames();
    QMap<int, QString> texts;
    // The number is added just when tanks are named by product, where two channels may carry the
    // same name: channel 1 then reads "2: " and its product, otherwise its own name alone.
    const bool withNumber = ConfigManager->GetParam(Id(NameTanksByProductParam)).toBool();
    const int count = GetRateChannelCount();
    for (int channel = 0; channel < count; ++channel) {
        if (Param(ChannelDriveParam + channel) >= 0)
            texts.insert(channel, GetChannelName(channel, withNumber, QString()));
    }
    // The product names are refreshed and the texts put together even without an alarm manager;
    // only the hand-over is skipped.
    if (m_alarms)
        m_alarms->SetChannelNames(texts);
}
