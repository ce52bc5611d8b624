/*
 * Runs the console's ISO 11783 stack: Initialise builds it with its buses, task controller,
 * identity server and links, and Finalise takes it down so that a new run can follow. Other
 * threads reach the stack through this object under the state lock. The implement pools, with
 * their receivers and open requests, have a mutex of their own, and the table of control functions
 * has a third lock. Stack events leave as signals, user-log lines and calls to the main-thread
 * object. The methods emit the object's own signals after releasing these locks, so that a
 * receiver may call back in.
 */
#include "TISO_Manager.h"

#include "ConsoleParams.h"

#include "Binary_message.h"
#include "ECU.h"
#include "IsoLocale.h"
#include "Iso_id_interface.h"
#include "Iso_manager.h"
#include "Isoman_client_api.h"
#include "Isoman_own_names.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TInformation.h"
#include "TIsobusControllerServices.h"
#include "TJobInfo.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TJIN_Client.h"
#include "TKovrim_JIN_Client.h"
#include "TMMI_JIN_Client.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TUserLogAccessor.h"
#include "TWeatherAPI.h"
#include "Virtual_bus.h"

#include <QMap>
#include <QMetaObject>
#include <QMetaType>
#include <QMutexLocker>
#include <QPointer>
#include <QReadLocker>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QWriteLocker>

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

namespace {

constexpr EParamID GroundSpeedTxParam = EParamID(13781);
constexpr EParamID CogSogTxParam = EParamID(13782);
constexpr EParamID DebugParam = EParamID(15605);
constexpr EParamID TcVersionParam = EParamID(15614);
constexpr EParamID TcNumberParam = EParamID(15618);
constexpr EParamID TcInstanceParam = EParamID(15619);
constexpr EParamID WeatherBusParam = EParamID(16446);
constexpr EParamID ControllerType = EParamID(6565);
// The boom whose counter the job window and the map give as the area worked.
constexpr EParamID CoverageBoomParam = EParamID(6585);
constexpr quint32 GroundSpeedPgn = 65097;
constexpr quint32 CogSogRapidPgn = 129026;
constexpr int TxPeriodMs = 100;
constexpr int TractorEcuFeature = 24;
constexpr int FileServerFeature = 23;
constexpr int HardKeyBoxFeature = 44;
constexpr int TaskControllerFeature = 96;
constexpr int WeatherFeature = 100;
// The leading 1 is the code Qt's SLOT macro puts before a slot signature, so this text can stand
// where such a string is expected. It has to follow the slot's name and parameter type exactly, as
// a mismatch shows at run time and not when compiling.
constexpr const char *ConfigChangedSlot = "1OnConfigParamChanged(EParamID)";
// The region settings the ISO locale is made of: language, unit systems, pressure and
// area units, time and date formats.
constexpr EParamID RegionParams[] = {EParamID(12823), EParamID(12742), EParamID(12743), EParamID(12746),
                                     EParamID(12755), EParamID(12825), EParamID(12826)};

// Plain functions, one for each link type, so that CreateJINClient can be given the type to build
// as a function pointer.
TISO_Manager_client *MakeTarkel(TISO_Manager *manager)
{
    return new TJIN_Client(manager);
}

TISO_Manager_client *MakeKovrim(TISO_Manager *manager)
{
    return new TKovrim_JIN_Client(manager);
}

TISO_Manager_client *MakeMMI(TISO_Manager *manager)
{
    return new TMMI_JIN_Client(manager);
}

} // namespace

// A kind not named here falls to index 0, the ISO bus, so this does not tell whether a kind is
// known. HasBusForKind does, and answers false for a kind it does not list.
int TISO_Manager::EcuKindToBusIndex(int ecuKind)
{
    return ecuKind == SectionRateKind ? 1 : ecuKind == HardKeyBoxKind ? 2 : 0;
}

TISO_Manager::TISO_Manager(const QString &consoleString, const QString &softwareVersion, TAppFeatures *features)
    : TThreadedObject(QStringLiteral("ISOEventThread"))
    , m_consoleString(consoleString)
    , m_softwareVersion(softwareVersion)
    , m_features(features)
{
    QObject *const mainThread = IsobusControllerServices ? IsobusControllerServices->GetMainThreadObject() : nullptr;
    m_mainThreadAPI = new TISO_Manager_MainThreadAPI(mainThread, this);
    // Queued signals and calls copy their arguments, which Qt can do only for types it knows under
    // the name used in the signature. The fixed-width integer names are registered too, since a
    // signature spelled with them is looked up by that spelling.
    qRegisterMetaType<QVector<int>>("QVector<int>");
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<QList<unsigned int>>("QList<unsigned int>");
    qRegisterMetaType<Isoman::CIC::main_buttons_t>("Isoman::CIC::main_buttons_t");
    qRegisterMetaType<Isoman::CIC::extended_button_state_t>("Isoman::CIC::extended_button_state_t");
    qRegisterMetaType<Implement_control::ECU *>("Implement_control::ECU*");
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    qRegisterMetaType<NMEA2000::wind_reference_t>("NMEA2000::wind_reference_t");
    qRegisterMetaType<NMEA2000::temperature_instance_t>("NMEA2000::temperature_instance_t");
    qRegisterMetaType<NMEA2000::humidity_instance_t>("NMEA2000::humidity_instance_t");
    qRegisterMetaType<uint8_t>("uint8_t");
    qRegisterMetaType<uint16_t>("uint16_t");
    qRegisterMetaType<uint32_t>("uint32_t");
    qRegisterMetaType<int32_t>("int32_t");
    // These subscriptions belong to the object and not to one run of the stack. A change that
    // comes while no stack exists does nothing, and Initialise reads the values afresh.
    if (ConfigManager) {
        ConfigManager->ConnectParamChanged(GroundSpeedTxParam, this, ConfigChangedSlot);
        ConfigManager->ConnectParamChanged(CogSogTxParam, this, ConfigChangedSlot);
        for (EParamID id : RegionParams)
            ConfigManager->ConnectParamChanged(id, this, ConfigChangedSlot);
    }
}

// The stack and the links are Finalise's to release.
TISO_Manager::~TISO_Manager()
{
    if (ConfigManager) {
        ConfigManager->DisconnectParamChanged(GroundSpeedTxParam, this, ConfigChangedSlot);
        ConfigManager->DisconnectParamChanged(CogSogTxParam, this, ConfigChangedSlot);
        ConfigManager->DisconnectParamChanged(WeatherBusParam, this, ConfigChangedSlot);
        for (EParamID id : RegionParams)
            ConfigManager->DisconnectParamChanged(id, this, ConfigChangedSlot);
    }
    // Its queued calls may still be on their way.
    if (m_mainThreadAPI)
        m_mainThreadAPI->deleteLater();
}

bool TISO_Manager::IsFeatureAvailable(int feature) const
{
    return m_features && m_features->IsAvailable(EFeature(feature));
}

bool TISO_Manager::IsFeatureEnabled(int feature) const
{
    return m_features && m_features->IsEnabled(EFeature(feature));
}

