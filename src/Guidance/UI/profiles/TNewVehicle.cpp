/*
 * Turns a factory template into a new vehicle profile. A chosen template leads to
 * OnTemplateSelected, which goes to the name entry directly or, for an "Other" template, through
 * the vehicle type chooser. RequestNewVehicleName may first put up a restart warning; confirming
 * it replays the selection with m_RestartConfirmed set. Once the controller signals the new
 * vehicle, OnNewProfile copies the template and loads it, relying on the template, type and
 * restart reasons remembered from the earlier steps.
 */
#include "TNewVehicle.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "ControllersNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TFactoryVehicleInfo.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TFileTemplateSelector.h"
#include "TGPSAPI.h"
#include "TGuidanceInfoProxy.h"
#include "TNewFile.h"
#include "TPushButton.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSteeringAPI.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDir>
#include <QLabel>
#include <QShowEvent>

#include <algorithm>

namespace {

constexpr int NewVehicleImplementTypeParam = 0;
constexpr int NewVehicleControllerTypeParam = 6565;
constexpr int SPSprayerImplementType = 4;
constexpr int NewVehicleUpButton = 0;

// Reads a parameter from a profile file that need not be the loaded one; without a configuration
// manager the answer is 0.
int NewVehicleFileInt(int id, const QString &file)
{
    return ConfigManager ? ConfigManager->GetParamFromFile(EParamID(id), file).toInt() : 0;
}

QString TemplateProfileName()
{
    return QStringLiteral("Profile") + TSystemSettings::IniExtension;
}

// A vehicle name from the name entry makes a folder: only one folder name is used.
bool IsSingleFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Null if the screen is missing or of another class, so callers check it.
TVehicleType *TypeChooser()
{
    return qobject_cast<TVehicleType *>(TScreenNavigator::GetScreen(TVehicleType::ScreenId));
}

} // namespace

TNewVehicle::TNewVehicle(QWidget *parent)
    : TSetupWindow(parent)
{
}

void TNewVehicle::Setup()
{
    TSetupWindow::Setup();
    setWindowTitle(tr("Select New Vehicle Template"));
    const int top = IE_TOP_MARGIN + TITLEBAR_HEIGHT + OB_TOP_ALIGNMENT;
    const int height = std::max(1, SETUP_WINDOW_HEIGHT - top);
    SetFrameSize(SETUP_WINDOW_WIDTH, height);
    m_Selector = new TFileTemplateSelector(this, TSystemSettings::FactoryVehiclesFolder, TemplateProfileName());
    m_Selector->Setup();
    // Leaves room at the right for the OK button, which is twice OB_HEIGHT wide. The lower bound
    // of 1 keeps the size valid on a very small window.
    m_Selector->setFixedSize(std::max(1, SETUP_WINDOW_WIDTH + FRAME_OVERLAP - IE_LEFT_BORDER - OB_HEIGHT * 2), height);
    m_Selector->move(IE_LEFT_BORDER, top);
    TPushButton *ok = new TPushButton(this, 0, tr("OK"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setFixedSize(OB_HEIGHT * 2, OB_HEIGHT);
    ok->move(SETUP_WINDOW_WIDTH - ok->width(), top);
    connect(ok, &QPushButton::clicked, this, &TNewVehicle::OnOk);
    m_Ok = ok;
    // Lies over the selector's area, half a button height in from each side. Being created after
    // the selector, it is drawn above it.
    m_NoTemplates = new QLabel(tr("No vehicle templates are on this console."), this);
    m_NoTemplates->setObjectName(QStringLiteral("NoVehicleTemplates"));
    m_NoTemplates->setWordWrap(true);
    m_NoTemplates->setAlignment(Qt::AlignCenter);
    m_NoTemplates->setGeometry(m_Selector->geometry().adjusted(OB_HEIGHT / 2, 0, -OB_HEIGHT / 2, 0));
    connect(m_Selector, &TListControl::SelectionChanged, this, &TNewVehicle::UpdateUpButton);
    TPushButton *up = AddControlButton(NewVehicleUpButton, QStringLiteral("icon-up"), tr("Go up one level to the parent folder"));
    connect(up, &QPushButton::clicked, this, &TNewVehicle::OnUp);
    connect(m_Selector, &TFileTemplateSelector::Click, this, &TNewVehicle::OnClick);
    connect(m_Selector, &TFileTemplateSelector::TemplateSelected, this, &TNewVehicle::OnTemplateSelected);
    // Unique, so that one new vehicle runs OnNewProfile once even if Setup is repeated.
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::NewVehicleCreated, this, &TNewVehicle::OnNewProfile,
                Qt::UniqueConnection);
    UpdateUpButton();
}

// Brings the Up button, the OK button and the empty notice in line with the selector. It is called
// after each action that may change the folder or the selection, and the null checks let it run
// before Setup has made the widgets.
void TNewVehicle::UpdateUpButton()
{
    if (TPushButton *up = GetControlButton(NewVehicleUpButton))
        up->setVisible(m_Selector && !m_Selector->AtTopLevel());
    // OK takes the template chosen: with none there is nothing to take.
    const bool empty = !m_Selector || m_Selector->GetItemCount() == 0;
    if (m_NoTemplates)
        m_NoTemplates->setVisible(empty);
    if (m_Ok)
        m_Ok->setEnabled(m_Selector && m_Selector->GetSelectedRow() >= 0);
}

// Steering may not be engaged while this window is shown; hideEvent lifts the ban. Each showing
// also forgets an earlier restart confirmation, so a new attempt is warned again.
void TNewVehicle::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    TGuidanceInfoProxy().SetEngageAllowed(false);
    m_RestartConfirmed = false;
    UpdateUpButton();
    TSetupWindow::showEvent(event);
}

