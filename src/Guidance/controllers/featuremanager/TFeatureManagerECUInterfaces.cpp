// The feature manager's set of implement logic objects: built for the configured
// controller type through its implement-logic plug-in, and torn down again.

#include "TFeatureManager.h"

#include "TFeatureManagerShared.h"

#include "FeatureManagerParams.h"

#include "CondensedDescription.h"
#include "ECULogicEntryPoints.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECUDrillFoldLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TBaseECUWheelSensor.h"
#include "TBrandSpecifics.h"
#include "TConnection.h"
#include "TISO_Manager.h"
#include "TJIN_Client.h"
#include "TKovrim_JIN_Client.h"
#include "TPort.h"
#include "TTarkelComms.h"
#include "TVerdaController.h"

#include <QLibrary>
#include <QThread>
#include <QWriteLocker>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

// Just pointers to this class pass through here, so the declaration is enough.
class TRemoteViewECUManager;

namespace ECULogicEntryPoints {
// Null until LoadSeederLogic has resolved the plug-in's symbols, so a caller must test it first.
TStopComms SeederStopComms = nullptr;
TStopComms DrillFoldStopComms = nullptr;
} // namespace ECULogicEntryPoints

namespace {

using namespace ECULogicEntryPoints;

// The plug-ins' entry points, as they are called.
using TFinalise = void (*)();
using TInitialiseRemoteViewECU = void (*)(TConfigManager *, TAlarmManager *);
using TCreateRemoteViewECUControllerInterface = void (*)(TFeatureManager *, TRemoteViewECUManager *, QThread *, int,
                                                         TBaseECULogic **, TBaseECUDeviceLogic **, const QString &);
using TDrillFoldInitialise = void (*)(TFeatureManager *, TConfigManager *, TISO_Manager *, TAlarmManager *,
                                      TBaseECUDrillFoldLogic **, TAppFeatures *);
using TInitialiseYieldMonitor = void (*)(TFeatureManager *, QThread *, TConfigManager *, TAlarmManager *,
                                         TISO_Manager *);
using TCreateYieldMonitorInterface = void (*)(int, TBaseECURateLogic **, TBaseECULogic **, TBaseECUDeviceLogic **);
using TInitialiseKinlet = void (*)(TConfigManager *, TAlarmManager *);
using TCreateKinletControllerInterface = void (*)(TFeatureManager *, TConnection *, QThread *, int,
                                                  TBaseECURateLogic **, TBaseECULogic **, TBaseECUDeviceLogic **,
                                                  const QString &);
using TTaskControllerInitialise = void (*)(TFeatureManager *, TConfigManager *, TISO_Manager *, bool, bool, bool,
                                           bool, bool);
using TCreateISOTCInterfaces = void (*)(int, TBaseECURateLogic **, TBaseECULogic **, TBaseECUWheelSensor **,
                                        TBaseECUDeviceLogic **);
using TSeederInitialise = void (*)(TFeatureManager *, TConfigManager *, TISO_Manager *, TAlarmManager *);
using TCreateKovrimSeederInterfaces = void (*)(TBaseECUSeederDeviceLogic **);
using TTarkelInitialise = void (*)(TFeatureManager *, TConfigManager *, TAlarmManager *);
using TCreateSprayerMainTank = void (*)(TConnection *, QThread *, int, TBaseECURateLogic **, TBaseECULogic **,
                                        TBaseECUWheelSensor **, TBaseECUDeviceLogic **);
using TCreateSprayerChemInjection = void (*)(TConnection *, QThread *, int, TBaseECURateLogic **);
using TCreateSpreaderSpinner = void (*)(TConnection *, QThread *, TTarkelComms *, int, TBaseECURateLogic **,
                                        TBaseECULogic **, TBaseECUWheelSensor **, TBaseECUDeviceLogic **);
using TCreateSpreaderTank = void (*)(TConnection *, QThread *, TTarkelComms *, int, TBaseECURateLogic **);
using TCreateSideBySideSprayerLogic = void (*)(TBaseECULogic **, TBaseECULogic **, TBaseECUDeviceLogic **);

// The entry points kept for the process: the tear-down and the implement's disconnection
// call them after the loader has returned.
TDrillFoldInitialise DrillFoldInitialise = nullptr;
// A non-null value means that the drill-fold plug-in was resolved and still has to be finalised;
// FinaliseDrillFoldLogic clears it again.
TFinalise DrillFoldFinalise = nullptr;
TSeederInitialise SeederInitialise = nullptr;
// Marks the seeder plug-in in the same way as still to be finalised.
TFinalise SeederFinalise = nullptr;
TCreateKovrimSeederInterfaces CreateKovrimSeederInterfaces = nullptr;
TTaskControllerInitialise TaskControllerInitialise = nullptr;
TFinalise TaskControllerFinalise = nullptr;
// Shared by the task-controller and the seeder plug-ins: the later resolution holds.
TCreateISOTCInterfaces CreateISOTCInterfaces = nullptr;

constexpr int SeederMasterNameParam = 6591;


// These numbers are compared with the stored channel kind in CreateTarkelChannelLogic, so
// renumbering them would make existing configurations mean something else.
enum EChannelKind
{
    MainTank = 0,
    ChemInjection = 1,
    // Gets the same logic as a main tank but is left inactive, and it is accepted on a sprayer
    // alone.
    InactiveSprayerTank = 2,
    SpreaderSpinner = 3,
    SpreaderTank = 4,
};

constexpr int BrandWithoutConsoleSectionControl = 5;
constexpr int ISOBUSSectionControlFeature = 72;

// Connecting and disconnecting share this text, so the two match. SLOT turns the signature into a
// string, which the compiler does not compare with the class.
const char *const BoomMappingSlot = SLOT(OnChannelBoomMappingChanged(EParamID));
const char *const SimModeSlot = SLOT(OnSimModeChanged(EParamID));

// The plug-in file of a controller for another maker's implement (types 4 to 13).
QString KinletLibraryName(int type)
{
    // The position is the controller type minus 4, so the order must stay. Type 10 gives index 6
    // and type 13 gives index 9, and both hold the same file.
    static const char *const files[] = {
        "libravenbridge.so.1",   "libvaderstadbridge.so.1",  "libamatronbridge.so.1",
        "libhardibridge.so.1",   "libbogballebridge.so.1",   "libkvernelandbridge.so.1",
        "liblh5000bridge.so.1",  "libflexicoilbridge.so.1",  "libbravobridge.so.1",
        "liblh5000bridge.so.1",
    };
    const int index = type - 4;
    // The empty name tells TPluginSymbols that there is nothing to load, which makes Resolve
    // return false.
    return index >= 0 && index < int(std::size(files)) ? QString::fromLatin1(files[index]) : QString();
}

// Loads the plug-in file unless it is loaded already and resolves the symbols into the
// given entries. Every entry is written only when all symbols were found; the file stays
// loaded once the library object goes.
class TPluginSymbols
{
public:
    // An empty file name counts as a failure from the start, so no library is searched for.
    explicit TPluginSymbols(const QString &file) : m_library(file), m_ok(!file.isEmpty()) {}