// The write lock is held to the end of the method, so other threads see either no stack or a
// finished one. Code called from here must not take the state lock again; that is why the creation
// helpers and ApplyConfigParam leave locking to their callers.
void TISO_Manager::Initialise()
{
    QWriteLocker locker(&m_stateLock);
    // Marks a new run. A link request that StartEcuLink queued during an earlier run compares this
    // number and does nothing.
    ++m_run;
    m_isoManager = new (std::nothrow) Iso_manager;
    if (!m_isoManager)
        qFatal("TISO_Manager::TISO_Manager(): Cannot allocate Iso_manager");

    m_isoManager->set_isobus_software_ids({QString("%1 %2").arg(m_consoleString, m_softwareVersion).toLatin1()});
    // In the manager's thread, as the stack emits them: the names lost are kept there.
    connect(m_isoManager, &Iso_manager::local_name_lost, m_isoManager,
            [this](Iso::name_reg_id_t, unsigned int bus, quint64 name) { ReportAddress(bus, name, true, -1); });
    connect(m_isoManager, &Iso_manager::local_name_event, m_isoManager,
            [this](Iso::name_reg_id_t, unsigned int bus, JIN_name::NAME &name, unsigned char address) {
                ReportAddress(bus, name.value(), false, address);
            });
    connect(m_isoManager, &Iso_manager::local_name_moved, m_isoManager,
            [this](Iso::name_reg_id_t, unsigned int bus, quint64 name, quint8 from, quint8 to, quint8 preferred) {
                ReportMoved(bus, name, from, to, preferred);
            });

    Isoman::TC::Server &tc = m_isoManager->tcsrv();
    connect(tc.implement_manager(), &Isoman::TC::Implement_manager::working_set_activated, this,
            &TISO_Manager::OnTCPoolActivated);
    connect(tc.implement_manager(), &Isoman::TC::Implement_manager::working_set_deleted, this,
            &TISO_Manager::OnTCPoolDeleted);
    // The stack is the context object of these lambdas, so they run in its thread and their
    // connections end when Finalise deletes it. The next run connects again without doubling the
    // reports.
    connect(tc.implement_manager(), &Isoman::TC::Implement_manager::working_set_unreached, m_isoManager,
            [this](quint64, const QString &implement, bool unreached) { ReportUnreached(implement, unreached); });
    connect(m_isoManager, &Iso_manager::client_refused, m_isoManager,
            [this](unsigned int, const QString &client) { ReportRefused(client); });
    // A task-data file named before the stack ran is the new server's too.
    if (!m_taskDataPath.isEmpty())
        tc.create_taskdata(m_taskDataPath.toUtf8());

    m_isoManager->set_debug(ConsoleParam(DebugParam).toByteArray());

    // Without an active implement profile the loaded configuration is the only context.
    const QString implementPath = TSystemSettingsProxy().GetActiveImplementPath();
    // The active implement's file is asked before the loaded configuration, as its controller type
    // may differ. Without a configuration the type is -1, which matches none of the cases below.
    int controllerType = !ConfigManager ? -1
        : implementPath.isEmpty()       ? ConfigManager->GetParam(ControllerType).toInt()
                                        : ConfigManager->GetParamFromFile(ControllerType, implementPath).toInt();
    // An override counts for one start: the flag is cleared here, and the next Initialise goes
    // back to the configured type unless it is set again. A negative type with the flag set leaves
    // the configured type in force.
    if (m_controllerTypeOverridden) {
        if (m_controllerTypeOverride >= 0)
            controllerType = m_controllerTypeOverride;
        m_controllerTypeOverridden = false;
    }
    m_controllerType = controllerType;

    const bool taskData = IsobusControllerServices && IsobusControllerServices->IsTaskDataEnabled();
    const bool tcManagerStarts = taskData || IsFeatureEnabled(TaskControllerFeature) || controllerType == 1
        || controllerType == 3 || controllerType == 17;

    // The buses come before start, and the numbers stored there are needed further down: by the
    // links, by the weather bus choice and by the two transmit settings.
    AddBuses(controllerType, tcManagerStarts);
    m_isoManager->start();
    // The language command of the console's own servers, and its answer on request.
    m_isoManager->set_locale(GetIsoLocale());

    // The configured version is held within 2 and 3: a missing parameter reads as 0 and becomes 2,
    // and a 4 becomes 3.
    tc.set_options(qBound(2, ConsoleParam(TcVersionParam).toInt(), 3), 6, 200, 8, 0x17);
    // Activated device descriptions are kept on the internal drive: an implement whose
    // labels match need not transfer its pool again.
    tc.set_pool_folder(TSystemSettings::GetInternalDrivePath() + QStringLiteral("tc-pools"));
    tc.set_numbering(1, quint8(ConsoleParam(TcNumberParam).toUInt()), ConsoleParam(TcInstanceParam).toInt());
    // The server itself is started in either case, its manager just when one of the conditions
    // above asks for it. IsTaskControllerStarted reports the manager, not the server.
    tc.start();
    if (tcManagerStarts)
        tc.start_manager();
    m_taskControllerStarted = tcManagerStarts;

    m_isoManager->start_id_server();
    if (Iso::ID_interface *id = m_isoManager->get_id_interface()) {
        TWeatherAPI *weather = IsobusControllerServices ? IsobusControllerServices->GetWeatherAPI() : nullptr;
        if (IsFeatureAvailable(WeatherFeature)) {
            if (weather) {
                connect(id, &Iso::ID_interface::notify_weather_wind_data, weather, &TWeatherAPI::OnWind,
                        Qt::QueuedConnection);
                connect(id, &Iso::ID_interface::notify_weather_data, weather, &TWeatherAPI::OnEnvironment,
                        Qt::QueuedConnection);
                connect(id, &Iso::ID_interface::notify_bus_speed_message, weather, &TWeatherAPI::OnSpeed,
                        Qt::QueuedConnection);
                connect(id, &Iso::ID_interface::notify_bus_heading_message, weather, &TWeatherAPI::OnHeading,
                        Qt::QueuedConnection);
            }
            if (ConfigManager)
                ConfigManager->ConnectParamChanged(WeatherBusParam, this, ConfigChangedSlot);
            // The subscription above tells of later changes alone, so the present value is applied
            // once by hand.
            ApplyConfigParam(WeatherBusParam);
        }
        id->set_request_policy(1, 0, -1);
        id->set_excluded_name(JIN_name::RAWNAME().get_uint64_be());
        connect(id, &Iso::ID_interface::notify_src_address_claim, this, &TISO_Manager::OnIsoCtrlFuncAddressClaim);
        connect(id, &Iso::ID_interface::notify_src_product_identity, this,
                &TISO_Manager::OnIsoCtrlFuncProductIdAvailable);
        connect(id, &Iso::ID_interface::notify_src_hardware_identity, this,
                &TISO_Manager::OnIsoCtrlFuncHardwareIdAvailable);
        connect(id, &Iso::ID_interface::notify_src_isobus_compliance, this,
                &TISO_Manager::OnIsoCtrlFuncComplianceInfoAvailable);
        connect(id, &Iso::ID_interface::notify_src_software_identity, this,
                &TISO_Manager::OnIsoCtrlFuncSoftwareInfoAvailable);
        connect(id, &Iso::ID_interface::notify_src_gone, this, &TISO_Manager::OnIsoCtrlFuncRemoved);
    }

    if (IsFeatureAvailable(TractorEcuFeature))
        m_isoManager->start_tecu_server(true);
    if (IsFeatureEnabled(FileServerFeature))
        m_isoManager->start_file_server();

    // The links come after the stack and its buses, because starting one registers its NAME and
    // its PGN with them. A link that the configuration does not call for here can still be added
    // later through StartEcuLink.
    if (controllerType == SeederMasterKind)
        CreateKovrimJINClient();
    if (controllerType == SectionRateKind)
        CreateTarkelJINClient();
    if (IsFeatureEnabled(HardKeyBoxFeature))
        CreateMMIJINClient();

    connect(this, &TISO_Manager::AddFileServerVolume, m_isoManager, &Iso_manager::add_linux_volume);
    connect(this, &TISO_Manager::RemoveFileServerVolume, m_isoManager, &Iso_manager::remove_volume);

    // As with the weather bus, the stored values have to be applied once; from here on
    // OnConfigParamChanged follows the changes.
    ApplyConfigParam(GroundSpeedTxParam);
    ApplyConfigParam(CogSogTxParam);
    m_initialised = true;
    // Queued, so that the main thread does its part itself. Should that part ask this object
    // something at once, it waits until the write lock held here is released.
    if (m_mainThreadAPI)
        QMetaObject::invokeMethod(m_mainThreadAPI, "OnIsomanInitialized", Qt::QueuedConnection);
}

