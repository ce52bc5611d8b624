#include "TECUSetupWizard.h"

#include "ParamIds.h"
#include "SetupShared.h"
#include "TConfigManager.h"
#include "TImplementInfo.h"
#include "TMessageDialog.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDir>
#include <QFileInfo>

// Giving up a new set-up throws the new profile away and brings back what was active
// before it.

namespace {

constexpr int SelfPropelledSprayer = 4;

QString ParamText(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id).toString() : QString();
}

// The folder of the profile file, when it is one an abort may delete: a folder of its
// own directly inside the profiles folder of its kind on the internal drive, neither the
// default profile nor the one to come back to. Anything else (no active profile, a path
// that leads elsewhere, the profile that is restored) is kept.
QString DisposableProfileFolder(const QString &profilePath, const QString &kindFolder, const QString &defaultName,
                                const QString &keptName)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (profilePath.isEmpty() || drive.isEmpty())
        return QString();
    const QString folder = QFileInfo(profilePath).absolutePath();
    const QString name = QDir(folder).dirName();
    const QString profiles = QDir::cleanPath(QFileInfo(drive + kindFolder).absoluteFilePath());
    if (QDir::cleanPath(QFileInfo(folder).absolutePath()) != profiles)
        return QString();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name == defaultName
        || name == keptName)
        return QString();
    return folder;
}

void DeleteProfileFolder(TVerdaController *controller, const QString &folder)
{
    // A folder the controller cannot delete stays; the restore goes on regardless.
    if (controller && !folder.isEmpty())
        controller->DeleteDataFolder(folder);
}

} // namespace

void TECUSetupWizard::OnCancelMessageConfirmed()
{
    m_cancelDialog->HideWindow();
    HideWindow();
    // Nothing of an edit has been written yet.
    if (m_editActiveImplement || !ConfigManager)
        return;
    TVerdaController *controller = VerdaControllerPtr;
    TSystemSettingsProxy settings;
    ConfigManager->StoreProfile(TConfigManager::ImplementProfile);
    TImplementInfo previous;
    previous.m_name = ParamText(ParamIds::PreviousImplementName);
    if (previous.m_name.isEmpty())
        previous.m_name = TSystemSettings::DefaultImplementProfile;

    if (ConfigManager->GetParam(ParamIds::VehicleType).toInt() == SelfPropelledSprayer) {
        // The sprayer's implement came with its vehicle: both go.
        const QString previousVehicle = ParamText(ParamIds::PreviousVehicleName);
        ConfigManager->StoreProfile(TConfigManager::VehicleProfile);
        DeleteProfileFolder(controller,
                            DisposableProfileFolder(settings.GetActiveVehiclePath(), TSystemSettings::VehiclesFolder,
                                                    TSystemSettings::DefaultVehicleProfile, previousVehicle));
        if (controller)
            controller->LoadVehicle(previousVehicle, false);
        previous.m_implementProfilePath = settings.GetImplementPathForName(previous.m_name, QString());
        if (controller)
            controller->LoadImplement(previous);
        emit ECUSetupWizardCancelled();
        if (controller)
            controller->RefreshConfiguration(true);
        return;
    }

    DeleteProfileFolder(controller,
                        DisposableProfileFolder(settings.GetActiveImplementPath(), TSystemSettings::ImplementsFolder,
                                                TSystemSettings::DefaultImplementProfile, previous.m_name));
    // Without an ECU before the set-up the console runs on as it is, unless the wizard
    // restarted the ISOBUS manager.
    const bool switchBack =
        ConfigManager->GetParam(ParamIds::PreviousECUType).toInt() != NoECU || m_isoManagerRestarting;
    if (switchBack) {
        settings.SetActiveImplement(previous.m_name);
        emit ECUSetupWizardCancelled();
        if (controller)
            controller->RefreshConfiguration(true);
        return;
    }
    previous.m_implementProfilePath = settings.GetImplementPathForName(previous.m_name, QString());
    if (controller)
        controller->LoadImplement(previous);
    emit ECUSetupWizardCancelled();
}