    // Looks a symbol up and queues its assignment instead of writing it. The queue holds
    // references to the entries, so these have to live until Resolve has run. The cast takes its
    // type from the entry and nothing compares that with the plug-in's function, so the aliases
    // above must match its signature.
    template <typename T>
    TPluginSymbols &Add(const char *name, T &entry)
    {
        QFunctionPointer symbol = m_ok ? m_library.resolve(name) : nullptr;
        // After one miss m_ok stays false, because the lookup is then skipped and symbol is null
        // for the symbols that follow.
        m_ok = symbol != nullptr;
        if (m_ok)
            m_assign.push_back([&entry, symbol] { entry = reinterpret_cast<T>(symbol); });
        return *this;
    }

    // Fills the entries; false, with every entry untouched, when a symbol is missing.
    bool Resolve()
    {
        if (!m_ok)
            return false;
        // The assignments run together after the last lookup, so pointers kept from an earlier
        // load survive a failed one.
        for (const auto &assign : m_assign)
            assign();
        return true;
    }

private:
    QLibrary m_library;
    // True as long as the file has a name and the symbols added so far were found.
    bool m_ok;
    // Holds one deferred write for each symbol found.
    std::vector<std::function<void()>> m_assign;
};

} // namespace

// Configuration and tear-down.

void TFeatureManager::ConfigureECUInterfaces()
{
    // Called before the lock is taken, because it takes m_lock for writing itself.
    DestroyECUInterfaces();

    QWriteLocker locker(&m_lock);
    // Remembered because the parameter may have another value by the time of the tear-down, which
    // has to undo what was built for this type.
    m_loadedControllerType = Param(ControllerTypeParam);
    switch (m_loadedControllerType) {
    case 0:
        // The thread comes first, since the objects created next are handed m_ecuCommsThread.
        CreateECUCommsThread();
        CreateTarkelInterfaces();
        break;
    case 1:
        CreateTaskControllerInterfaces();
        break;
    case 2:
    case 14:
        CreateBaseECUInterfaces();
        break;
    case 3:
        CreateSeederInterfaces();
        // Follows the seeder set-up, because LoadDrillFoldLogic attaches the drill fold to the
        // seeder's device logic.
        if (m_features && m_features->IsSeederDrillFoldAllowedOnCurrentImplement())
            LoadDrillFoldLogic();
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        CreateECUCommsThread();
        CreateKinletInterfaces();
        break;
    case 15:
        CreateRemoteViewECUInterfaces();
        break;
    case 17:
        CreateECUCommsThread();
        CreateYieldMonitorInterfaces();
        break;
    default:
        break;
    }
    // Set even when a plug-in could not be loaded. The creators' results are not looked at here,
    // and the next tear-down clears whatever was made.
    m_ecuInterfacesConfigured = true;

    // With one boom or none, the channels' boom parameters are not watched.
    if (Param(BoomCountParam) > 1)
        ConnectChannelBoomMapping();
    CreateSimulationLogics();
    ConfigManager->ConnectParamChanged(Id(SimulationParam), this, SimModeSlot);
    UpdateAlarmDynamicText();
}