// Fills the bus numbers by a fixed index: 0 is the ISO bus, 1 the non-ISO bus and 2 the bus of the
// hard-key boxes. The last stays -1, the value Finalise leaves, when the boxes are not enabled.
void TISO_Manager::AddBuses(int controllerType, bool tcManagerStarts)
{
    TConsoleCharacteristics *console = m_features ? m_features->GetConsoleCharacteristics() : nullptr;
    const QByteArray isoName = console ? console->GetISOECUBusNameDefault().toLatin1() : QByteArray();
    const QByteArray nonIsoName = console ? console->GetNonISOECUBusNameDefault().toLatin1() : QByteArray();
    const QByteArray boxName = m_features ? m_features->GetECUISOVDCName().toLatin1() : QByteArray();
    // QByteArray compares length and bytes.
    const bool differ = nonIsoName != isoName;
    const bool f24 = IsFeatureAvailable(TractorEcuFeature);
    const bool f100 = IsFeatureAvailable(WeatherFeature);

    // When both names mean the same CAN interface, the trailing flags of this call stay off. With
    // two interfaces the non-ISO bus gets them according to the controller type and the available
    // features.
    if (controllerType == SectionRateKind)
        m_busNumbers[1] = m_isoManager->add_bus(nonIsoName.constData(), false, false, false, differ, differ && f24);
    else
        m_busNumbers[1] = m_isoManager->add_bus(nonIsoName.constData(), false, false, false, differ && f100, false);

    // This tests the requested override and not the type in force. A seeder type that comes from
    // the configuration takes the other branch, where the bus keeps the task controller and file
    // server flags.
    if (m_controllerTypeOverride == SeederMasterKind)
        m_busNumbers[0] = m_isoManager->add_bus(isoName.constData(), false, false, false, false, false);
    else
        m_busNumbers[0] = m_isoManager->add_bus(isoName.constData(), tcManagerStarts,
                                                IsFeatureEnabled(FileServerFeature), true, true, f24);

    // The boxes share a bus already added when their interface name is the same. The non-ISO bus
    // is shared just for the section-rate type; under another type a box on that interface gets an
    // add_bus call with its own flags, unless the name is also the ISO bus's.
    if (IsFeatureEnabled(HardKeyBoxFeature)) {
        if (boxName == nonIsoName && controllerType == SectionRateKind)
            m_busNumbers[2] = m_busNumbers[1];
        else if (boxName == isoName)
            m_busNumbers[2] = m_busNumbers[0];
        else
            m_busNumbers[2] = m_isoManager->add_bus(boxName.constData(), false, false, false, true, f24);
    }

    // A CAN interface the settings name that cannot be opened leaves its bus without
    // the implements on it: the operator is told, in the user log and by an alarm.
    QStringList reported;
    // Two or three of the names may be the same interface, and a name may be empty. An interface
    // is checked once here, so one fault gives one report.
    for (const QByteArray &name : {isoName, nonIsoName, boxName}) {
        const QString bus = QString::fromLatin1(name);
        if (bus.isEmpty() || reported.contains(bus))
            continue;
        reported.append(bus);
        Corlix::Can::VirtualBus &link = Corlix::Can::VirtualBus::Get(bus);
        // An interface that goes away, or down, while the console runs is told the same way,
        // and so is its return.
        if (!m_watchedBusLinks.contains(bus)) {
            // The list outlives the run, as Finalise does not clear it. A second Initialise would
            // otherwise watch the same interface twice and report each change of it twice.
            m_watchedBusLinks.append(bus);
            link.WatchLink(this, [this, bus](const QString &error) { ReportBusLink(bus, error); });
        }
        // The state at the start is asked after the watch is set. A link that fails in between is
        // then at worst reported twice, but not missed.
        const QString error = link.LinkError();
        if (!error.isEmpty())
            ReportBusLink(bus, error);
    }
}

void TISO_Manager::ReportBusLink(const QString &bus, const QString &error)
{
    QString message = error.isEmpty()
        ? QStringLiteral("CAN bus %1 is reached again").arg(bus)
        : QStringLiteral("CAN bus %1 cannot be opened (%2); its implements are not reached").arg(bus, error);
    // A link that comes and goes every second writes a few lines a minute, not one a
    // change; the alarm follows every change all the same.
    if (m_busLinkLines.Allow(qint64(qHash(bus)))) {
        // The allowance is kept by bus, through the hash of its name, so that one unsteady
        // interface does not use up the lines of another. The number of lines held back is added
        // to the next one written.
        if (const quint64 leftOut = m_busLinkLines.TakeLeftOut())
            message += QStringLiteral(" (%1 like lines left out before)").arg(leftOut);
        if (UserLogAccessorPtr)
            UserLogAccessorPtr->Log(0, 1, 15, message, QStringLiteral("TISO_Manager"));
        qWarning("%s", qPrintable(message));
    }
    // Raised here, where the fault is found: the GUI thread may be held up.
    if (!m_mainThreadAPI)
        return;
    if (error.isEmpty())
        m_mainThreadAPI->OnBusLinkRestored(bus);
    else
        m_mainThreadAPI->OnBusLinkFailed(bus, error);
}

// Takes no state lock, although it reads the stack pointer: the stack may report a claim from
// inside a call that already holds that lock, such as Initialise, and a second request from the
// same thread could wait for itself.
void TISO_Manager::ReportAddress(unsigned int bus, quint64 name, bool lost, int address)
{
    // Drops two cases: a loss already reported, and a claim by a NAME that was not lost, which is
    // what an ordinary claim looks like. What remains is one report for a loss and one for the
    // recovery.
    if (lost == m_lostNames.contains(name))
        return;
    const QVector<Iso_manager::Bus_setup> buses = m_isoManager ? m_isoManager->bus_setups() : QVector<Iso_manager::Bus_setup>();
    const QString busName = bus < unsigned(buses.size()) ? QString::fromLatin1(buses[int(bus)].name) : QString::number(bus);
    const JIN_name::NAME parsed = JIN_name::NAME::from_value(name);
    QString function;
    if (lost) {
        switch (parsed.function()) {
        case Isoman::Own_names::TaskControllerFunction:
            function = tr("task controller");
            break;
        case Isoman::Own_names::TractorEcuFunction:
            function = tr("tractor ECU");
            break;
        case Isoman::Own_names::VirtualTerminalFunction:
            function = tr("virtual terminal");
            break;
        default:
            function = tr("control function %1").arg(parsed.function());
            break;
        }
        // The text is kept with the NAME, because the alarm is raised and cleared by it. Recovery
        // and Finalise hand back this same text, even if a translation made later would read
        // differently.
        m_lostNames.insert(name, function);
    } else {
        function = m_lostNames.take(name);
    }
    const QString message = lost
        ? QStringLiteral("No address left for the console's %1 on CAN bus %2: every address it may claim is held by a "
                         "control function of higher priority; it tries again")
              .arg(function, busName)
        : QStringLiteral("The console's %1 claimed address %2 on CAN bus %3 again").arg(function).arg(address).arg(busName);
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 1, 15, message, QStringLiteral("TISO_Manager"));
    qWarning("%s", qPrintable(message));
    if (m_mainThreadAPI)
        m_mainThreadAPI->OnAddressLost(function, lost);
}

void TISO_Manager::ReportMoved(unsigned int bus, quint64 name, int from, int to, int preferred)
{
    const QVector<Iso_manager::Bus_setup> buses = m_isoManager ? m_isoManager->bus_setups() : QVector<Iso_manager::Bus_setup>();
    const QString busName = bus < unsigned(buses.size()) ? QString::fromLatin1(buses[int(bus)].name) : QString::number(bus);
    const quint8 code = JIN_name::NAME::from_value(name).function();
    const QString function = code == Isoman::Own_names::TaskControllerFunction ? tr("Task controller")
                             : code == Isoman::Own_names::VirtualTerminalFunction ? tr("Virtual terminal")
                             : code == Isoman::Own_names::TractorEcuFunction ? tr("Tractor ECU")
                                                                              : tr("Control function %1").arg(code);
    // Address 5 becomes 0x05 and 240 becomes 0xF0: the digits are padded to two and put in upper
    // case before the lower-case prefix is added.
    const auto hex = [](int address) {
        return QStringLiteral("0x%1").arg(QString::number(address, 16).rightJustified(2, QLatin1Char('0')).toUpper());
    };
    // Measured against the preferred address and not against the one just left. With 0x26
    // preferred, a move to 0x80 and then on to 0x81 counts as away both times; the return to 0x26
    // ends it.
    const bool away = to != preferred;
    const QString message = away
        ? QStringLiteral("%1 of the console moved from address %2 to %3 on CAN bus %4: a control function of higher "
                         "priority claimed its address; its implements are served from %3")
              .arg(function, hex(from), hex(to), busName)
        : QStringLiteral("%1 of the console is back at its address %2 on CAN bus %3").arg(function, hex(to), busName);
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 1, 15, message, QStringLiteral("TISO_Manager"));
    qWarning("%s", qPrintable(message));
    // Raised here, where the move is found: the GUI thread may be held up.
    if (m_mainThreadAPI)
        m_mainThreadAPI->OnAddressMoved(function, tr("%1 moved to address %2").arg(function, hex(to)), away);
}