void TNewVehicle::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TSetupWindow::hideEvent(event);
}

// Takes the type chooser down too, so it does not stay open without this window.
void TNewVehicle::HideWindow()
{
    if (TVehicleType *chooser = TypeChooser())
        chooser->hide();
    TSetupWindow::HideWindow();
}

bool TNewVehicle::IsOtherTemplateSelected() const
{
    // Matches the folder "Other" itself and any template directly inside it, such as
    // Other/Tractor.
    const bool other = m_Template.fileName() == QLatin1String("Other")
                       || m_Template.absoluteDir().dirName() == QLatin1String("Other");
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    // A brand with exactly one vehicle type leaves nothing to choose, so its "Other" templates
    // count as ordinary ones and their type is read from the file. Without brand data the operator
    // is asked.
    return other && (!brand || brand->GetSupportedNewVehicleTypes().size() != 1);
}

void TNewVehicle::OnOk()
{
    // The template is not taken while steering is engaged; the operator is told why instead.
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    // The selector answers through TemplateSelected, so OnTemplateSelected carries on from here.
    if (m_Selector)
        m_Selector->OnOK();
    UpdateUpButton();
}

void TNewVehicle::OnUp()
{
    if (m_Selector)
        m_Selector->OnUp();
    UpdateUpButton();
}

void TNewVehicle::OnClick(int index)
{
    if (m_Selector && m_Selector->IsClickAllowed(index))
        m_Selector->OnClickAction(index);
    UpdateUpButton();
}

// Reached a second time after a confirmed restart warning. The type is then already chosen, so an
// "Other" template goes on to the name with m_ChosenType and skips the chooser.
void TNewVehicle::OnTemplateSelected(QFileInfo entry)
{
    m_Template = entry;
    if (!IsOtherTemplateSelected()) {
        RequestNewVehicleName(NoVehicleType);
        return;
    }
    if (m_RestartConfirmed) {
        RequestNewVehicleName(m_ChosenType);
        return;
    }
    // Must come before the chooser is shown, because HideWindow hides the chooser as well.
    HideWindow();
    if (TVehicleType *chooser = TypeChooser()) {
        // Drops the connection of an earlier attempt first, so one choice calls the slot once.
        disconnect(chooser, &TVehicleType::VehicleTypeSelected, this, &TNewVehicle::OnOtherVehicleTypeSelected);
        connect(chooser, &TVehicleType::VehicleTypeSelected, this, &TNewVehicle::OnOtherVehicleTypeSelected);
        chooser->ShowWindow(false);
    }
}