// Undoes the set-up and can also run before the first one: the plug-in part is then skipped, and
// the boom mapping has a flag of its own. The write lock keeps out readers that take m_lock until
// the slots are empty.
void TFeatureManager::DestroyECUInterfaces()
{
    QWriteLocker locker(&m_lock);
    // Nothing the thread runs may go while it still runs it.
    if (IsCommsThreadRunning()) {
        QuitECUCommsThread();
        WaitECUCommsThread();
    }
    if (m_ecuInterfacesConfigured)
        DestroyPluginInterfaces();
    m_ecuInterfacesConfigured = false;

    // Whatever the number of booms is by now: a connection made is always undone.
    DisconnectChannelBoomMapping();
    DeleteSimulationLogics();
    ConfigManager->DisconnectParamChanged(Id(SimulationParam), this, SimModeSlot);
}

// Slots that the plug-in owns are forgotten, the others' objects deleted. Every slot is
// empty afterwards: no accessor hands out an object whose plug-in was finalised.
void TFeatureManager::DestroyPluginInterfaces()
{
    const auto forget = [](auto &table) { table.fill(nullptr); };
    const auto remove = [](auto &table) {
        // The loop takes a reference to the pointer, so the slot itself becomes null. Deleting an
        // empty slot does nothing.
        for (auto *&object : table) {
            delete object;
            object = nullptr;
        }
    };
    const auto removeOne = [](auto *&object) {
        delete object;
        object = nullptr;
    };
    const auto removeOwnedECULogics = [this] {
        for (int boom = 0; boom < BoomCount; ++boom) {
            // A task controller set-up can hold logics of the plug-in or of the console. The flag
            // tells them apart, and just the console's are deleted.
            if (m_ownedECULogics[boom])
                delete m_ecuLogics[boom];
            m_ecuLogics[boom] = nullptr;
        }
    };

    const int type = m_loadedControllerType;
    if (type == 0) {
        m_wheelSensor = nullptr;
        m_deviceLogic = nullptr;
        forget(m_ecuLogics);
        // The tanks' parts of a split boom are the console's; they go with the set.
        remove(m_sideBySideLogics);
        for (int channel = 0; channel < ChannelCount; ++channel) {
            removeOne(m_rateLogics[channel]);
            ReleaseChannelPort(channel);
            // Filled only for a spreader, whatever the implement type is by now.
            removeOne(m_spreaderComms[channel]);
        }
        // The thread object goes last, after the objects deleted here that were created with it.
        DeleteECUCommsThread();
    } else if (type == 1) {
        forget(m_rateLogics);
        removeOwnedECULogics();
        m_wheelSensor = nullptr;
        m_deviceLogic = nullptr;
        FinaliseTaskControllerLogic();
    } else if (type == 3) {
        forget(m_rateLogics);
        m_wheelSensor = nullptr;
        m_deviceLogic = nullptr;
        m_seederDeviceLogic = nullptr;
        m_drillFoldLogic = nullptr;
        forget(m_ecuLogics);
        FinaliseSeederLogic();
        FinaliseDrillFoldLogic();
    } else if (type >= 4 && type <= 13) {
        remove(m_ecuLogics);
        for (int channel = 0; channel < ChannelCount; ++channel) {
            removeOne(m_rateLogics[channel]);
            if (TConnection *connection = m_channelConnections[channel]) {
                // The port is reached through the connection, so it has to be deleted before the
                // connection is.
                delete connection->GetReadPort();
                removeOne(m_channelConnections[channel]);
            }
        }
        removeOne(m_deviceLogic);
        DeleteECUCommsThread();
    } else if (type == 15) {
        remove(m_ecuLogics);
        removeOne(m_deviceLogic);
    } else if (type == 17) {
        // Here the rate logics are deleted, while the boom and device logics are left to the
        // plug-in.
        remove(m_rateLogics);
        forget(m_ecuLogics);
        m_deviceLogic = nullptr;
        DeleteECUCommsThread();
    } else {
        // Every boom the console built for, whatever the number of booms is by now.
        remove(m_ecuLogics);
        removeOne(m_deviceLogic);
    }
    // A flag left over from this set would make a later task controller tear-down delete a boom
    // logic that belongs to the plug-in.
    m_ownedECULogics.fill(false);
}

void TFeatureManager::ConnectChannelBoomMapping()
{
    // The flag keeps a repeated call from connecting the same slot again, which could run it twice
    // for one change.
    if (m_boomMappingConnected)
        return;
    // Covers the full channel range, not the configured count, so the disconnection reaches the
    // same parameters even if the count has changed meanwhile.
    for (int channel = 0; channel < ChannelCount; ++channel)
        ConfigManager->ConnectParamChanged(Id(ChannelBoomParam + channel), this, BoomMappingSlot);
    m_boomMappingConnected = true;
}

void TFeatureManager::DisconnectChannelBoomMapping()
{
    if (!m_boomMappingConnected)
        return;
    for (int channel = 0; channel < ChannelCount; ++channel)
        ConfigManager->DisconnectParamChanged(Id(ChannelBoomParam + channel), this, BoomMappingSlot);
    m_boomMappingConnected = false;
}