// Called for both ends of an interruption. Unlike bus link changes and refused clients, these
// lines are not rationed, so both the loss and the return of an implement reach the log.
void TISO_Manager::ReportUnreached(const QString &implement, bool unreached)
{
    const QString message = unreached
        ? QStringLiteral("Implement %1 is not controlled: the task controller stopped hearing it and closed its working "
                         "set; it may still carry out its last commands")
              .arg(implement)
        : QStringLiteral("Implement %1 is controlled again").arg(implement);
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 1, 15, message, QStringLiteral("TISO_Manager"));
    qWarning("%s", qPrintable(message));
    // At the close, in this thread: the implement may work on with every section open, and
    // a GUI thread held up must not keep the operator from hearing of it.
    if (m_mainThreadAPI)
        m_mainThreadAPI->OnImplementUnreached(implement, unreached);
}

void TISO_Manager::ReportRefused(const QString &client)
{
    // Many senders without a claim (a faulty node that sends from every address) write a
    // few lines a minute, not one each; the alarm counts them all.
    if (m_refusedLines.Allow(qint64(qHash(client)))) {
        QString message =
            QStringLiteral("%1 answers no request for its address claim: its messages are not taken").arg(client);
        if (const quint64 leftOut = m_refusedLines.TakeLeftOut())
            message += QStringLiteral(" (%1 like lines left out before)").arg(leftOut);
        if (UserLogAccessorPtr)
            UserLogAccessorPtr->Log(0, 1, 15, message, QStringLiteral("TISO_Manager"));
    }
    if (m_mainThreadAPI)
        m_mainThreadAPI->OnClientRefused(client);
}

// The order matters: alarms first, then the links, then the pools, and the stack last, since links
// and pools still refer to it while they are taken down. The task-data path and the selected task
// stay, and Initialise hands the path to the next server.
void TISO_Manager::Finalise()
{
    // The stack goes with its NAMEs: none is without an address any more.
    for (const QString &function : qAsConst(m_lostNames)) {
        if (m_mainThreadAPI)
            m_mainThreadAPI->OnAddressLost(function, false);
    }
    m_lostNames.clear();
    QWriteLocker locker(&m_stateLock);
    m_initialised = false;
    m_taskControllerStarted = false;
    m_ecuReadyList.clear();
    // The links hold registrations with the stack, so they go while it still exists. Ports made by
    // a link may outlive it, as they guard their pointer to it.
    for (TISO_Manager_client *&client : m_jinClients) {
        delete client;
        client = nullptr;
    }
    std::fill(std::begin(m_busNumbers), std::end(m_busNumbers), -1);
    // The pools end with the stack.
    for (Implement_control::ECU *ecu : [this] {
             QMutexLocker pools(&m_poolMutex);
             return m_tcPools.keys();
         }())
        OnTCPoolDeleted(ecu);
    delete m_isoManager;
    m_isoManager = nullptr;
}

// The lock covers the reading of the pointer and not its later use: the link is deleted in
// Finalise. Link indices are 0 for section rate, 1 for the seeder and 2 for the hard-key boxes,
// which is not the order of the bus indices.
TISO_Manager_client *TISO_Manager::GetJINClient(int index)
{
    QReadLocker locker(&m_stateLock);
    return index >= 0 && index < 3 ? m_jinClients[index] : nullptr;
}

bool TISO_Manager::HasBusForKind(int ecuKind)
{
    QReadLocker locker(&m_stateLock);
    switch (ecuKind) {
    case SectionRateKind:
        return m_busNumbers[1] >= 0;
    case 1:
    case SeederMasterKind:
        return m_busNumbers[0] >= 0;
    case HardKeyBoxKind:
        return m_busNumbers[2] >= 0;
    default:
        return false;
    }
}

bool TISO_Manager::IsLinkReady(int ecuKind)
{
    QReadLocker locker(&m_stateLock);
    return m_ecuReadyList.contains(ecuKind);
}

int TISO_Manager::GetEcuBusNumber(int ecuKind)
{
    QReadLocker locker(&m_stateLock);
    return m_busNumbers[EcuKindToBusIndex(ecuKind)];
}

int TISO_Manager::GetBusNumber(int index)
{
    QReadLocker locker(&m_stateLock);
    return index >= 0 && index < 3 ? m_busNumbers[index] : -1;
}

// For a caller that must not wait. While Initialise or another writer holds the lock the answer is
// false and the argument is left as it was, so the return value has to be checked before the
// argument is used.
bool TISO_Manager::TryIsInitialised(bool &initialised)
{
    if (!m_stateLock.tryLockForRead())
        return false;
    initialised = m_initialised;
    m_stateLock.unlock();
    return true;
}

// The caller holds the state lock for writing, as both Initialise and CreateEcuLink do. Asking for
// a link that exists leaves it as it is and answers true. The claim signal is connected before
// Start, so that a claim made at once is not missed.
bool TISO_Manager::CreateJINClient(int index, TISO_Manager_client *(*make)(TISO_Manager *),
                                   void (TISO_Manager::*claimed)())
{
    if (m_jinClients[index])
        return true;
    TISO_Manager_client *client = make(this);
    m_jinClients[index] = client;
    // Queued: the claim may be reported inside a call that holds the state lock.
    connect(client, &TISO_Manager_client::local_name_claimed, this, claimed, Qt::QueuedConnection);
    // Link and bus indices are not the same: the section-rate link 0 runs on bus index 1, the
    // seeder link 1 on bus index 0, and the hard-key link 2 on bus index 2.
    static constexpr int BusIndexOfClient[3] = {1, 0, 2};
    client->Start(unsigned(m_busNumbers[BusIndexOfClient[index]]));
    return true;
}

bool TISO_Manager::CreateTarkelJINClient()
{
    return CreateJINClient(0, MakeTarkel, &TISO_Manager::OnTarkelJINLocalNameClaimed);
}

bool TISO_Manager::CreateKovrimJINClient()
{
    return CreateJINClient(1, MakeKovrim, &TISO_Manager::OnKovrimJINLocalNameClaimed);
}

bool TISO_Manager::CreateMMIJINClient()
{
    return CreateJINClient(2, MakeMMI, &TISO_Manager::OnMMIJINLocalNameClaimed);
}

// The list is copied under the lock and sent after it is released, because a directly connected
// receiver may call IsLinkReady, which takes the same lock. A repeated claim does not enter the
// kind twice, but the signal is sent again.
void TISO_Manager::LinkClaimed(int ecuKind)
{
    QList<int> ready;
    {
        QWriteLocker locker(&m_stateLock);
        if (!m_ecuReadyList.contains(ecuKind))
            m_ecuReadyList.append(ecuKind);
        ready = m_ecuReadyList;
    }
    emit JINStack_local_name_claimed(ready);
}

void TISO_Manager::OnTarkelJINLocalNameClaimed()
{
    LinkClaimed(SectionRateKind);
}

void TISO_Manager::OnKovrimJINLocalNameClaimed()
{
    LinkClaimed(SeederMasterKind);
}

void TISO_Manager::OnMMIJINLocalNameClaimed()
{
    LinkClaimed(HardKeyBoxKind);
}

