/*
 * Lists the vehicle or implement profile folders of the console or a USB drive, and loads, imports
 * or copies the chosen one. OK and the copy button meet in OnLoadOrNewAsCopy, which records the
 * choice in the m_SelectedProfile members; m_CopyPending says which of the two was asked for. An
 * import runs first and joins the same path from OnImportComplete. No dialog is waited for: the
 * path ends when one is shown and goes on from its signal, so the recorded choice, the pending
 * flag and the restart reasons must stay untouched until then.
 */
#include "TSelectProfile.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "RecordingStorage.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TFeatureManager.h"
#include "TFileChooser.h"
#include "TFileCopyTask.h"
#include "TGPSAPI.h"
#include "TGuidanceInfoProxy.h"
#include "TImplementInfo.h"
#include "TMessageDialog.h"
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
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int SelectProfileImplementTypeParam = 0;
constexpr int SelectProfileControllerTypeParam = 6565;
constexpr int SelfPropelledSprayer = 4;
constexpr int NewAsCopyFeature = 78;
constexpr int SelectProfileSmallScreenHeight = 272;
constexpr int SelectProfileUSBButton = 0;
constexpr int NewAsCopyButton = 1;

// The parent is the main screen as it stands when the page is built, which may be null; the
// destructor deals with that case.
TMessageDialog *Dialog(const QString &title, const QString &text)
{
    return new TMessageDialog(MainScreen, title, text, TMessageDialog::OkDialog, false, QPixmap());
}

// Gives 0 when there is no config manager or the value does not convert to an integer, so a caller
// cannot tell a stored 0 from a value that was not found.
int SelectProfileFileInt(int id, const QString &file)
{
    return ConfigManager ? ConfigManager->GetParamFromFile(EParamID(id), file).toInt() : 0;
}

// The feature an ECU type of another maker needs, and what the operator is told.
struct SControllerFeature
{
    int controllerType;
    int feature;
    // Marked for translation in the table but translated only when shown, so it follows the
    // language in use at that moment.
    const char *message;
};

// IsImplementRefused compares this pointer, not the text, to decide whether to fill in %1. A row
// whose message has the placeholder must therefore use this constant and not a literal of its own.
const char *const KinletsMessage =
    QT_TRANSLATE_NOOP("TSelectProfile", "To use this implement, please enable the %1 in the Kinlets Feature setup screen.");

// Read by controller type: a profile with type 5 needs feature 33, and is refused with
// KinletsMessage while that is off. A type without a row, such as 15, needs no feature here.
const SControllerFeature ControllerFeatures[] = {
    {4, 32, KinletsMessage},
    {5, 33, KinletsMessage},
    {6, 34, KinletsMessage},
    {7, 35, KinletsMessage},
    {8, 36, KinletsMessage},
    {9, 37, KinletsMessage},
    {10, 38, KinletsMessage},
    {11, 39, KinletsMessage},
    {12, 40, KinletsMessage},
    {13, 41, KinletsMessage},
    {14, 42,
     QT_TRANSLATE_NOOP("TSelectProfile",
                       "To use this implement, please enable Water Conservation in the Implement Feature setup screen.")},
    {17, 43,
     QT_TRANSLATE_NOOP("TSelectProfile",
                       "To use this implement, please enable Yield Monitoring in the Implement Feature setup screen.")},
};