void TFeatureManager::ReleaseChannelPort(int channel)
{
    if (channel < 0 || channel >= ChannelCount)
        return;
    const QString name = ConfigManager->GetParam(Id(ChannelECUNameParam + channel)).toString();
    // The connection goes before its port, which the link then drops by the channel's ECU name.
    // Without a manager or link the port step is skipped, but the connection is deleted all the
    // same.
    delete m_channelConnections[channel];
    m_channelConnections[channel] = nullptr;
    if (TISO_Manager_client *link = m_isoManager ? m_isoManager->GetJINClient(0) : nullptr)
        link->DeletePort(name);
}

void TFeatureManager::FinaliseTaskControllerLogic()
{
    // Stays resolved: the plug-in file stays loaded.
    if (TaskControllerFinalise)
        TaskControllerFinalise();
}

void TFeatureManager::FinaliseSeederLogic()
{
    // Null when the plug-in was not loaded, so nothing is finalised that was not initialised.
    // Clearing the pointer afterwards allows one call per load; LoadSeederLogic fills it again.
    if (SeederFinalise)
        SeederFinalise();
    SeederFinalise = nullptr;
}

void TFeatureManager::FinaliseDrillFoldLogic()
{
    // Runs in each type 3 tear-down, also when no drill fold was loaded; the null test then makes
    // it do nothing.
    if (DrillFoldFinalise)
        DrillFoldFinalise();
    DrillFoldFinalise = nullptr;
}

// Controllers without a plug-in: the console's own section control.

void TFeatureManager::CreateBaseECUInterfaces()
{
    // One device logic is shared by the booms, so it must exist before the loop hands it to them.
    m_deviceLogic = new TBaseECUDeviceLogic;
    // The cut keeps the index inside the boom tables when the stored count is larger.
    const int booms = qMin(Param(BoomCountParam), static_cast<int>(BoomCount));
    for (int boom = 0; boom < booms; ++boom) {
        auto *logic = new TBaseECULogic(0);
        logic->SetDeviceLogic(m_deviceLogic);
        m_ecuLogics[boom] = logic;
        m_ownedECULogics[boom] = true;
    }
    m_implementConnected = false;
}

// Remote-view ECU (type 15).

bool TFeatureManager::InitialiseRemoteViewECULogic()
{
    TInitialiseRemoteViewECU initialise = nullptr;
    TCreateRemoteViewECUControllerInterface create = nullptr;
    // The create symbol is looked up too, although its value is dropped here, so that a plug-in
    // lacking it is not initialised at all.
    if (!TPluginSymbols(QStringLiteral("libremoteecu.so.1"))
             .Add("InitialiseRemoteViewECU", initialise)
             .Add("CreateRemoteViewECUControllerInterface", create)
             .Resolve())
        return false;
    initialise(m_config, m_alarms);
    return true;
}

bool TFeatureManager::CreateRemoteViewECUInterfaces()
{
    if (!InitialiseRemoteViewECULogic())
        return false;
    // Looked up again, as InitialiseRemoteViewECULogic keeps no pointers.
    TCreateRemoteViewECUControllerInterface create = nullptr;
    if (!TPluginSymbols(QStringLiteral("libremoteecu.so.1"))
             .Add("CreateRemoteViewECUControllerInterface", create)
             .Resolve())
        return false;
    TBaseECULogic *ecuLogic = nullptr;
    TBaseECUDeviceLogic *deviceLogic = nullptr;
    // Without a remote-view manager nothing is created and both slots below are set to null. The
    // result is still true, because it reports that the plug-in was loaded.
    if (TRemoteViewECUManager *manager = VerdaControllerPtr ? VerdaControllerPtr->m_remoteViewECUManager : nullptr)
        create(this, manager, m_ecuCommsThread, 0, &ecuLogic, &deviceLogic, GetControllerTypeName(15));
    m_ecuLogics[0] = ecuLogic;
    m_deviceLogic = deviceLogic;
    return true;
}

// Drill fold (with a seeder, type 3).

bool TFeatureManager::LoadDrillFoldLogic()
{
    if (!TPluginSymbols(QStringLiteral("libfoldctl.so.1"))
             .Add("Initialise", DrillFoldInitialise)
             .Add("Finalise", DrillFoldFinalise)
             .Add("StopComms", DrillFoldStopComms)
             .Resolve())
        return false;
    // The plug-in gets the slot's address, through which it can hand over its object. The object
    // is tested afterwards, since the joining needs both sides.
    DrillFoldInitialise(this, m_config, m_isoManager, m_alarms, &m_drillFoldLogic, m_features);
    if (m_seederDeviceLogic && m_drillFoldLogic)
        m_seederDeviceLogic->SetDrillFoldLogic(m_drillFoldLogic);
    return true;
}

// Harvester yield monitor (type 17).