// Takes no lock itself: Initialise calls it while holding the state lock for writing, and the
// other callers hold it for reading. Each branch reads the present value from the configuration,
// so it serves both for a first setting and for a change.
void TISO_Manager::ApplyConfigParam(EParamID id)
{
    if (id == GroundSpeedTxParam || id == CogSogTxParam) {
        if (!m_isoManager)
            return;
        const quint32 pgn = id == GroundSpeedTxParam ? GroundSpeedPgn : CogSogRapidPgn;
        m_isoManager->configure_tx_pgn(m_busNumbers[0], pgn, ConsoleParam(id).toBool() ? 2 : 0, TxPeriodMs);
    } else if (std::find(std::begin(RegionParams), std::end(RegionParams), id) != std::end(RegionParams)) {
        // The locale is built anew from the full group of region settings, so a change to one of
        // them sends the others along unchanged.
        if (m_isoManager)
            m_isoManager->set_locale(GetIsoLocale());
    } else if (id == WeatherBusParam) {
        TWeatherAPI *weather = IsobusControllerServices ? IsobusControllerServices->GetWeatherAPI() : nullptr;
        if (!weather)
            return;
        const int value = ConsoleParam(id).toInt();
        // The setting counts from 1 while the bus indices count from 0: 0 means no bus and gives
        // -1, 2 gives bus index 1, 3 gives bus index 2. A 1, like an unexpected value, gives the
        // ISO bus at index 0.
        weather->SetBusNo(value == 0 ? -1 : value == 2 ? m_busNumbers[1] : value == 3 ? m_busNumbers[2]
                                                                                      : m_busNumbers[0]);
    }
}

void TISO_Manager::OnConfigParamChanged(EParamID id)
{
    QReadLocker locker(&m_stateLock);
    ApplyConfigParam(id);
}

// The arguments are not looked at: a change of the communication state just makes the main-thread
// object repeat what it does once the stack is up.
void TISO_Manager::OnNotifyCommsState(bool, uint8_t, int32_t)
{
    if (m_mainThreadAPI)
        QMetaObject::invokeMethod(m_mainThreadAPI, "OnIsomanInitialized", Qt::QueuedConnection);
}

int TISO_Manager::HandleManualPosition(Iso::Position *position)
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager ? m_isoManager->handle_manual_position(position) : 0;
}

// The pointer stays valid until Finalise deletes the stack. The lock is released on return, so it
// does not protect what the caller does with the pointer.
Iso_manager *TISO_Manager::GetIsoManager() const
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager;
}

// The server reads a file only when it is another one: the task data in memory may hold
// more than the file does. A set at the import's bound takes seconds to read: it is read
// with no lock held, so that the set in use stays readable and savable meanwhile (Select
// Task lists it, a save writes it to its own file), and then takes its place at once.
bool TISO_Manager::CreateTaskData(const QString &path)
{
    // Links and relative parts are resolved, so that the same file reached by another route counts
    // as the same. A file that does not exist gives an empty path, which is then handled like a
    // request for no task data.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    quint64 request = 0;
    bool read = false;
    {
        QWriteLocker locker(&m_stateLock);
        // Numbers the requests, since the reading below runs without a lock. If request 1 is still
        // reading when request 2 arrives, 1 finds the counter at 2 afterwards and drops its
        // document, whichever of them finishes first.
        request = ++m_taskDataRequests;
        read = canonical != m_taskDataPath && m_isoManager;
    }
    using Isoman::TC::Server;
    const Server::Document fresh = read ? Server::read_taskdata(canonical.toUtf8()) : Server::Document();
    // Let go of after the lock: freeing a large document takes a while.
    Server::Document replaced;
    bool valid = false;
    {
        QWriteLocker locker(&m_stateLock);
        if (request == m_taskDataRequests && canonical != m_taskDataPath) {
            m_taskDataPath = canonical;
            if (m_isoManager) {
                // A stack that started while the file was read has not read it.
                replaced = m_isoManager->tcsrv().set_taskdata(read ? fresh : Server::read_taskdata(canonical.toUtf8()));
            }
            // The selected task belongs to the document just replaced, so it must not be started
            // against the new one.
            m_selectedTask = TC::Task_data::Elements::Client::Task();
        }
        // Tells whether the set now in use is valid. For a request overtaken by a later one, that
        // is the other set and not the one asked for here.
        valid = m_isoManager && m_isoManager->tcsrv().taskdata().valid();
    }
    emit TaskDataChanged();
    return valid;
}

QString TISO_Manager::GetTaskDataPath() const
{
    QReadLocker locker(&m_stateLock);
    return m_taskDataPath;
}

// The task data the server works on goes back to the file it was read from.
void TISO_Manager::SaveTaskData(bool background)
{
    // A read lock is enough for saving: readers go on meanwhile, while CreateTaskData has to wait
    // before it can put another document in place.
    QReadLocker locker(&m_stateLock);
    if (!m_isoManager || m_taskDataPath.isEmpty() || !m_isoManager->tcsrv().taskdata().valid())
        return;
    m_isoManager->tcsrv().save_taskdata(m_taskDataPath.toUtf8(), background);
}

// Writes a copy to the named file in the foreground and leaves the path in use as it is. The
// argument has to be a QString: a plain string literal would convert to bool first and choose the
// other overload.
void TISO_Manager::SaveTaskData(QString taskDataFile)
{
    QReadLocker locker(&m_stateLock);
    if (m_isoManager)
        m_isoManager->tcsrv().save_taskdata(taskDataFile.toUtf8(), false);
}

bool TISO_Manager::GetTaskStatus() const
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager && m_isoManager->tcsrv().task_status();
}

// Does nothing and sends no signal when there is no stack or a task already runs. The time type
// set by SetTimeType applies to this start.
void TISO_Manager::StartTask()
{
    {
        QReadLocker locker(&m_stateLock);
        if (!m_isoManager || m_isoManager->tcsrv().task_status())
            return;
        // A planned task is handed to the server again: the server may have dropped it
        // since it was chosen, as it reads its task data anew.
        auto status = m_selectedTask.status();
        if (status.valid() && status.get() == TC::Task_data::Elements::Client::Task::Planned)
            m_isoManager->tcsrv().select_task(m_selectedTask);
        m_isoManager->tcsrv().start_task(m_timeType);
    }
    emit TaskStatusChanged(true);
}

void TISO_Manager::StopTask()
{
    {
        // Locked for writing, unlike StartTask, because the time type is set back here. A special
        // time type thus holds for one run of a task, and the next start uses the effective one
        // again.
        QWriteLocker locker(&m_stateLock);
        if (!m_isoManager || !m_isoManager->tcsrv().task_status())
            return;
        m_isoManager->tcsrv().stop_task();
        m_timeType = EffectiveTimeType;
    }
    emit TaskStatusChanged(false);
}

void TISO_Manager::SaveTaskData()
{
    SaveTaskData(true);
}

void TISO_Manager::SelectTask(TC::Task_data::Elements::Client::Task task)
{
    // The task status is asked before the state lock is taken: it reads that lock itself.
    const bool running = GetTaskStatus();
    QWriteLocker locker(&m_stateLock);
    // A running task is not exchanged for another; it has to be stopped first. The request is
    // dropped without a signal, so a caller sees the result through GetSelectedTask.
    if (!m_isoManager || running)
        return;
    auto status = task.status();
    // No task runs on the server at this point, so a task still marked as running carries that
    // mark from its data. It is turned to paused before it is handed over.
    if (status.valid() && status.get() == TC::Task_data::Elements::Client::Task::Running)
        status.set(TC::Task_data::Elements::Client::Task::Paused, true);
    m_selectedTask = task;
    m_isoManager->tcsrv().select_task(task);
}

TC::Task_data::Elements::Client::Task TISO_Manager::GetSelectedTask() const
{
    QReadLocker locker(&m_stateLock);
    return m_selectedTask;
}