// A profile name taken from a folder entry names one folder: nothing else is loaded or
// copied.
bool SelectProfileIsSingleFolderName(const QString &name)
{
    // Callers join the name to a folder path, so a separator or a dot entry would lead to another
    // folder: "Boom 3" passes, "../Boom" and "a\b" do not. An empty name would stand for the
    // parent folder itself.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

TSelectProfile::TSelectProfile(QWidget *parent)
    : TSetupWindow(parent)
    , m_InvalidProfileDialog(Dialog(
          tr("Invalid Implement Profile"),
          tr("The implement profile you have selected contains invalid settings and can not be loaded.")))
    , m_NotPermittedDialog(Dialog(tr("Operation Not Permitted"), QString()))
    , m_SelfPropelledDialog(Dialog(
          tr("Invalid Implement Profile"),
          tr("The implement profile you have selected is a self propelled sprayer and can not be loaded.")))
    , m_RestartWarning(new TRestartWarningMessage(MainScreen, false))
    , m_ReplaceDialog(new TMessageDialog(MainScreen, tr("Replace Profile"), QString(), TMessageDialog::YesNoDialog,
                                         false, QPixmap()))
{
    // Comes after the dialogs are made, as the setup it asks for connects signals of
    // m_RestartWarning and m_ReplaceDialog. The page is for vehicles until its user sets another
    // type.
    SetProfileType(VehicleProfiles);
}

TSelectProfile::~TSelectProfile()
{
    // Those made on the main screen go with the page when there is none.
    if (!MainScreen) {
        delete m_ReplaceDialog;
        delete m_RestartWarning;
        delete m_SelfPropelledDialog;
        delete m_NotPermittedDialog;
        delete m_InvalidProfileDialog;
    }
}

// Builds the controls from top to bottom, then connects them. The OK button gets its size before
// the chooser, whose width is worked out from it, and UpdateView comes last because it needs the
// chooser, the title label and the USB button.
void TSelectProfile::Setup()
{
    TSetupWindow::Setup();
    const int top = IE_TOP_MARGIN + TITLEBAR_HEIGHT + OB_TOP_ALIGNMENT;
    const int height = SETUP_WINDOW_HEIGHT - top;
    SetFrameSize(SETUP_WINDOW_WIDTH, height);
    m_OkButton = new TPushButton(this, 0, tr("OK"));
    m_OkButton->setObjectName(QStringLiteral("OK"));
    m_OkButton->setFixedSize(OB_HEIGHT * 2, OB_HEIGHT);
    m_OkButton->move(SETUP_WINDOW_WIDTH - m_OkButton->width(), top);
    m_OkButton->show();
    connect(m_OkButton, &QPushButton::clicked, this, &TSelectProfile::OnOk);
    m_FileChooser = new TFileChooser(this, QString());
    m_FileChooser->Setup();
    // Copies from a drive keep the screens going while they run.
    MoveToMainWorkerThread(m_FileChooser->GetCopyTask());
    // The chooser starts at IE_LEFT_BORDER and reaches FRAME_OVERLAP beyond the left edge of the
    // OK button. The lower bound of 1 keeps the size valid on a window too small for the layout.
    m_FileChooser->setFixedSize(
        std::max(1, SETUP_WINDOW_WIDTH + FRAME_OVERLAP - IE_LEFT_BORDER - m_OkButton->width()),
        std::max(1, height));
    m_FileChooser->move(IE_LEFT_BORDER, top);
    m_FileChooser->SetProfileFolder(ProfileFolderOfType());
    m_ViewTitle = new QLabel(this);
    m_ViewTitle->setObjectName(QStringLiteral("ViewTitle"));
    m_ViewTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TPushButton *usb = AddControlButton(SelectProfileUSBButton, QStringLiteral("USBSelect"),
                                        tr("Switch view between internal file system and USB file system", "ToolTip"));
    usb->setObjectName(QStringLiteral("USBSelect"));
    // The window switches the chooser's view itself: the two could otherwise part, and OK
    // would import from a list that is no longer shown.
    connect(usb, &QPushButton::clicked, this, &TSelectProfile::OnUSB);
    TPushButton *copy = AddControlButton(NewAsCopyButton, QStringLiteral("NewFromCopy"), QString());
    copy->setObjectName(QStringLiteral("NewFromCopy"));
    connect(copy, &QPushButton::clicked, this, &TSelectProfile::OnNewAsCopy);
    connect(m_FileChooser, &TFileChooser::ImportComplete, this, &TSelectProfile::OnImportComplete);
    connect(m_FileChooser, &TFileListControl::SelectionChanged, this, &TSelectProfile::OnProfileSelected);
    // The slot is looked up by name, so this page need not know its parent's class; a parent
    // without the slot is simply not connected.
    if (parentWidget() && parentWidget()->metaObject()->indexOfSlot("OnImplementProfileLoaded()") >= 0)
        connect(this, SIGNAL(ImplementProfileLoaded()), parentWidget(), SLOT(OnImplementProfileLoaded()));
    connect(m_RestartWarning, &TMessageDialog::Ok, this, &TSelectProfile::OnRestartWarningConfirmed);
    // Only Yes leads on to the import. Any other way of closing the question leaves the console's
    // profile and the USB view as they are.
    connect(m_ReplaceDialog, &TMessageDialog::Yes, this, &TSelectProfile::Import);
    if (!IsFeatureAvailable(EFeature(NewAsCopyFeature)))
        copy->hide();
    UpdateView();
}

// The unique connection lets this run more than once without OnUSBInsert being called twice for
// one event.
void TSelectProfile::MakeSystemConnections()
{
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::USBPresent, this, &TSelectProfile::OnUSBInsert, Qt::UniqueConnection);
}