bool TFeatureManager::CreateYieldMonitorInterfaces()
{
    TCreateYieldMonitorInterface create = nullptr;
    TInitialiseYieldMonitor initialise = nullptr;
    if (!TPluginSymbols(QStringLiteral("libyieldcalc.so.1"))
             .Add("CreateYieldMonitorInterface", create)
             .Add("InitialiseYieldMonitor", initialise)
             .Resolve())
        return false;
    // Comes before the first create call, so that the plug-in has the thread, the configuration
    // and the managers when its objects are made.
    initialise(this, m_ecuCommsThread, m_config, m_alarms, m_isoManager);
    const int channels = qMin(Param(ChannelCountParam), static_cast<int>(ChannelCount));
    // Declared outside the loop, so each call gets the pointer that the one before left, and the
    // last value is kept.
    TBaseECUDeviceLogic *deviceLogic = nullptr;
    for (int channel = 0; channel < channels; ++channel) {
        TBaseECULogic *ecuLogic = nullptr;
        create(channel, &m_rateLogics[channel], &ecuLogic, &deviceLogic);
        if (m_rateLogics[channel])
            m_rateLogics[channel]->SetActive(true);
        const int boom = Param(ChannelBoomParam + channel);
        // The channel's boom picks the slot. With channels 0 and 1 both on boom 0, the slot ends
        // up with what the call for channel 1 returned; a boom number outside the table fills no
        // slot.
        if (boom >= 0 && boom < BoomCount)
            m_ecuLogics[boom] = ecuLogic;
    }
    m_deviceLogic = deviceLogic;
    return true;
}

// Other makers' controllers on the console's serial port (types 4 to 13).

bool TFeatureManager::CreateKinletInterfaces()
{
    TCreateKinletControllerInterface create = nullptr;
    TInitialiseKinlet initialise = nullptr;
    if (!TPluginSymbols(KinletLibraryName(m_loadedControllerType))
             .Add("CreateKinletControllerInterface", create)
             .Add("InitialiseKinlet", initialise)
             .Resolve())
        return false;
    initialise(m_config, m_alarms);
    const int channels = qMin(Param(ChannelCountParam), static_cast<int>(ChannelCount));
    // Having no channels, or no connection below, is not a failure: the plug-in stays initialised
    // and the slots stay empty.
    if (channels <= 0)
        return true;
    TConnection *connection = CreateKinletConnection();
    if (!connection)
        return true;
    // One connection serves the whole set of channels. It is held in slot 0 alone, so the
    // tear-down deletes it and its port once.
    m_channelConnections[0] = connection;
    const QString name = GetControllerTypeName(m_loadedControllerType);
    // Shared by the calls in the loop, because the implement ends up with one boom logic in slot 0
    // and one device logic.
    TBaseECULogic *ecuLogic = nullptr;
    TBaseECUDeviceLogic *deviceLogic = nullptr;
    for (int channel = 0; channel < channels; ++channel) {
        create(this, connection, m_ecuCommsThread, channel, &m_rateLogics[channel], &ecuLogic, &deviceLogic, name);
        if (m_rateLogics[channel])
            m_rateLogics[channel]->SetActive(true);
    }
    m_ecuLogics[0] = ecuLogic;
    m_deviceLogic = deviceLogic;
    return true;
}

// ISOBUS task controller (type 1).

bool TFeatureManager::LoadTaskControllerLogic()
{
    // Fills the entries that the creation and the tear-down use later. If one symbol is missing,
    // none of them changes and the plug-in is not initialised.
    if (!TPluginSymbols(QStringLiteral("libtaskctl.so.1"))
             .Add("CreateISOTCInterfaces", CreateISOTCInterfaces)
             .Add("Initialise", TaskControllerInitialise)
             .Add("Finalise", TaskControllerFinalise)
             .Resolve())
        return false;
    const bool isobusSectionControl =
        m_features && m_features->IsAvailable(static_cast<EFeature>(ISOBUSSectionControlFeature));
    const TBrandSpecifics *brand = m_features ? m_features->GetBrandSpecifics() : nullptr;
    // An unknown brand counts as another brand.
    const bool otherBrand = !brand || brand->GetBrand() != BrandWithoutConsoleSectionControl;
    // The five flags go by position and share one type, so swapping two would still compile. With
    // the section control feature the last three are false, false, true. Without it they are true,
    // true, false, or true, false, false for brand 5.
    TaskControllerInitialise(this, m_config, m_isoManager, m_features && m_features->UseISOBUSSCSDependsOnASC(),
                             m_features && m_features->UseISOBUSSCSDependsOnGPS(), !isobusSectionControl,
                             otherBrand && !isobusSectionControl, isobusSectionControl);
    return true;
}