// The console's own counter belongs to the task being worked on, so another task gets -1, which a
// caller can tell from a true area of 0. GetSelectedTask has released the state lock before the
// job lock is taken, so the two are not nested.
double TISO_Manager::GetConsoleWorkedArea(const TC::Task_data::Elements::Client::Task &task) const
{
    if (!task.valid() || !JobInfoPtr || !(task == GetSelectedTask()))
        return -1.0;
    const int boom = ConfigManager ? ConfigManager->GetParam(CoverageBoomParam).toInt() : 0;
    QReadLocker locker(&JobInfoPtr->GetLock());
    return double(JobInfoPtr->GetWorkedArea(boom));
}

// Applies the two transmit settings from the present configuration, in case the loaded implement
// brings other values. Without a stack this does nothing, and Initialise catches up on it.
void TISO_Manager::OnLoadImplement()
{
    QReadLocker locker(&m_stateLock);
    ApplyConfigParam(GroundSpeedTxParam);
    ApplyConfigParam(CogSogTxParam);
}

void TISO_Manager::OnAddFileServerVolume(QString name, QString path, bool removable)
{
    // The stack's file server runs in this thread and takes the texts at once.
    const QByteArray name8 = name.toLatin1();
    const QByteArray path8 = path.toLatin1();
    emit AddFileServerVolume(name8.constData(), path8.constData(), removable, removable);
    // The list is kept for GetFileServerVolumes, and adding a name again replaces its entry. The
    // signal above went out before this lock was taken, so a receiver is not called with it held.
    QWriteLocker locker(&m_stateLock);
    m_fileServerVolumes.insert(name, {path, removable});
}

void TISO_Manager::OnRemoveFileServerVolume(QString name)
{
    const QByteArray name8 = name.toLatin1();
    emit RemoveFileServerVolume(name8.constData());
    QWriteLocker locker(&m_stateLock);
    m_fileServerVolumes.remove(name);
}

bool TISO_Manager::IsTaskControllerStarted() const
{
    QReadLocker locker(&m_stateLock);
    return m_taskControllerStarted;
}

// Without a stack the argument is left untouched. Otherwise it is assigned even when the answer is
// false, so it may then hold an invalid document.
bool TISO_Manager::GetTaskData(TC::Task_data::Elements::Client::Task_data &out) const
{
    QReadLocker locker(&m_stateLock);
    if (!m_isoManager)
        return false;
    out = m_isoManager->tcsrv().taskdata();
    return out.valid();
}

QFileInfo TISO_Manager::GetTaskDataFileInfo() const
{
    QReadLocker locker(&m_stateLock);
    return QFileInfo(m_taskDataPath);
}

void TISO_Manager::SetTimeType(int timeType)
{
    QWriteLocker locker(&m_stateLock);
    m_timeType = timeType;
}

int TISO_Manager::GetTimeType() const
{
    QReadLocker locker(&m_stateLock);
    return m_timeType;
}

bool TISO_Manager::IsTaskDataEnabled() const
{
    return IsobusControllerServices && IsobusControllerServices->IsTaskDataEnabled();
}

void TISO_Manager::ResetTaskData()
{
    TTaskDataHelper::LoadJobForClientFarmField(QString(), QString(), QString(), QString(), true);
    // CreateTaskData does not read a file that is already in use. Setting the empty path first
    // makes the internal file count as a different one, so the next call really reads it again.
    CreateTaskData(QString());
    CreateTaskData(TTaskDataHelper::GetInternalTaskDataXmlPath());
}

// Anything but the section-rate kind makes the seeder link; StartEcuLink lets just these two kinds
// through. It has to run in the stack's thread.
bool TISO_Manager::CreateEcuLink(int ecuKind)
{
    QWriteLocker locker(&m_stateLock);
    if (!m_isoManager)
        return false;
    return ecuKind == SectionRateKind ? CreateTarkelJINClient() : CreateKovrimJINClient();
}

// A link made in this thread would never hear the stack, whose events carry references
// and so reach only receivers of the stack's own thread: the link is made there, and the
// caller waits for it holding no lock, for as long as that thread runs.
bool TISO_Manager::StartEcuLink(int ecuKind)
{
    if (ecuKind != SectionRateKind && ecuKind != SeederMasterKind)
        return false;
    if (!isRunning())
        return false;
    // Already in the right thread: queueing the work here and then waiting for it would keep this
    // thread from ever reaching it.
    if (QThread::currentThread() == thread())
        return CreateEcuLink(ecuKind);
    struct SResult
    {
        QSemaphore done;
        std::atomic<bool> created {false};
    };
    // Shared with the queued call, because the caller may give up while that call is still waiting
    // its turn. The semaphore and the result then live on until the lambda is gone too.
    auto result = std::make_shared<SResult>();
    const int run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, result, ecuKind, run] {
            // The stack may have been taken down and built anew since the request. A request from
            // an earlier run makes no link and leaves the result false, but still releases the
            // waiting caller.
            if (run == m_run)
                result->created = CreateEcuLink(ecuKind);
            result->done.release();
        },
        Qt::QueuedConnection);
    // Waits in steps of 20 ms to look whether the thread still runs. When it has ended, the queued
    // call may not be carried out, and an unlimited wait would hang.
    while (!result->done.tryAcquire(1, 20)) {
        if (!isRunning())
            return false;
    }
    return result->created;
}

// Takes effect at the next Initialise; a stack that is already up keeps its type and buses.
void TISO_Manager::SetControllerTypeOverride(bool enabled, int type)
{
    QWriteLocker locker(&m_stateLock);
    m_controllerTypeOverridden = enabled;
    m_controllerTypeOverride = type;
}

int TISO_Manager::GetControllerType() const
{
    QReadLocker locker(&m_stateLock);
    return m_controllerType;
}

namespace {

// A filter without mask matches every pool, whatever NAME it was given.
quint64 FilterName(quint64 name, quint64 mask)
{
    // Brings the name to one form for storing and for removing: a receiver added with mask 0 is
    // found again by RemoveTCPoolReceiver even when another name is given.
    return mask == 0 ? 0 : name;
}

bool PoolMatches(quint64 poolName, quint64 name, quint64 mask)
{
    // Bits outside the mask are ignored. With name 0x1200 and mask 0xFF00, pool 0x1234 matches, as
    // the differing bits 0x0034 are masked out; pool 0x1334 does not, as 0x0100 remains.
    return ((poolName ^ name) & mask) == 0;
}

// A receiver hears only what it has a method for.
void TellPool(QObject *receiver, const char *method, Implement_control::ECU *ecu, Qt::ConnectionType type)
{
    // Looked up first, so that a receiver without the method is passed over quietly instead of
    // causing a Qt warning. The signature text must be in Qt's normalized form, without spaces.
    // The callers here hold the pool mutex and ask for a direct call, so the receiver's slot
    // should be short: it holds up the other users of the pools.
    const QByteArray signature = QByteArray(method) + "(Implement_control::ECU*)";
    if (receiver->metaObject()->indexOfMethod(signature.constData()) < 0)
        return;
    QMetaObject::invokeMethod(receiver, method, type, Q_ARG(Implement_control::ECU *, ecu));
}

} // namespace