void TNewVehicle::OnOtherVehicleTypeSelected(EVehicleType type)
{
    m_ChosenType = type;
    RequestNewVehicleName(type);
}

QString TNewVehicle::FindTemplateFile(const QString &name) const
{
    QString path;
    return FindFileInDirectory(m_Template, path, name) ? path : QString();
}

// NoVehicleType means that the template's own file decides the type. The restart reasons are
// worked out afresh at each call, so after a confirmation they still describe this template when
// OnNewProfile reads them.
void TNewVehicle::RequestNewVehicleName(int type)
{
    const QString profile = FindTemplateFile(TemplateProfileName());
    const int current = ConsoleParam(VehicleTypeParam).toInt();
    if (type == NoVehicleType)
        type = NewVehicleFileInt(VehicleTypeParam, profile);
    const int ecu = ConsoleParam(NewVehicleControllerTypeParam).toInt();
    TSteeringAPI *steering = VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
    const bool steeringChange = steering && steering->IsResetRequiredForProfile(profile);
    // True when leaving a sprayer that has a controller, or when the new vehicle is a sprayer
    // whatever the current one is. From a sprayer with NoController to another type, it is false.
    const bool sprayerChange = (current == SPSprayerVehicle && ecu != NoController) || type == SPSprayerVehicle;
    m_RestartReasons.clear();
    if (steeringChange)
        m_RestartReasons.append(SteeringRestart);
    if (sprayerChange)
        m_RestartReasons.append(ImplementRestart);
    // Ends this attempt with the warning. Only its Ok signal brings the operator back here, by way
    // of the selector; after a cancel no name is asked for.
    if ((steeringChange || sprayerChange) && !m_RestartConfirmed) {
        TMessageDialog *warning = nullptr;
        // The steering dialog is told of a sprayer change too, so one warning covers both reasons.
        if (steeringChange) {
            warning = new TProfileRestartWarningDialog(nullptr, true, sprayerChange, true);
        } else {
            auto *message = new TRestartWarningMessage(MainScreen, false);
            message->SetupIfRequired();
            message->SetTitle(tr("Operation May Require Restart"));
            message->SetMessage(tr("Changing to or from a self-propelled sprayer will also change the implement "
                                   "configuration and may require the system to be restarted. Click \"OK\" to "
                                   "continue, or \"Cancel\" to abort."));
            warning = message;
        }
        // Made for this attempt alone; it goes once closed.
        connect(warning, &TMessageDialog::MessageHidden, warning, &QObject::deleteLater);
        connect(warning, &TWindow::Ok, this, &TNewVehicle::OnRestartWarningSPSprayerVehicleConfirmed);
        warning->ShowWindow(true);
        return;
    }
    auto *name = qobject_cast<TNewFile *>(TScreenNavigator::GetScreen(NewFileScreen));
    if (!name)
        return;
    // An ordinary template offers its folder name as the vehicle's name; for "Other" no default is
    // set here.
    if (!IsOtherTemplateSelected())
        name->SetDefaultName(m_Template.fileName());
    name->SetFileType(TNewFile::VehicleKind, type);
    name->ShowWindow(false);
}

// Records the present controller type as the previous one, then repeats the selection. The flag
// must be set before OnOK, or the same warning would appear again.
void TNewVehicle::OnRestartWarningSPSprayerVehicleConfirmed()
{
    ConsoleSetParam(PreviousControllerTypeParam, ConsoleParam(NewVehicleControllerTypeParam));
    m_RestartConfirmed = true;
    if (m_Selector)
        m_Selector->OnOK();
}