bool TFeatureManager::CreateTaskControllerInterfaces()
{
    if (!LoadTaskControllerLogic())
        return false;
    // Comes first, because the booms below are given this device logic. The calls in this method
    // pass an address for the one object they want and null for the others.
    CreateISOTCInterfaces(0, nullptr, nullptr, nullptr, &m_deviceLogic);
    const int mode = Param(ControlModeParam);
    // Modes 0 and 1 have section control and take the boom logics from the plug-in; in other modes
    // the console makes plain ones.
    const bool sectionControl = mode == 0 || mode == 1;
    // Goes through the whole table, not just the configured number of booms.
    for (int boom = 0; boom < BoomCount; ++boom) {
        if (sectionControl) {
            CreateISOTCInterfaces(boom, nullptr, &m_ecuLogics[boom], nullptr, nullptr);
        } else {
            // The console's own logic, flagged below so that the tear-down deletes it and leaves
            // those of the plug-in alone.
            m_ecuLogics[boom] = new TBaseECULogic(0);
            m_ownedECULogics[boom] = true;
        }
        if (TBaseECULogic *logic = m_ecuLogics[boom]) {
            logic->SetBoomIndex(boom);
            logic->SetDeviceLogic(m_deviceLogic);
            // The plug-in's logics start inactive; the console's own keep the state they were
            // created with.
            if (sectionControl)
                logic->SetActive(false);
        }
    }
    for (int channel = 0; channel < ChannelCount; ++channel) {
        CreateISOTCInterfaces(channel, &m_rateLogics[channel], nullptr, nullptr, nullptr);
        if (m_rateLogics[channel])
            m_rateLogics[channel]->SetActive(false);
    }
    return true;
}

// FeatureManagerShared::Seeder (type 3).

bool TFeatureManager::LoadSeederLogic()
{
    // Other implement types give an empty name, so the loading fails and CreateSeederInterfaces
    // stops before it creates anything.
    const QString file = Param(ImplementTypeParam) == FeatureManagerShared::Seeder ? QStringLiteral("libkovrimseed.so.1") : QString();
    if (!TPluginSymbols(file)
             .Add("Initialise", SeederInitialise)
             .Add("Finalise", SeederFinalise)
             .Add("StopComms", SeederStopComms)
             .Add("CreateKovrimSeederInterfaces", CreateKovrimSeederInterfaces)
             .Add("CreateISOTCInterfaces", CreateISOTCInterfaces)
             .Resolve())
        return false;
    SeederInitialise(this, m_config, m_isoManager, m_alarms);
    return true;
}

bool TFeatureManager::CreateSeederInterfaces()
{
    if (!LoadSeederLogic())
        return false;
    CreateKovrimSeederInterfaces(&m_seederDeviceLogic);
    for (int boom = 0; boom < BoomCount; ++boom) {
        // The address of the device logic goes along with each call, so SetDeviceLogic has to come
        // after it.
        CreateISOTCInterfaces(boom, nullptr, &m_ecuLogics[boom], nullptr, &m_deviceLogic);
        if (TBaseECULogic *logic = m_ecuLogics[boom]) {
            logic->SetBoomIndex(boom);
            logic->SetActive(false);
            logic->SetDeviceLogic(m_deviceLogic);
        }
    }
    for (int channel = 0; channel < ChannelCount; ++channel) {
        // The plug-in is asked by drive, but the slot goes by channel: channel 2 on drive 5 is
        // created with 5 and kept in m_rateLogics[2]. A negative number means no drive, and
        // nothing is created for the channel.
        const int index = Param(ChannelDriveParam + channel);
        if (index >= 0)
            CreateISOTCInterfaces(index, &m_rateLogics[channel], nullptr, &m_wheelSensor, &m_deviceLogic);
        if (TBaseECURateLogic *logic = m_rateLogics[channel]) {
            logic->SetActive(false);
            logic->SetDeviceLogic(m_deviceLogic);
        }
    }
    // The cast gives null without a manager, without the link, or when the client is of another
    // class; the master's name and state are then not set.
    if (auto *master = dynamic_cast<TKovrim_JIN_Client *>(m_isoManager ? m_isoManager->GetJINClient(1) : nullptr)) {
        master->SetMasterName(ConfigManager->GetParam(Id(SeederMasterNameParam)).toString());
        master->SetMasterState(true);
    }
    return true;
}

// Tarkel section and rate ECUs (type 0).

QString TFeatureManager::GetTarkelLogicLibraryName()
{
    // The empty name for other implement types makes the loading fail, so nothing is initialised
    // or created for them.
    switch (Param(ImplementTypeParam)) {
    case FeatureManagerShared::Sprayer:
        return QStringLiteral("libtarkelspray.so.1");
    case FeatureManagerShared::Spreader:
        return QStringLiteral("libtarkelspread.so.1");
    default:
        return QString();
    }
}

bool TFeatureManager::LoadTarkelLogic()
{
    // These pointers are dropped on return. They are looked up to make sure that the plug-in is
    // complete before it is initialised; CreateTarkelChannelLogic gets its own.
    TTarkelInitialise initialise = nullptr;
    TCreateSprayerMainTank mainTank = nullptr;
    TCreateSprayerChemInjection chemInjection = nullptr;
    TCreateSideBySideSprayerLogic sideBySide = nullptr;
    TCreateSpreaderTank tank = nullptr;
    TCreateSpreaderSpinner spinner = nullptr;
    TPluginSymbols symbols(GetTarkelLogicLibraryName());
    if (Param(ImplementTypeParam) == FeatureManagerShared::Sprayer) {
        symbols.Add("CreateSprayerMainTank", mainTank)
            .Add("CreateSprayerChemInjection", chemInjection)
            .Add("CreateSideBySideSprayerLogic", sideBySide);
    } else {
        symbols.Add("CreateSpreaderTank", tank).Add("CreateSpreaderSpinner", spinner);
    }
    // Initialise joins the same chain, so a missing create function also prevents the
    // initialisation.
    if (!symbols.Add("Initialise", initialise).Resolve())
        return false;
    initialise(this, m_config, m_alarms);
    return true;
}