void TISO_Manager::AddTCPoolReceiver(QObject *receiver, quint64 name, quint64 mask)
{
    if (!receiver)
        return;
    // One receiver may register several filters, and the unique connection keeps that to one call
    // when it goes. Direct, so that the entries are removed inside the receiver's destruction and
    // not at some later time.
    connect(receiver, &QObject::destroyed, this, &TISO_Manager::OnTCPoolReceiverDestroyed,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    QMutexLocker locker(&m_poolMutex);
    const STCPoolReceiver registration {FilterName(name, mask), mask, receiver};
    // Registering and going through the known pools happen under one lock. A pool activated at the
    // same moment is therefore either in the table already or is told by OnTCPoolActivated, but
    // does not fall between the two.
    m_tcPoolReceivers.append(registration);
    for (auto pool = m_tcPools.constBegin(); pool != m_tcPools.constEnd(); ++pool) {
        if (!PoolMatches(pool.value().name, registration.name, mask))
            continue;
        // Told in the receiver's thread, under the pool lock, only while the pool is still
        // active: one closed before the receiver's thread comes to it is deleted by then, and
        // its pointer would be a dangling one.
        Implement_control::ECU *const ecu = pool.key();
        // The queued call may run after the manager has gone, so it holds a guarded pointer. The
        // receiver is the context of the call, and Qt drops the call if the receiver is destroyed
        // first.
        const QPointer<TISO_Manager> manager(this);
        QMetaObject::invokeMethod(
            receiver,
            [manager, receiver, ecu] {
                if (!manager)
                    return;
                QMutexLocker active(&manager->m_poolMutex);
                if (manager->m_tcPools.contains(ecu))
                    TellPool(receiver, "OnTCPoolActivated", ecu, Qt::DirectConnection);
            },
            Qt::QueuedConnection);
    }
}

void TISO_Manager::RemoveTCPoolReceiver(QObject *receiver, quint64 name, quint64 mask)
{
    const quint64 filterName = FilterName(name, mask);
    QMutexLocker locker(&m_poolMutex);
    // Goes from the back, so that a removal does not shift entries still to be looked at. Equal
    // registrations go together, even if the receiver was added more than once with the same
    // filter.
    for (int index = m_tcPoolReceivers.size() - 1; index >= 0; --index) {
        const STCPoolReceiver &registration = m_tcPoolReceivers.at(index);
        if (registration.receiver == receiver && registration.name == filterName && registration.mask == mask)
            m_tcPoolReceivers.removeAt(index);
    }
}

// The pointer is just compared here. When this signal comes, the derived parts of the object are
// already destroyed and must not be used.
void TISO_Manager::OnTCPoolReceiverDestroyed(QObject *o)
{
    QMutexLocker locker(&m_poolMutex);
    for (int index = m_tcPoolReceivers.size() - 1; index >= 0; --index) {
        if (m_tcPoolReceivers.at(index).receiver == o)
            m_tcPoolReceivers.removeAt(index);
    }
}

void TISO_Manager::OnTCPoolActivated(Implement_control::ECU *ecu)
{
    if (!ecu)
        return;
    // The NAME is read as a big-endian number, so filter names and masks have to be given in that
    // form. The NAME texts of the single-frame links use the little-endian reading of the same
    // bytes.
    const quint64 poolName = Binary_message::get_uint64_be(ecu->get_iso_name(), 0);
    QMutexLocker locker(&m_poolMutex);
    // A pool announced again starts afresh; what it was asked before is not answered.
    auto pool = m_tcPools.find(ecu);
    // The value signal of an ECU is connected exactly while it has open requests. The fresh entry
    // below starts with none, so the old connection has to go, or the next request would add a
    // second one and values would arrive twice.
    if (pool != m_tcPools.end() && !pool->requests.isEmpty())
        DisconnectValues(ecu);
    m_tcPools.insert(ecu, STCPool {poolName, {}});
    for (const STCPoolReceiver &registration : m_tcPoolReceivers) {
        if (PoolMatches(poolName, registration.name, registration.mask))
            TellPool(registration.receiver, "OnTCPoolActivated", ecu, Qt::DirectConnection);
    }
}

void TISO_Manager::OnTCPoolDeleted(Implement_control::ECU *ecu)
{
    QMutexLocker locker(&m_poolMutex);
    const auto pool = m_tcPools.constFind(ecu);
    // A pool that is not in the table has been dealt with already, so a second call for it, for
    // instance when the stack is deleted after Finalise has closed the pools, does nothing.
    if (pool == m_tcPools.constEnd())
        return;
    // Requests still open are answered as failed, so that no receiver waits for a value that
    // cannot come. The answers are queued and may arrive after the implement is gone; the pointer
    // in them then just tells which one was asked.
    for (const SPendingRequest &request : pool->requests)
        AnswerValue(request, ecu, false, 0);
    if (!pool->requests.isEmpty())
        DisconnectValues(ecu);
    const quint64 poolName = pool->name;
    // The receivers are told directly, while the entry is still in the table, and can let go of
    // the pointer before this method returns. The entry is removed last.
    for (const STCPoolReceiver &registration : m_tcPoolReceivers) {
        if (PoolMatches(poolName, registration.name, registration.mask))
            TellPool(registration.receiver, "OnTCPoolDeleted", ecu, Qt::DirectConnection);
    }
    m_tcPools.remove(ecu);
}

void TISO_Manager::GetDeviceElementObjects(Implement_control::ECU *ecu, int elementType, int parentElement,
                                           QObject *receiver, const char *method)
{
    if (!receiver || !method)
        return;
    QMutexLocker locker(&m_poolMutex);
    // The list stays empty for an unknown pool, and the answer is sent all the same. The pointer
    // is not followed before the table has shown that the pool is active.
    QVector<int> numbers;
    if (m_tcPools.contains(ecu)) {
        for (int index = 0; index < ecu->get_num_tc_objects(); ++index) {
            const Implement_control::TC_obj_info *info = ecu->tc_info_by_index(index);
            if (!info || !info->is_device_element())
                continue;
            const Implement_control::Device_element *element = ecu->get_element(info->object_id);
            if (!element || (elementType != -1 && element->type != elementType))
                continue;
            // A type or parent of -1 leaves that condition out. With a parent of 2, just the
            // elements directly below element 2 are listed, not those further down.
            if (parentElement == -1) {
                numbers.append(element->element_number);
                continue;
            }
            const Implement_control::TC_obj_info *parentInfo = ecu->get_tc_info(element->parent_object_id);
            // The parent of a top element is the device itself, which has no element number to
            // compare. Such an element appears just when no parent is asked for.
            const Implement_control::Device_element *parent =
                parentInfo && parentInfo->is_device_element() ? ecu->get_element(parentInfo->object_id) : nullptr;
            if (parent && parent->element_number == parentElement)
                numbers.append(element->element_number);
        }
    }
    // The question's own type and parent are sent back with the list, so a receiver with several
    // open questions can tell the answers apart. Its method needs these four parameter types in
    // this order, as it is found by name at run time.
    QMetaObject::invokeMethod(receiver, method, Qt::QueuedConnection, Q_ARG(Implement_control::ECU *, ecu),
                              Q_ARG(int, elementType), Q_ARG(int, parentElement), Q_ARG(QVector<int>, numbers));
}

void TISO_Manager::RequestValues(Implement_control::ECU *ecu, int element, unsigned int ddi, QObject *receiver,
                                 const char *method)
{
    if (!receiver || !method)
        return;
    const SPendingRequest request {element, ddi, receiver, QByteArray(method)};
    QMutexLocker locker(&m_poolMutex);
    auto pool = m_tcPools.find(ecu);
    // A value the implement does not describe would not be answered by it. The request is refused
    // here instead, by the same queued way as a later answer, so the receiver needs no second path
    // for failure.
    if (pool == m_tcPools.end() || !CarriesDdi(ecu, element, ddi)) {
        AnswerValue(request, ecu, false, 0);
        return;
    }
    // Connected with the first open request and disconnected with the last, so the many values an
    // implement sends on its own are not looked at while nobody waits.
    if (pool->requests.isEmpty())
        connect(ecu, &Implement_control::ECU::process_data_value, this, &TISO_Manager::OnRequestedValueArrived,
                Qt::QueuedConnection);
    // Entered before the implement is asked. There is no time limit: the request stays open until
    // the value arrives, the pool closes, or the pool is announced again, which drops it without
    // an answer.
    pool->requests.append(request);
    ecu->request_value(element, int(ddi));
}

void TISO_Manager::OnRequestedValueArrived(uint element, uint ddi, int value, uint)
{
    // The sender is known just inside the slot. If it is no ECU the pointer is null, which is not
    // in the table, and the value is ignored.
    auto *ecu = qobject_cast<Implement_control::ECU *>(sender());
    QMutexLocker locker(&m_poolMutex);
    auto pool = m_tcPools.find(ecu);
    if (pool == m_tcPools.end())
        return;
    // One value answers each request for its element and DDI. With open requests (1,5), (1,6),
    // (1,5) and a value for (1,5), the first is answered and removed, (1,6) moves to index 0 and
    // is passed, and the last is answered at index 1. The index stays put after a removal, as the
    // next entry has moved into that place.
    for (int index = 0; index < pool->requests.size();) {
        const SPendingRequest &request = pool->requests.at(index);
        if (uint(request.element) == element && request.ddi == ddi) {
            AnswerValue(request, ecu, true, value);
            pool->requests.removeAt(index);
        } else {
            ++index;
        }
    }
    if (pool->requests.isEmpty())
        DisconnectValues(ecu);
}

void TISO_Manager::SetValue(Implement_control::ECU *ecu, quint16 element, quint16 ddi, int value)
{
    QMutexLocker locker(&m_poolMutex);
    // The table decides whether the pointer may still be used. Holding the mutex during the call
    // keeps OnTCPoolDeleted from finishing meanwhile. A value for an unknown pool is dropped
    // without a message.
    if (m_tcPools.contains(ecu))
        ecu->set_value(element, ddi, value);
}

QList<quint64> TISO_Manager::GetDeviceElementList() const
{
    QMutexLocker locker(&m_poolMutex);
    QList<quint64> names;
    for (const STCPool &pool : m_tcPools)
        names.append(pool.name);
    return names;
}

// The first device element of that number decides, as the implement numbers its
// elements uniquely.
bool TISO_Manager::CarriesDdi(const Implement_control::ECU *ecu, int element, unsigned int ddi)
{
    for (int index = 0; index < ecu->get_num_tc_objects(); ++index) {
        const Implement_control::TC_obj_info *info = ecu->tc_info_by_index(index);
        if (!info || !info->is_device_element())
            continue;
        const Implement_control::Device_element *candidate = ecu->get_element(info->object_id);
        if (!candidate || candidate->element_number != element)
            continue;
        // Children of an element may be process data or properties, and both carry a DDI. The
        // property is looked up just when the child is no process data.
        for (int child : candidate->child_object_ids) {
            const Implement_control::Process_data *data = ecu->get_process_data(child);
            const Implement_control::Property *property = data ? nullptr : ecu->get_property(child);
            if ((data && data->ddi == ddi) || (property && property->ddi == ddi))
                return true;
        }
        return false;
    }
    return false;
}

void TISO_Manager::AnswerValue(const SPendingRequest &request, Implement_control::ECU *ecu, bool success, int value)
{
    // A receiver that went meanwhile is not called.
    if (!request.receiver)
        return;
    // The method is stored by name and found when the call is made. It has to take exactly these
    // five parameter types, or Qt refuses the call at run time and the receiver hears nothing.
    QMetaObject::invokeMethod(request.receiver, request.method.constData(), Qt::QueuedConnection,
                              Q_ARG(Implement_control::ECU *, ecu), Q_ARG(int, request.element),
                              Q_ARG(unsigned int, request.ddi), Q_ARG(bool, success), Q_ARG(int, value));
}

void TISO_Manager::DisconnectValues(Implement_control::ECU *ecu)
{
    disconnect(ecu, &Implement_control::ECU::process_data_value, this, &TISO_Manager::OnRequestedValueArrived);
}

QSet<quint64> TISO_Manager::GetPrescriptionWizard() const
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager ? m_isoManager->tcsrv().get_connected_devices() : QSet<quint64>();
}