bool TSelectProfile::IsUSBView() const
{
    return m_FileChooser && m_FileChooser->IsUSBView();
}

TPushButton *TSelectProfile::GetUSBButton() const
{
    return GetControlButton(SelectProfileUSBButton);
}

TPushButton *TSelectProfile::GetNewAsCopyButton() const
{
    return GetControlButton(NewAsCopyButton);
}

// Gives the folder name relative to a drive, empty for a type that is neither vehicle nor
// implement. ImportReplaces joins it to the internal drive's path.
QString TSelectProfile::ProfileFolderOfType() const
{
    if (m_ProfileType == VehicleProfiles)
        return TSystemSettings::VehiclesFolder;
    if (m_ProfileType == ImplementProfiles)
        return TSystemSettings::ImplementsFolder;
    return QString();
}

// Turns the page over to another kind of profile: timer, OK button, title and list all follow the
// type. It can be called again at any time, before or after the page has been shown.
void TSelectProfile::SetProfileType(int type)
{
    SetupIfRequired();
    // The old connection goes before the timer is changed, so a page switched to implements is no
    // longer called by the vehicle check.
    if (GetTimer())
        disconnect(GetTimer(), &QTimer::timeout, this, &TSelectProfile::OnVehicleTimeout);
    if (type == VehicleProfiles) {
        UseTimer(250);
        connect(GetTimer(), &QTimer::timeout, this, &TSelectProfile::OnVehicleTimeout, Qt::UniqueConnection);
    } else {
        UseTimer(0);
    }
    // Set before the calls below, since UpdateOkButton and ProfileFolderOfType both read it.
    m_ProfileType = type;
    UpdateOkButton();
    if (type == VehicleProfiles)
        m_Title = tr("Select Vehicle");
    else if (type == ImplementProfiles)
        m_Title = tr("Select Implement");
    if (m_FileChooser) {
        m_FileChooser->SetProfileFolder(ProfileFolderOfType());
        UpdateView();
    }
}

// Brings the USB button, the window title and the title above the list in line with the chooser's
// current view. It has to be called after whatever changes that view, as OnUSB, OnUSBInsert and
// OnImportComplete do.
void TSelectProfile::UpdateView()
{
    TPushButton *usb = GetUSBButton();
    if (IsUSBView()) {
        // The same two pixmaps serve both views and only swap places, so the button's look tells
        // which view is on.
        if (usb)
            usb->SetSharedBackgrounds(SharedPixmapId(155), SharedPixmapId(154));
        setWindowTitle(m_Title + QStringLiteral(" (USB)"));
    } else {
        if (m_FileChooser) {
            // The list is read again whenever a drive comes or goes: the profile the operator
            // chose stays chosen, or OK would do nothing without a word.
            const QString chosen = m_FileChooser->GetSelectedItem();
            m_FileChooser->SetProfileFolder(ProfileFolderOfType());
            if (!chosen.isEmpty())
                m_FileChooser->SelectItem(chosen, true);
        }
        if (usb)
            usb->SetSharedBackgrounds(SharedPixmapId(154), SharedPixmapId(155));
        setWindowTitle(m_Title);
    }
    if (m_ViewTitle) {
        // The setup window's own title line shows the menu path: the title, and with it
        // the drive listed, is shown above the list.
        m_ViewTitle->setText(windowTitle());
        PlaceImporter();
    }
    update();
}