void TFeatureManager::CreateTarkelInterfaces()
{
    if (!LoadTarkelLogic())
        return;
    if (Param(ImplementTypeParam) == FeatureManagerShared::Sprayer)
        CreateTarkelSprayerInterfaces();
    else
        CreateTarkelSpreaderInterfaces();
    // Done after the channel loop, because the boom's logic can come from a later channel than the
    // rate logic that needs it. With section control on channel 2, the rate logics of channels 0
    // and 1 get it here. Without a boom logic they are not linked.
    if (TBaseECULogic *boomLogic = m_ecuLogics[0]) {
        for (TBaseECURateLogic *logic : m_rateLogics) {
            if (logic) {
                logic->SetECULogic(boomLogic);
                logic->SetDeviceLogic(m_deviceLogic);
            }
        }
    }
}

void TFeatureManager::CreateTarkelSprayerInterfaces()
{
    // Left by a set-up that stopped before its tear-down.
    for (TBaseECULogic *&logic : m_sideBySideLogics) {
        delete logic;
        logic = nullptr;
    }
    const int channels = qMin(Param(ChannelCountParam), static_cast<int>(ChannelCount));
    for (int channel = 0; channel < channels; ++channel) {
        // A channel without a connection is left empty and the following ones are still set up.
        // Sprayer channels get no comms object.
        if (TConnection *connection = CreateTarkelChannelConnection(channel))
            CreateTarkelChannelLogic(channel, connection, nullptr);
        else
            m_rateLogics[channel] = nullptr;
    }
}

void TFeatureManager::CreateTarkelSpreaderInterfaces()
{
    m_spreaderComms.fill(nullptr);
    // One connection and one comms object per ECU, shared by the channels it serves.
    struct TECULink
    {
        // The key by which channels are matched to a link.
        QString name;
        TConnection *connection;
        TTarkelComms *comms;
    };
    QVector<TECULink> links;
    // Counts ECUs, not channels: with the names A, A, B and working connections, the comms objects
    // land in slots 0 and 1, and the second serves channel 2. It grows at most once per channel,
    // so it stays within the table.
    int nextComms = 0;
    const int channels = qMin(Param(ChannelCountParam), static_cast<int>(ChannelCount));
    for (int channel = 0; channel < channels; ++channel) {
        const QString name = ConfigManager->GetParam(Id(ChannelECUNameParam + channel)).toString();
        const auto known = std::find_if(links.cbegin(), links.cend(),
                                        [&name](const TECULink &link) { return link.name == name; });
        TECULink link {name, nullptr, nullptr};
        if (known != links.cend()) {
            // Copies the pointers, so channels on one ECU use the same connection and comms
            // object.
            link = *known;
        } else {
            link.connection = CreateTarkelChannelConnection(channel);
            if (link.connection) {
                link.comms = new TTarkelComms(link.connection, m_ecuCommsThread);
                m_spreaderComms[nextComms++] = link.comms;
                link.comms->ConnectTarkelComPort();
            }
            // A failed link is remembered too, so later channels of that ECU are left empty
            // without another attempt.
            links.append(link);
        }
        if (link.connection && link.comms)
            CreateTarkelChannelLogic(channel, link.connection, link.comms);
        else
            m_rateLogics[channel] = nullptr;
    }
}