TISO_Manager_MainThreadAPI *TISO_Manager::GetMainThreadAPI() const
{
    return m_mainThreadAPI;
}

// Written in the foreground, so the answer tells how the save went. The file in use stays the one
// CreateTaskData set.
bool TISO_Manager::SaveTaskDataTo(const QString &path)
{
    QReadLocker locker(&m_stateLock);
    return m_isoManager && m_isoManager->tcsrv().save_taskdata(path.toUtf8(), false);
}

QHash<QString, TISO_Manager::SFileServerVolume> TISO_Manager::GetFileServerVolumes() const
{
    QReadLocker locker(&m_stateLock);
    return m_fileServerVolumes;
}

QMap<Iso::rawname, IsoNameDetails> TISO_Manager::GetControlFunctionInfo() const
{
    QReadLocker locker(&m_ctrlFuncLock);
    return m_ctrlFuncs;
}

void TISO_Manager::OnIsoCtrlFuncAddressClaim(Iso::rawname name, uint8_t address)
{
    // The global address cannot belong to a single sender; a claim with it means the NAME has no
    // address. Handled before the lock is taken, as OnIsoCtrlFuncRemoved takes the same lock.
    if (address == Iso::GlobalAddress) {
        OnIsoCtrlFuncRemoved(name);
        return;
    }
    {
        QWriteLocker locker(&m_ctrlFuncLock);
        // A known NAME just gets its new address and keeps the identification groups gathered so
        // far; a new entry starts without them.
        auto known = m_ctrlFuncs.find(name);
        if (known == m_ctrlFuncs.end())
            m_ctrlFuncs.insert(name, IsoNameDetails(name, address));
        else
            known->SetAddress(address);
    }
    // A sender refused for want of its claim is served from now on.
    if (m_mainThreadAPI)
        m_mainThreadAPI->OnClientClaimed(address);
    emit IsoCtrlFuncInfoChanged();
}

bool TISO_Manager::SetControlFunctionGroup(Iso::rawname name, int group, const IsoNameGroup &rows)
{
    {
        QWriteLocker locker(&m_ctrlFuncLock);
        auto known = m_ctrlFuncs.find(name);
        // An identification can arrive after its sender has left or before its claim was seen. It
        // is dropped then, so that the table holds no entry without an address.
        if (known == m_ctrlFuncs.end())
            return false;
        known->SetGroup(group, rows);
    }
    emit IsoCtrlFuncInfoChanged();
    return true;
}

namespace {

// The group's fixed rows with these values in row order.
IsoNameGroup FilledGroup(int group, const QStringList &values)
{
    IsoNameGroup rows = MakeIsoNameGroup(group);
    // The shorter of the two lists sets the limit: three values for six rows leave the last three
    // as they were made, and surplus values are ignored.
    for (int row = 0; row < rows.size() && row < values.size(); ++row)
        rows[row].second = values[row];
    return rows;
}

} // namespace

void TISO_Manager::OnIsoCtrlFuncComplianceInfoAvailable(Iso::rawname name, QString year, QString revision,
                                                        QString labId, QString labType, QString certificate,
                                                        QString protocolRevision)
{
    // The certificate number comes fifth from the stack but is shown third.
    SetControlFunctionGroup(name, 1, FilledGroup(1, {year, revision, certificate, labId, labType, protocolRevision}));
}

void TISO_Manager::OnIsoCtrlFuncProductIdAvailable(Iso::rawname name, QString code, QString brand, QString model)
{
    SetControlFunctionGroup(name, 2, FilledGroup(2, {code, brand, model}));
}

void TISO_Manager::OnIsoCtrlFuncHardwareIdAvailable(Iso::rawname name, QString partNumber, QString serialNumber,
                                                    QString location, QString type, QString manufacturer,
                                                    QString version)
{
    SetControlFunctionGroup(name, 3,
                            FilledGroup(3, {partNumber, serialNumber, location, type, manufacturer, version}));
}

void TISO_Manager::OnIsoCtrlFuncSoftwareInfoAvailable(Iso::rawname name, QStringList identifications)
{
    IsoNameGroup rows;
    // Software identifications have no fixed labels, so the text takes the label's place and the
    // value stays empty. The number of rows follows what was reported.
    for (const QString &identification : identifications)
        rows.append({identification, QString()});
    SetControlFunctionGroup(name, 4, rows);
}

void TISO_Manager::OnIsoCtrlFuncRemoved(Iso::rawname name)
{
    {
        QWriteLocker locker(&m_ctrlFuncLock);
        // Removing a NAME that is not in the table sends no signal, so listeners hear of a
        // departure once even if it is reported twice.
        if (m_ctrlFuncs.remove(name) == 0)
            return;
    }
    emit IsoCtrlFuncRemoved(name);
}