void TSelectProfile::PlaceImporter()
{
    // The USB drive's list takes the place of the internal one, the title above both. The
    // place is taken while the internal list shows: hidden, it has none.
    QWidget *panel = m_FileChooser->GetSecondPanel();
    // Only direct children are searched, so a list widget lying deeper, inside one of the
    // chooser's panels, is not mistaken for the internal list.
    auto *list = m_FileChooser->findChild<QListWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (!panel || !list)
        return;
    // Measured only while the internal list is not hidden; in the USB view m_ListArea keeps the
    // last measurement. The layout is activated first because a pending layout would still give
    // the old geometry.
    if (!list->isHidden()) {
        if (m_FileChooser->layout())
            m_FileChooser->layout()->activate();
        m_ListArea = QRect(m_FileChooser->mapTo(this, list->geometry().topLeft()), list->size());
    }
    panel->setGeometry(m_ListArea);
    const QRect chooser = m_FileChooser->geometry();
    // The title fills the strip between the chooser's top and the list's: with the chooser at 60
    // and the list at 90, both in this window's coordinates, it is 30 high. It is raised because
    // the chooser covers the same strip.
    m_ViewTitle->setGeometry(chooser.left(), chooser.top(), chooser.width(), std::max(1, m_ListArea.top() - chooser.top()));
    m_ViewTitle->raise();
}

// Engaging is barred while the page is shown and allowed again in hideEvent, so the two calls must
// stay paired. The page opens with the active profile selected, if there is one.
void TSelectProfile::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    TGuidanceInfoProxy().SetEngageAllowed(false);
    const TSystemSettingsProxy settings;
    const QString active =
        m_ProfileType == VehicleProfiles ? settings.GetActiveVehicle() : settings.GetActiveImplement();
    if (TPushButton *copy = GetNewAsCopyButton()) {
        copy->SetToolTip(m_ProfileType == VehicleProfiles ? tr("Create New Vehicle as Copy")
                                                          : tr("Create New Implement as Copy"));
        // Hidden at each showing; OnProfileSelected brings it back once a profile is selected.
        copy->hide();
    }
    if (m_FileChooser && !active.isEmpty())
        m_FileChooser->SelectItem(active, true);
    UpdateOkButton();
    TSetupWindow::showEvent(event);
}

// Lifts the bar set in showEvent. Without this the operator could not engage after leaving the
// page.
void TSelectProfile::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TSetupWindow::hideEvent(event);
}

void TSelectProfile::OnProfileSelected(int)
{
    TPushButton *copy = GetNewAsCopyButton();
    // Copying is offered for profiles of the console only, with the feature available, and not on
    // screens 272 high.
    if (!IsUSBView() && copy && IsFeatureAvailable(EFeature(NewAsCopyFeature)) && SCREEN_HEIGHT != SelectProfileSmallScreenHeight)
        copy->show();
}

// An implement can be confirmed at any time, though OnOk still checks the steering. For a vehicle
// the steering decides, and the timer repeats the question as the answer can change while the page
// is open. With no steering API the button keeps its present state.
void TSelectProfile::UpdateOkButton()
{
    if (!m_OkButton)
        return;
    if (m_ProfileType != VehicleProfiles) {
        m_OkButton->setEnabled(true);
        return;
    }
    if (TSteeringAPI *steering = ConsoleSteering())
        m_OkButton->setEnabled(steering->IsProfileChangeAllowed());
}

void TSelectProfile::OnVehicleTimeout()
{
    UpdateOkButton();
}

// The chooser switches first, since UpdateView reads the view from it. The copy button goes
// because the selection it stood for belongs to the view just left.
void TSelectProfile::OnUSB()
{
    if (m_FileChooser)
        m_FileChooser->OnUSB();
    // A question about the other view's choice no longer fits.
    m_ReplaceDialog->HideWindow();
    if (TPushButton *copy = GetNewAsCopyButton())
        copy->hide();
    UpdateView();
}

// A drive coming in only enables the button and leaves the view to the operator. A drive going
// away forces the internal view and withdraws the replace question, whose source is gone.
void TSelectProfile::OnUSBInsert(bool enable)
{
    if (TPushButton *usb = GetUSBButton())
        usb->setEnabled(enable);
    if (!enable) {
        m_ReplaceDialog->HideWindow();
        if (m_FileChooser)
            m_FileChooser->ShowView(false);
        UpdateView();
    }
}