// Creates the logic of one channel and, depending on the channel's role, fills the shared boom,
// device and wheel sensor slots. The callers go through the channels in ascending order, and a
// split boom builds on this, because its parts gather over the calls. comms is null for a sprayer.
void TFeatureManager::CreateTarkelChannelLogic(int channel, TConnection *connection, TTarkelComms *comms)
{
    const int implementType = Param(ImplementTypeParam);
    const int kind = Param(ChannelKindParam + channel);
    const int sectionControlChannel = Param(SectionControlChannelParam);
    // This copy must be taken before the parameter is written further down, where it is put back.
    const QString condensed = ConfigManager->GetParam(Id(CondensedBoom0Param)).toString();
    // The number of entries decides who supplies the boom's logic: with up to 1 it is the section
    // control channel, with more the parts of a sprayer's tanks are joined.
    const int runs = FromCondensed(condensed).size();
    const int wheelSensorChannel = Param(WheelSensorChannelParam);

    TCreateSprayerMainTank mainTank = nullptr;
    TCreateSprayerChemInjection chemInjection = nullptr;
    TCreateSpreaderSpinner spinner = nullptr;
    TCreateSpreaderTank tank = nullptr;
    TCreateSideBySideSprayerLogic sideBySide = nullptr;
    {
        // Each symbol on its own: a plug-in serves either the sprayer or the spreader.
        const QString file = GetTarkelLogicLibraryName();
        // A separate object per symbol is needed because one miss fails a whole chain. Symbols
        // that were not found stay null and are tested before use.
        TPluginSymbols(file).Add("CreateSprayerMainTank", mainTank).Resolve();
        TPluginSymbols(file).Add("CreateSprayerChemInjection", chemInjection).Resolve();
        TPluginSymbols(file).Add("CreateSpreaderSpinner", spinner).Resolve();
        TPluginSymbols(file).Add("CreateSpreaderTank", tank).Resolve();
        TPluginSymbols(file).Add("CreateSideBySideSprayerLogic", sideBySide).Resolve();
    }

    // Refers to the table's slot, so the plug-in writes the rate logic straight into it. It is
    // emptied first, since some kinds create nothing.
    TBaseECURateLogic *&rateLogic = m_rateLogics[channel];
    rateLogic = nullptr;
    TBaseECULogic *ecuLogic = nullptr;
    TBaseECUWheelSensor *wheelSensor = nullptr;
    TBaseECUDeviceLogic *deviceLogic = nullptr;
    QThread *thread = m_ecuCommsThread;
    bool active = true;
    switch (kind) {
    case MainTank:
    case InactiveSprayerTank:
        // On other implements than a sprayer kind 2 creates nothing, so the pointers stay null.
        if (kind == InactiveSprayerTank && implementType != FeatureManagerShared::Sprayer)
            break;
        active = kind == MainTank;
        if (mainTank)
            mainTank(connection, thread, channel, &rateLogic, &ecuLogic, &wheelSensor, &deviceLogic);
        break;
    case ChemInjection:
        // An injection channel brings just a rate logic; the boom, device and wheel sensor
        // pointers stay null.
        if (chemInjection)
            chemInjection(connection, thread, channel, &rateLogic);
        break;
    case SpreaderSpinner:
        if (spinner)
            spinner(connection, thread, comms, channel, &rateLogic, &ecuLogic, &wheelSensor, &deviceLogic);
        break;
    case SpreaderTank:
        if (tank)
            tank(connection, thread, comms, channel, &rateLogic);
        break;
    default:
        break;
    }
    if (rateLogic)
        rateLogic->SetActive(active);

    // The kinds whose ECU also switches the boom's sections and reads the wheel sensor.
    const bool boomKind = kind == MainTank || kind == InactiveSprayerTank || kind == SpreaderSpinner;
    if (runs <= 1) {
        // Of the channels, just the selected one fills the boom's slot.
        if (channel == sectionControlChannel) {
            if (boomKind) {
                m_ecuLogics[0] = ecuLogic;
                m_deviceLogic = deviceLogic;
                if (m_ecuLogics[0]) {
                    m_ecuLogics[0]->SetActive(true);
                    m_ecuLogics[0]->SetDeviceLogic(m_deviceLogic);
                }
            } else {
                // A kind without section switching has no logic to offer, so the boom is left
                // without one.
                m_ecuLogics[0] = nullptr;
            }
        }
    } else if (implementType == FeatureManagerShared::Sprayer && !m_ecuLogics[0]) {
        // A boom split between tanks: every tank's channel brings its part, then the
        // plug-in joins them into the boom's logic.
        m_sideBySideLogics[channel] = ecuLogic;
        const int channels = qMin(Param(ChannelCountParam), static_cast<int>(ChannelCount));
        // Complete once each configured channel has brought a part. With two channels, the call
        // for channel 0 finds slot 1 null and just stores its part, and the call for channel 1
        // joins both. The test of m_ecuLogics[0] above keeps a joined boom from being joined
        // again.
        const bool complete = std::all_of(m_sideBySideLogics.cbegin(), m_sideBySideLogics.cbegin() + channels,
                                          [](const TBaseECULogic *logic) { return logic != nullptr; });
        if (complete && sideBySide) {
            TBaseECULogic *boomLogic = nullptr;
            TBaseECUDeviceLogic *boomDevice = nullptr;
            // The parts stay in m_sideBySideLogics after the joining, since the tear-down deletes
            // them from there.
            sideBySide(m_sideBySideLogics.data(), &boomLogic, &boomDevice);
            m_ecuLogics[0] = boomLogic;
            if (boomLogic)
                boomLogic->SetBoomIndex(0);
            m_deviceLogic = boomDevice;
            // Listeners of the boom's description learn that its logic is complete.
            ConfigManager->SetParam(Id(CondensedBoom0Param), QString(), true);
            // Puts back the text read at the start, so the description is empty just between the
            // two writes.
            ConfigManager->SetParam(Id(CondensedBoom0Param), condensed, true);
            if (boomLogic) {
                boomLogic->SetActive(true);
                boomLogic->SetDeviceLogic(m_deviceLogic);
            }
        }
    }

    if (channel == wheelSensorChannel) {
        // A kind that brings no sensor empties the slot, so another channel's sensor is not used
        // in place of the selected one.
        m_wheelSensor = boomKind ? wheelSensor : nullptr;
        if (m_wheelSensor)
            m_wheelSensor->SetActive(true);
    }
}