void TNewVehicle::OnNewProfile()
{
    if (!ConfigManager || !VerdaControllerPtr)
        return;
    const TSystemSettingsProxy settings;
    const QString vehicle = settings.GetActiveVehicle();
    // The name becomes part of a path, so an empty name, "..", or one such as "a/b" ends the work
    // before any file is touched.
    if (!IsSingleFolderName(vehicle))
        return;
    // Two steps up from the profile's path lead from the file to its vehicle's folder and on to
    // the folder holding all vehicles. A previous vehicle A is then read from A/A plus the ini
    // extension.
    QDir vehicles(ConfigManager->GetProfilePath(TConfigManager::VehicleProfile));
    vehicles.cdUp();
    vehicles.cdUp();
    const QString previous = ConsoleParam(PreviousVehicleParam).toString();
    const int previousType =
        IsSingleFolderName(previous)
            ? NewVehicleFileInt(VehicleTypeParam, vehicles.filePath(previous + QLatin1Char('/') + previous
                                                          + TSystemSettings::IniExtension))
            : 0;
    // Read before LoadVehicle, so that it tells of the controller in use before the change.
    const int ecu = ConsoleParam(NewVehicleControllerTypeParam).toInt();
    const QString folder =
        TSystemSettings::GetInternalDrivePath() + TSystemSettings::VehiclesFolder + QLatin1Char('/') + vehicle + QLatin1Char('/');
    QDir().mkpath(folder);
    const QString profile = FindTemplateFile(TemplateProfileName());
    if (!profile.isEmpty())
        TFileSystemHelper::FileCopy(profile, folder + vehicle + TSystemSettings::IniExtension, true);
    // The copied template does not hold the operator's choice of type, so it is written after the
    // copy, which would otherwise replace it, and before the load.
    if (IsOtherTemplateSelected()) {
        // Into the new profile itself as well, which the load reads.
        ConfigManager->SetParamInFile(EParamID(VehicleTypeParam), m_ChosenType,
                                      folder + vehicle + TSystemSettings::IniExtension);
        ConsoleSetParam(VehicleTypeParam, m_ChosenType);
    }
    VerdaControllerPtr->LoadVehicle(folder, false);
    bool sprayerImplement = false;
    // Asks for the type after the load, so it is that of the new vehicle. The active implement is
    // remembered before the sprayer's own takes its place.
    if (ConsoleParam(VehicleTypeParam).toInt() == SPSprayerVehicle) {
        ConsoleSetParam(PreviousImplementParam, settings.GetActiveImplement());
        const QString implement = FindTemplateFile(TSystemSettings::SPSprayerImplementFileName);
        if (!implement.isEmpty()) {
            const QString copy = folder + TSystemSettings::SPSprayerImplementFileName;
            sprayerImplement = TFileSystemHelper::FileCopy(implement, copy, true);
            // Marks the copied file as a sprayer implement, and only if the copy succeeded.
            if (sprayerImplement)
                ConfigManager->SetParamInFile(EParamID(NewVehicleImplementTypeParam), SPSprayerImplementType, copy);
        }
    }
    VerdaControllerPtr->CreateMatchingSPSprayerImplement();
    VerdaControllerPtr->UpdateVehicleImplementState(true, false, true);
    // The receiver is reset only for the steering reason found in RequestNewVehicleName; a sprayer
    // change alone does not cause it.
    if (m_RestartReasons.contains(SteeringRestart) && VerdaControllerPtr->m_gpsAPI)
        VerdaControllerPtr->m_gpsAPI->ResetReceiver(3, -1.0, -1.0);
    if (sprayerImplement) {
        // Announced only when the sprayer's implement file was really copied.
        emit VerdaControllerPtr->NewImplementCreated();
    } else if (ConsoleParam(VehicleTypeParam).toInt() != SPSprayerVehicle && previousType == SPSprayerVehicle
               && ecu != NoController) {
        // From a sprayer to another type with a controller present, the old implement is
        // disconnected before the configuration is refreshed. With NoController neither step is
        // taken.
        if (TFeatureManager *features = VerdaControllerPtr->GetFeatureManager())
            features->DisconnectImplement();
        VerdaControllerPtr->RefreshConfiguration(true);
    }
}