// In the internal view this goes straight to the load. In the USB view the import comes first,
// after a question if it would overwrite something, and the load follows from OnImportComplete.
void TSelectProfile::OnOk()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    // A copy that was begun and given up leaves the flag set, so it is cleared here; otherwise OK
    // would open the copy's name entry instead of loading.
    m_CopyPending = false;
    if (!IsUSBView()) {
        OnLoadOrNewAsCopy();
        return;
    }
    // A profile of the console is replaced only when the operator says so.
    const QStringList replaced = ImportReplaces();
    // Stored even when empty, so that names from an earlier question answered with No are not
    // counted as replaced by this import.
    m_ImportReplacing = replaced;
    if (replaced.isEmpty()) {
        Import();
        return;
    }
    m_ReplaceDialog->SetMessage(
        tr("The console already holds a profile named %1. Replace it with the one on the USB drive?")
            .arg(replaced.join(QStringLiteral(", "))));
    m_ReplaceDialog->ShowWindow(true);
}

// Gives the selected USB names that already exist in the console's folder. With "Boom" and "Rake"
// selected and only "Boom" on the console, the result is "Boom". Empty means that the import can
// start without a question.
QStringList TSelectProfile::ImportReplaces() const
{
    QStringList replaced;
    if (!m_FileChooser || !m_FileChooser->GetFileImporter())
        return replaced;
    const QDir internal(QDir(TSystemSettings::GetInternalDrivePath()).filePath(ProfileFolderOfType()));
    for (const QString &name : m_FileChooser->GetFileImporterSelectedList()) {
        if (SelectProfileIsSingleFolderName(name) && QFileInfo::exists(internal.filePath(name)))
            replaced << name;
    }
    return replaced;
}

void TSelectProfile::Import()
{
    // Asked for in the USB view: a drive gone meanwhile took the view with it.
    if (IsUSBView())
        m_FileChooser->Import(QStringList(), RecordingStorage::RoomForCopies(TSystemSettings::GetInternalDrivePath()));
}

void TSelectProfile::OnImportComplete()
{
    // The names move to m_ReplacedByImport only now that the copy is complete. They stay there,
    // each once, until LoadFile loads the implement, so that a refused or unconfirmed load is
    // still checked the next time.
    for (const QString &name : qAsConst(m_ImportReplacing)) {
        if (!m_ReplacedByImport.contains(name))
            m_ReplacedByImport << name;
    }
    m_ImportReplacing.clear();
    // The chooser shows the copy on the internal drive now: so do the title and the USB
    // button, and the next OK loads what is chosen there.
    UpdateView();
    OnLoadOrNewAsCopy();
}

// Sets the flag and takes the same path as OK, so a copy goes through the same refusals and
// warnings as a load. It never imports.
void TSelectProfile::OnNewAsCopy()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    m_CopyPending = true;
    OnLoadOrNewAsCopy();
}

// Records the choice, runs the checks, then copies or loads. The m_SelectedProfile members are set
// before the checks because these, and the handlers that go on after a warning, read them and not
// the list.
void TSelectProfile::OnLoadOrNewAsCopy()
{
    QFileInfo entry;
    if (!m_FileChooser || !m_FileChooser->GetFileInfo(m_FileChooser->GetSelectedRow(), entry))
        return;
    if (!SelectProfileIsSingleFolderName(entry.fileName()))
        return;
    m_SelectedProfileName = entry.fileName();
    m_SelectedProfileFolder = entry.absoluteFilePath();
    // A profile's file bears the name of its folder: folder "Boom" gives "Boom/Boom" with the ini
    // extension.
    m_SelectedProfileFile = m_SelectedProfileFolder + QLatin1Char('/') + m_SelectedProfileName
                            + TSystemSettings::IniExtension;
    // An import that replaced the active implement's files brought it a configuration the
    // console has not loaded: until it is, it is as another implement, checked and warned of
    // like one.
    const bool replacedByImport = m_ReplacedByImport.contains(m_SelectedProfileName);
    const bool activeImplement = m_ProfileType == ImplementProfiles && !replacedByImport
                                 && m_SelectedProfileFile == TSystemSettingsProxy().GetActiveImplementPath();
    if (!activeImplement) {
        // Refusal is tested first, so the operator is not asked about a restart for a profile that
        // cannot be used. True from either means a dialog is up: a refusal ends here, while a
        // warning goes on from its Ok signal.
        if (IsImplementRefused() || ShowRestartWarningIfNeeded())
            return;
    }
    if (m_CopyPending) {
        CreateNewAsCopy();
        return;
    }
    // The active implement chosen again is loaded already: its load would restart the
    // console for nothing (and unasked) wherever an implement controller is involved.
    if (activeImplement && VerdaControllerPtr) {
        TImplementInfo implement;
        implement.m_implementProfilePath = m_SelectedProfileFile;
        // Only the selection is set again here; LoadFile is not reached, so the configuration in
        // use stays as it is.
        if (VerdaControllerPtr->NeedsRestartForImplement(implement, nullptr)) {
            if (m_FileChooser)
                m_FileChooser->SelectItem(m_SelectedProfileName, true);
            return;
        }
    }
    LoadFile();
}

