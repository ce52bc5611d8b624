#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "DrillControlSettings.h"

#include "TAppFeatures.h"
#include "TFactoryVehicleInfo.h"
#include "TFileSystemHelper.h"
#include "TGlobalVehImplementState.h"
#include "TParamGetter.h"
#include "TParamPeeker.h"
#include "TStevraAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaControllerShared.h"

#include <QDir>
#include <QUuid>

#include <algorithm>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID TemplateConditionParam = EParamID(6568);
constexpr EParamID SeederModulesParam = EParamID(6569);
constexpr EParamID CopiedImplementParam = EParamID(6584);
constexpr EParamID FirstChannelNameParam = EParamID(7014);
constexpr EParamID ImplementIdParam = EParamID(9180);
constexpr EParamID AvailableDrivesParam = EParamID(9184);
constexpr EParamID FirstChannelProductParam = EParamID(9196);

constexpr EFeature ImplementProfileRefreshFeature = EFeature(98);

constexpr int SelfPropelledType = 4;
constexpr int FactoryTemplateKind = 3;
constexpr int ZephonEcuType = 1;
constexpr int LastOverrideParam = 16550;
constexpr int VehicleNameKind = 3;
constexpr int ImplementNameKind = 5;

// The tank-profile values that belong to the implement rather than to the product in its
// tank: the others stay with the source.
constexpr int CopiedTankValues[] = {0, 4, 5, 6, 7, 8, 9};

QString ImplementProfilePath(const QString &name)
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::ImplementsFolder + "/" + name + "/" + name
           + TSystemSettings::IniExtension;
}

// The profile file the implement of that name would have once it is active (a
// self-propelled sprayer's lies in its vehicle's folder); the active implement stays.
QString ImplementPathOf(const QString &name)
{
    TSystemSettingsProxy settings;
    const QString active = settings.GetActiveImplement();
    settings.SetActiveImplement(name);
    const QString path = settings.GetActiveImplementPath();
    settings.SetActiveImplement(active);
    return path;
}

QString NewImplementId()
{
    return QUuid::createUuid().toString();
}

// Whether two paths name one file; a path that names nothing yet names no file.
bool IsSameFile(const QString &first, const QString &second)
{
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}

// Copies source to destination, making the destination's folder first. The copy onto
// its own source is refused: the copy removes the destination before it reads.
bool CopyProfile(const QString &source, const QString &destination)
{
    if (destination.isEmpty() || IsSameFile(source, destination))
        return false;
    QDir().mkpath(QFileInfo(destination).absolutePath());
    return TFileSystemHelper::FileCopy(source, destination, true);
}

} // namespace

// --- Implements -----------------------------------------------------------------------

void TVerdaController::NewImplement(const QString &name, int type)
{
    LogFiltered(16, 0, 1, 8, name, QStringLiteral("New implement"));
    CloseJob();
    TSystemSettingsProxy settings;
    settings.SetActiveImplement(name);
    SetUpActiveImplement();
    if (ConsoleParam(ControllerTypeParam).toInt() == ISOBUSController)
        InvalidateControlInterfaces();
    if (name == TSystemSettings::DefaultImplementProfile)
        return;
    EnableASC(true);
    // Written into the new profile itself, which then holds them whenever it is bound.
    const QString profile = settings.GetActiveImplementPath();
    QDir().mkpath(QFileInfo(profile).absolutePath());
    TParamPeeker writer(profile);
    writer.SetParam(HitchTypeParam, type);
    ApplyImplementTypeDefaults(writer, unsigned(type));
    // A profile without a controller reads as the default controller's sprayer, which has
    // no tank: the next start would refuse the implement and drop it for the default one.
    // Until the controller's set-up names one, the new implement has none.
    writer.SetParam(ControllerTypeParam, NoController);
    if (ConfigManager && m_features && m_features->IsAvailable(ImplementProfileRefreshFeature))
        ConfigManager->RefreshProfile(TConfigManager::ImplementProfile);
    emit NewImplementCreated();
}

void TVerdaController::NewImplementAsCopy(const QString &name, const QString &source, const QString &overrides)
{
    if (IsSameFile(source, ImplementPathOf(name)))
        return;
    CloseJob();
    TSystemSettingsProxy settings;
    settings.SetActiveImplement(name);
    const QString profile = settings.GetActiveImplementPath();
    CopyProfile(source, profile);
    if (ConfigManager)
        ConfigManager->SetParamInFile(ImplementIdParam, NewImplementId(), profile);
    SetUpActiveImplement();
    if (ConfigManager && !overrides.isEmpty()) {
        for (int id = 0; id <= LastOverrideParam; ++id) {
            const EParamID param = EParamID(id);
            if (ConfigManager->GetParamKind(param) == TConfigManager::ImplementProfile
                && ConfigManager->IsParamInFile(param, overrides))
                ConfigManager->SetParam(param, ConfigManager->GetParamFromFile(param, overrides), true);
        }
    }
    const int templateCondition = ConsoleParam(TemplateConditionParam).toInt();
    ConfigureTemplateECUs(m_templateKind, m_templateEcuType);
    ApplyTemplateSeederDefaults(m_templateKind, m_templateEcuType, templateCondition);
    TParamPeeker(profile).SetParam(CopiedImplementParam, true);
    emit NewImplementAsCopyCreated();
    RefreshConfiguration(true);
}