// Shows at most one dialog, for the first check that fails, and returns true if it did. Vehicles
// are not checked here.
bool TSelectProfile::IsImplementRefused()
{
    if (m_ProfileType != ImplementProfiles)
        return false;
    if (SelectProfileFileInt(SelectProfileImplementTypeParam, m_SelectedProfileFile) == SelfPropelledSprayer) {
        m_SelfPropelledDialog->ShowWindow(false);
        return true;
    }
    TFeatureManager *features = ConsoleFeatures();
    // Starts as the dialog's present text, so there is something to show when the check refuses
    // without giving a message of its own.
    QString message = m_InvalidProfileDialog->GetMessage();
    if (features && !features->ValidateImplementCapabilities(m_SelectedProfileFile, &message)) {
        m_InvalidProfileDialog->SetMessage(message);
        m_InvalidProfileDialog->ShowWindow(false);
        return true;
    }
    const int controller = SelectProfileFileInt(SelectProfileControllerTypeParam, m_SelectedProfileFile);
    for (const SControllerFeature &needed : ControllerFeatures) {
        // A row is passed over if it is for another type or its feature is on. A type with its
        // feature off stops at its row and is refused.
        if (needed.controllerType != controller || IsFeatureEnabled(EFeature(needed.feature)))
            continue;
        QString text = tr(needed.message);
        if (needed.message == KinletsMessage)
            text = text.arg(features ? features->GetControllerTypeName(controller) : QString());
        m_NotPermittedDialog->SetMessage(text);
        m_NotPermittedDialog->ShowWindow(false);
        return true;
    }
    return false;
}

// Returns true when a warning is up and the caller must stop; the load or copy then goes on from
// the Ok handler. Without need for a warning it returns false and the caller goes on at once.
bool TSelectProfile::ShowRestartWarningIfNeeded()
{
    const TSystemSettingsProxy settings;
    if (m_ProfileType == ImplementProfiles) {
        // An implement needs no warning only if neither the running configuration nor the chosen
        // file has a controller. One on either side is enough to ask.
        if (ConsoleParam(SelectProfileControllerTypeParam).toInt() == NoController
            && SelectProfileFileInt(SelectProfileControllerTypeParam, m_SelectedProfileFile) == NoController)
            return false;
        m_RestartWarning->ShowWindow(true);
        return true;
    }
    const bool selectedSelfPropelled = SelectProfileFileInt(VehicleTypeParam, m_SelectedProfileFile) == SelfPropelledSprayer;
    const bool activeSelfPropelled = ConsoleParam(VehicleTypeParam).toInt() == SelfPropelledSprayer;
    const bool currentController = ConsoleParam(SelectProfileControllerTypeParam).toInt() != NoController;
    bool implementReason = false;
    if (m_SelectedProfileFile != settings.GetActiveVehiclePath()) {
        const QString sameNamedImplement = settings.GetImplementPathForName(m_SelectedProfileName, QString());
        // A self-propelled sprayer on either side, together with a controller, affects the
        // implement. With vehicle type 4 chosen, type 1 active and a controller in use, the last
        // term holds; with type 1 on both sides, no term does. The chosen vehicle's own controller
        // is read from the implement that bears its name.
        implementReason = (selectedSelfPropelled && SelectProfileFileInt(SelectProfileControllerTypeParam, sameNamedImplement) != NoController)
                          || (activeSelfPropelled && currentController)
                          || (selectedSelfPropelled && currentController);
    }
    TSteeringAPI *steering = ConsoleSteering();
    const bool steeringReason = steering && steering->IsResetRequiredForProfile(m_SelectedProfileFile);
    // Kept as a member because the handler runs long after this call has returned; cleared first
    // so that an earlier choice's reasons do not trigger a restart.
    m_RestartReasons.clear();
    if (implementReason)
        m_RestartReasons.append(ImplementRestart);
    if (steeringReason)
        m_RestartReasons.append(SteeringRestart);
    if (!implementReason && !steeringReason)
        return false;
    // Made for this warning alone; it goes once closed.
    auto *warning = new TProfileRestartWarningDialog(nullptr, true, implementReason, steeringReason);
    connect(warning, &TMessageDialog::Ok, this, &TSelectProfile::OnRestartWarningVehicleConfirmed);
    connect(warning, &TMessageDialog::MessageHidden, warning, &QObject::deleteLater);
    warning->ShowWindow(true);
    return true;
}