void TVerdaController::CopyImplement(const QString &newName, const QString &sourceName)
{
    if (newName == sourceName)
        return;
    TSystemSettingsProxy settings;
    const QString previous = settings.GetActiveImplement();
    const QString source = ImplementPathOf(sourceName);
    const QString copy = ImplementPathOf(newName);
    if (IsSameFile(source, copy))
        return;

    CloseJob();
    const bool wasActive = previous == sourceName;
    const QString oldId =
        ConfigManager ? ConfigManager->GetParamFromFile(ImplementIdParam, source).toString() : QString();
    settings.SetActiveImplement(newName);
    CopyProfile(source, copy);
    const QString newId = NewImplementId();
    if (ConfigManager) {
        ConfigManager->SetParamInFile(ImplementIdParam, newId, copy);
        // The channels, their products and names are the source's own, whichever
        // implement the store serves now.
        const int channels = ConfigManager->GetParamFromFile(TankCountParam, source).toInt();
        for (int channel = 0; channel < channels; ++channel) {
            const int product =
                ConfigManager->GetParamFromFile(EParamID(FirstChannelProductParam + channel), source).toInt();
            const QString channelName =
                ConfigManager->GetParamFromFile(EParamID(FirstChannelNameParam + channel), source).toString();
            for (int index : CopiedTankValues) {
                const QVariant value =
                    ConfigManager->GetTankProfileValue(channelName, {channel, product, oldId}, index);
                if (value.isValid())
                    ConfigManager->SetTankProfileValue(channelName, {channel, product, newId}, index, value);
            }
        }
    }
    if (newName != TSystemSettings::DefaultImplementProfile)
        emit NewImplementAsCopyCreated();
    const bool neitherControlled =
        ConsoleParam(ControllerTypeParam).toInt() == NoController && ConfigManager
        && ConfigManager->GetParamFromFile(ControllerTypeParam, source).toInt() == NoController;
    if (wasActive || neitherControlled)
        SetUpActiveImplement();
    else
        RefreshConfiguration(true);
}

bool TVerdaController::CanCreateImplement(const TImplementInfo &info, QString *message)
{
    QString local;
    if (!message)
        message = &local;
    const bool selfPropelled = info.m_kind == TImplementInfo::SelfPropelledKind;
    if (!ValidateNewName(info.m_name, selfPropelled ? VehicleNameKind : ImplementNameKind, message))
        return false;
    if (selfPropelled && info.m_templatePath.isEmpty()) {
        *message = tr("Cannot create self propelled sprayer without a vehicle template.");
        return false;
    }
    return true;
}

bool TVerdaController::CreateImplementFromInfo(const TImplementInfo &info, QString *message)
{
    if (!CanCreateImplement(info, message))
        return false;
    const QString drive = TSystemSettings::GetInternalDrivePath();
    QString vehicleFile;
    QString implementFile;
    if (info.m_kind == TImplementInfo::SelfPropelledKind) {
        const QString folder = drive + TSystemSettings::VehiclesFolder + "/" + info.m_name;
        QDir().mkpath(folder);
        vehicleFile = folder + "/" + info.m_name + TSystemSettings::IniExtension;
        implementFile = folder + "/" + TSystemSettings::SPSprayerImplementFileName;
        CopyProfile(info.m_templatePath, vehicleFile);
    } else {
        implementFile = ImplementProfilePath(info.m_name);
        QDir().mkpath(QFileInfo(implementFile).absolutePath());
    }
    if (!vehicleFile.isEmpty()) {
        TParamPeeker vehicle(vehicleFile);
        info.m_vehicleParams.CopyTo(vehicle);
    }
    TParamPeeker implement(implementFile);
    info.m_implementParams.CopyTo(implement);
    // The report names the files written, so that a listener can offer loading them.
    TImplementInfo created = info;
    created.m_implementProfilePath = implementFile;
    created.m_vehicleProfilePath = vehicleFile;
    emit ImplementCreated(created);
    return true;
}