// Serves the warning for implements, where m_CopyPending still tells what the operator had asked
// for.
void TSelectProfile::OnRestartWarningConfirmed()
{
    if (m_CopyPending)
        CreateNewAsCopy();
    else
        LoadFile();
}

// Loads the vehicle before anything is restarted, so the restart finds the new configuration. The
// reasons come from the warning and are not worked out again, since they compare the choice with
// the vehicle that was active before the load.
void TSelectProfile::OnRestartWarningVehicleConfirmed()
{
    LoadFile();
    if (m_RestartReasons.contains(SteeringRestart) && VerdaControllerPtr && VerdaControllerPtr->m_gpsAPI)
        VerdaControllerPtr->m_gpsAPI->ResetReceiver(3, -1.0, -1.0);
    if (m_RestartReasons.contains(ImplementRestart)) {
        if (TFeatureManager *features = ConsoleFeatures())
            features->DisconnectImplement();
        if (VerdaControllerPtr)
            VerdaControllerPtr->RefreshConfiguration(true);
    }
}

void TSelectProfile::LoadFile()
{
    if (!VerdaControllerPtr)
        return;
    if (m_ProfileType == VehicleProfiles) {
        // Must be read before LoadVehicle, which can change the active path; read afterwards, a
        // newly chosen vehicle could pass for the one already active and the matching implement
        // would not be made.
        const bool active = m_SelectedProfileFile == TSystemSettingsProxy().GetActiveVehiclePath();
        VerdaControllerPtr->LoadVehicle(m_SelectedProfileFolder, true);
        if (!active)
            VerdaControllerPtr->CreateMatchingSPSprayerImplement();
        VerdaControllerPtr->UpdateVehicleImplementState(true, false, true);
    } else {
        TImplementInfo implement;
        implement.m_implementProfilePath = m_SelectedProfileFile;
        // The chosen implement is about to be loaded, so the import's mark on it ends. Left in
        // place, it would have the active implement checked and warned of again at each OK.
        m_ReplacedByImport.removeAll(m_SelectedProfileName);
        VerdaControllerPtr->LoadImplement(implement);
    }
    if (m_FileChooser) {
        // Selects by name and not by row, so the choice holds even if the load has changed the
        // list.
        m_FileChooser->SelectItem(m_SelectedProfileName, true);
        m_FileChooser->update();
    }
}

// Hands over to the name entry screen and creates nothing itself. The source is read from the list
// again, so the name is checked again as well.
void TSelectProfile::CreateNewAsCopy()
{
    auto *newFile = qobject_cast<TNewFile *>(TScreenNavigator::GetScreen(NewFileScreen));
    QFileInfo entry;
    if (!m_FileChooser || !m_FileChooser->GetFileInfo(m_FileChooser->GetSelectedRow(), entry))
        return;
    const QString name = entry.fileName();
    if (!newFile || !SelectProfileIsSingleFolderName(name))
        return;
    // The proposed name is the source's with a suffix: "Boom" gives "Boom_Copy". The source name
    // and kind are set before the window is shown, so it opens with all it needs.
    newFile->SetDefaultName(name + QStringLiteral("_Copy"));
    newFile->SetSourceNames(name, QString());
    newFile->SetFileType(m_ProfileType == VehicleProfiles ? TNewFile::VehicleCopyKind : TNewFile::ImplementCopyKind, 0);
    newFile->ShowWindow(false);
}