void TVerdaController::CreateMatchingSPSprayerImplement()
{
    TSystemSettingsProxy settings;
    if (ConsoleParam(VehicleTypeParam).toInt() == SelfPropelledType) {
        CloseJob();
        const QString name = settings.GetActiveVehicle();
        settings.SetActiveImplement(name);
        if (QFileInfo(settings.GetActiveImplementPath()).isFile()) {
            SetUpActiveImplement();
            NotifyGuidanceSettingsChanged();
            return;
        }
        settings.SetActiveImplement(name);
        SetUpActiveImplement();
        if (ConsoleParam(ControllerTypeParam).toInt() == ISOBUSController)
            InvalidateControlInterfaces();
        EnableASC(true);
        // The implement's values go into its new profile; the vehicle's through the store,
        // which keeps them in the vehicle's profile.
        const QString profile = settings.GetActiveImplementPath();
        QDir().mkpath(QFileInfo(profile).absolutePath());
        TParamPeeker implement(profile);
        implement.SetParam(HitchTypeParam, SelfPropelledType);
        ApplyImplementTypeDefaults(implement, SelfPropelledType);
        TParamGetter vehicle;
        vehicle.SetParam(VehicleTypeParam, SelfPropelledType);
        ApplyImplementTypeOverrides(vehicle, SelfPropelledType);
        TGlobalVehImplementState().ResetPositionState();
        NotifyGuidanceSettingsChanged();
        emit MatchingSPSprayerImplementCreated();
        return;
    }
    if (ConsoleParam(HitchTypeParam).toInt() == SelfPropelledType) {
        CloseJob();
        if (ConfigManager)
            ConfigManager->RefreshProfile(TConfigManager::ImplementProfile);
        NewImplement(TSystemSettings::DefaultImplementProfile, SelfPropelledType);
    }
}

void TVerdaController::NotifyNewImplementCreated()
{
    emit NewImplementCreated();
}

void TVerdaController::ConfigureTemplateECUs(int kind, int ecuType)
{
    if (ConsoleParam(ControllerTypeParam).toInt() != SeederController || ConsoleParam(TemplateConditionParam).toInt() != 0
        || kind != FactoryTemplateKind || ecuType != ZephonEcuType)
        return;
    const int tanks = ConsoleParam(TankCountParam).toInt();
    const int booms = ConsoleParam(BoomCountParam).toInt();
    ConvertToZephonModules(tanks, booms);
    RenameChannelECUs(tanks);
    ResetZephonModuleList();
    AssignSectionOutputs();
}

void TVerdaController::ApplyTemplateSeederDefaults(int kind, int ecuType, int templateCondition)
{
    if (kind != FactoryTemplateKind || ecuType != ZephonEcuType || templateCondition != 0)
        return;
    ResetDrillControlSettings();
    ConsoleSetParam(AvailableDrivesParam, GetAvailableDriveCount(ConsoleParam(SeederModulesParam).toInt()));
    InitSectionSettingsLocation();
}

void TVerdaController::SetTemplateSelection(int kind, int ecuType)
{
    m_templateKind = kind;
    m_templateEcuType = ecuType;
}

// --- Vehicles -------------------------------------------------------------------------

void TVerdaController::NewVehicle(const QString &name)
{
    LogFiltered(16, 0, 1, 8, name, QStringLiteral("New vehicle"));
    TSystemSettingsProxy settings;
    ConsoleSetParam(PreviousVehicleParam, settings.GetActiveVehicle());
    settings.SetActiveVehicle(name);
    AttachVehicleProfile();
    emit NewVehicleCreated();
}

void TVerdaController::CopyVehicle(const QString &newName, const QString &sourceName)
{
    TSystemSettingsProxy settings;
    const QString previous = settings.GetActiveVehicle();
    settings.SetActiveVehicle(sourceName);
    const QString source = settings.GetActiveVehiclePath();
    settings.SetActiveVehicle(newName);
    const QString copy = settings.GetActiveVehiclePath();
    if (newName == sourceName || IsSameFile(source, copy)) {
        settings.SetActiveVehicle(previous);
        return;
    }
    ConsoleSetParam(PreviousVehicleParam, previous);
    const int oldType = ConsoleParam(VehicleTypeParam).toInt();
    CopyProfile(source, copy);
    AttachVehicleProfile();
    StoreJobVehicleName(true);
    emit VehicleProfileLoaded();
    const int newType = ConsoleParam(VehicleTypeParam).toInt();
    if (newType == SelfPropelledType)
        CopyImplement(newName, sourceName);
    if (newType == SelfPropelledType || oldType == SelfPropelledType) {
        CloseJob();
        CreateMatchingSPSprayerImplement();
        RefreshConfiguration(true);
    }
    if (previous != sourceName)
        UpdateVehicleImplementState(true, false, true);
}
