/*
 * Runs one name entry window for several kinds of stored item; the kind and subtype decide the
 * titles, the proposed name and the operation. SetFileType switches the kind, moves the busy
 * signals to that kind's controller and refills the name row, so it comes before the window is
 * shown. OnOk has the name validated and passes it to RunOperation, which calls a controller or
 * emits a signal. OnCancel goes straight to the base class except for a new implement, whose begun
 * setup has to be undone first.
 */
#include "TNewFile.h"

#include "ConsoleNumbers.h"
#include "EGuidanceMode.h"
#include "ScreenGlobals.h"
#include "FeatureQueries.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TGuidelineController.h"
#include "TImplementInfo.h"
#include "TJobController.h"
#include "TLabel.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TScreen.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int LastKind = 11;
// A kind that no name entry makes.
constexpr int UnnamedKind = 8;
constexpr int NewFileContentHeight = 74;

// The implement control mode the profile screens record when a new implement's setup
// begins, and the implement that was active before it.
const EParamID NewFileImplementControlModeParam = EParamID(6579);
// The control mode whose setup is undone without a restart.
constexpr int RestartFreeControlMode = 2;

} // namespace

struct TNewFile::SProfileType
{
    const char *icon;
    const char *baseName;
};

namespace {

using SProfileType = TNewFile::SProfileType;

// The vehicle subtype is the index into this table, so the order of the entries matters to callers
// of SetFileType: 0 gives Tracked, 5 gives Swather. QT_TRANSLATE_NOOP only marks the base names;
// PrepareProfileRow translates them when it proposes a name.
const SProfileType VehicleTypes[] = {
    {"TrackedVehicleType", QT_TRANSLATE_NOOP("TNewFile", "Tracked")},
    {"ArticulatedVehicleType", QT_TRANSLATE_NOOP("TNewFile", "Articulated")},
    {"FrontSteerVehicleType", QT_TRANSLATE_NOOP("TNewFile", "FrontSteer")},
    {"HarvesterVehicleType", QT_TRANSLATE_NOOP("TNewFile", "Harvester")},
    {"SPSprayerVehicleType", QT_TRANSLATE_NOOP("TNewFile", "SPSprayer")},
    {"SwatherVehicleType", QT_TRANSLATE_NOOP("TNewFile", "Swather")},
};

// Indexed by the implement subtype. RunOperation passes the same number to NewImplement, so
// reordering the entries here would show one type and create another.
const SProfileType ImplementTypes[] = {
    {"RigidImplementType", QT_TRANSLATE_NOOP("TNewFile", "Rigid")},
    {"DoublePivotImplementType", QT_TRANSLATE_NOOP("TNewFile", "DoublePivot")},
    {"PivotImplementType", QT_TRANSLATE_NOOP("TNewFile", "Pivoted")},
    {"FrontImplementType", QT_TRANSLATE_NOOP("TNewFile", "FrontMount")},
};

// N is deduced from the array, so the bound follows the table when an entry is added. With the
// four implement types, subtype 3 gives FrontMount, while 4 and -1 give null, which callers must
// handle.
template <size_t N>
const SProfileType *TypeOf(const SProfileType (&types)[N], int subtype)
{
    return subtype >= 0 && subtype < int(N) ? &types[subtype] : nullptr;
}

// The first test covers a range, so it relies on no unrelated kind being numbered between
// VehicleKind and ImplementTemplateKind.
bool IsFullScreenKind(int kind)
{
    return (kind >= TNewFile::VehicleKind && kind <= TNewFile::ImplementTemplateKind)
        || kind == TNewFile::TankGroupingKind;
}

// The unique name of the active line set in the active field's folder of its kind.
QString UniqueLinesName(const QString &activeName, const QString &folder)
{
    TSystemSettingsProxy settings;
    return TVerdaController::MakeUniqueFileName(
        TSystemSettings::GetInternalDrivePath() + settings.GetCFFPath() + folder, activeName);
}

} // namespace

TNewFile::TNewFile(QWidget *parent)
    : TTaskWindow(parent), m_NameRow(new TPropertyWidget(GetContentWidget(), -1)),
      m_MessageDialog(new TMessageDialog(MainScreen, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap())),
      m_AbortDialog(new TMessageDialog(MainScreen, tr("Abort Implement Setup"), QString(),
                                       TMessageDialog::OkCancelDialog, false, QPixmap()))
{
    QString warning;
    if (TAppFeatures *features = GetAppFeatures(); features && features->GetBrandSpecifics())
        warning = features->GetBrandSpecifics()->GetShutdownAndRestartWarning();
    m_AbortDialog->SetMessage(tr("Are you sure?") + QStringLiteral("\n") + warning
                              + tr("Press \"Okay\" to abort and restart the console, or \"Cancel\" to resume."));
    // The dialogs belong to the window even where the main screen is their parent.
    connect(this, &QObject::destroyed, m_MessageDialog, &QObject::deleteLater);
    connect(this, &QObject::destroyed, m_AbortDialog, &QObject::deleteLater);
    // Runs last because it writes to the name row. Inside a constructor the virtual call reaches
    // TNewFile's own version, even while a TNewFileWithMessage is being built.
    SetFileType(JobKind, 0);
}

void TNewFile::Setup()
{
    SetWindowContentHeight(NewFileContentHeight);
    TTaskWindow::Setup();
    m_MessageDialog->SetupIfRequired();
    // The row spans the content as the window's layout gives it its width.
    m_NameRow->setFixedHeight(PROPERTY_WIDGET_HEIGHT_MULTILINE);
    AddWidgetToLayout(m_NameRow);
    m_NameRow->move(0, 5);
    m_NameRow->SetTextRestriction(TPropertyWidget::FileNameRestriction);
    m_NameRow->show();
    // RunOperation reports a grouping only through this signal, so without the connection the
    // entered name would not reach the controller.
    if (VerdaControllerPtr)
        connect(this, &TNewFile::TankGroupingNameEntered, VerdaControllerPtr,
                &TVerdaController::TankGroupingNameEntered);
    // Only the dialog's Ok is handled here; its Cancel triggers nothing in this class, so the name
    // entry stays open and the setup can resume.
    connect(m_AbortDialog, &TWindow::Ok, this, &TNewFile::OnCancelMessageConfirmed);
}

// Picks the controller by kind and ties or unties its pair of slots. Other kinds, or a controller
// that is null, connect nothing. The slots are named by strings because the controllers are held
// as plain QObject pointers; Qt looks such names up at run time, so a renamed slot still compiles
// but no longer connects.
void TNewFile::ConnectBusySignals(int kind, bool connectThem)
{
    QObject *controller = nullptr;
    const char *started = nullptr;
    const char *finished = nullptr;
    if (kind == GuidelineKind || kind == NudgedGuidelineKind) {
        controller = GuidelineControllerPtr;
        started = SLOT(OnGuidelineOperationStarted());
        finished = SLOT(OnGuidelineOperationFinished());
    } else if (kind == JobKind) {
        controller = VerdaControllerPtr;
        started = SLOT(OnJobFieldOrTaskDataOperationStarted());
        finished = SLOT(OnJobFieldOrTaskDataOperationFinished());
    }
    if (!controller)
        return;
    if (connectThem) {
        connect(this, SIGNAL(WindowShown()), controller, started, Qt::UniqueConnection);
        connect(this, SIGNAL(WindowHidden()), controller, finished, Qt::UniqueConnection);
    } else {
        disconnect(this, SIGNAL(WindowShown()), controller, started);
        disconnect(this, SIGNAL(WindowHidden()), controller, finished);
    }
}

void TNewFile::NotifyFileSaved(QObject *receiver, const std::function<void()> &saved)
{
    // A std::function cannot be compared, so UniqueConnection is no help here. Dropping this
    // receiver's earlier links first makes the new callback replace the former one instead of
    // running beside it; other receivers keep theirs.
    disconnect(this, &TNewFile::FileSaved, receiver, nullptr);
    connect(this, &TNewFile::FileSaved, receiver, saved);
}

void TNewFile::SetFileType(int kind, int subtype)
{
    // The old kind's links must go while m_Kind still names it. Otherwise, after a switch from a
    // job to a vehicle, showing the window would still call the job's started slot.
    ConnectBusySignals(m_Kind, false);
    m_Kind = kind;
    m_Subtype = subtype;
    ConnectBusySignals(m_Kind, true);
    PrepareForKind();
    // Must follow PrepareForKind, which may write a generated name into the row. After
    // SetDefaultName("North") and SetFileType(JobKind, 0) the row reads North; clearing the
    // default leaves the next call's own proposal in place.
    if (!m_DefaultName.isEmpty()) {
        m_NameRow->SetPropertyValue(m_DefaultName);
        m_DefaultName.clear();
    }
}

// Works from m_Kind and the guidance mode of this moment; if the mode changes later, SetFileType
// has to be called again to refresh the row.
void TNewFile::PrepareForKind()
{
    if (m_Kind >= JobKind && m_Kind <= NudgedGuidelineKind) {
        SetFullScreen(TASK_WINDOW_USE_FULLSCREEN);
    } else if (IsFullScreenKind(m_Kind)) {
        SetFullScreen(true);
        // Qt hides a widget when setParent moves it, so the window has to be shown after the kind
        // is chosen, not before.
        if (MainScreen && parentWidget() != MainScreen)
            setParent(MainScreen);
    }

    const int mode = GetCurrentGuidanceMode();
    const bool linesMode = mode == OPTIMAL_LINES_PATTERN || mode == PROJECT_LINES_PATTERN;
    switch (m_Kind) {
    case JobKind:
        SetTitle(tr("New Job"));
        SetTitleIcon(QStringLiteral("NewJob"));
        m_NameRow->SetPropertyName(tr("Job Name"));
        m_NameRow->SetPropertyIcon(QStringLiteral("job"));
        m_NameRow->SetPropertyValue(JobControllerPtr ? JobControllerPtr->MakeDefaultJobName() : QString());
        return;
    case GuidelineKind:
    case NudgedGuidelineKind: {
        const bool nudged = m_Kind == NudgedGuidelineKind;
        SetTitle(nudged ? tr("Save Nudged Guideline") : tr("New Guideline"));
        if (nudged)
            SetTitleIcon(QStringLiteral("save"));
        m_NameRow->SetPropertyName(tr("Guideline Name"));
        QString proposal = GuidelineControllerPtr ? GuidelineControllerPtr->MakeDefaultGuidelineName() : QString();
        switch (mode) {
        case AB_LINE_PATTERN:
            m_NameRow->SetPropertyIcon(QStringLiteral("ABLine"));
            if (!nudged)
                SetTitleIcon(QStringLiteral("NewABLine"));
            break;
        case CURVE_PATTERN:
            if (!nudged) {
                m_NameRow->SetPropertyIcon(QStringLiteral("AdaptiveCurves"));
                SetTitleIcon(QStringLiteral("NewAdaptiveCurve"));
            }
            break;
        case IDENTICAL_CURVE_PATTERN:
            if (!nudged) {
                m_NameRow->SetPropertyIcon(QStringLiteral("IdenticalCurves"));
                SetTitleIcon(QStringLiteral("NewCurve"));
            }
            break;
        case PIVOT_PATTERN:
            m_NameRow->SetPropertyIcon(QStringLiteral("Pivot"));
            if (!nudged)
                SetTitleIcon(QStringLiteral("NewPivot"));
            break;
        case OPTIMAL_LINES_PATTERN:
            m_NameRow->SetPropertyIcon(QStringLiteral("ControlledTraffic-OptimalLinesMode"));
            if (!nudged)
                SetTitleIcon(QStringLiteral("ControlledTraffic-NewOptimalLines"));
            SetTitle(tr("New Optimal Lines Set"));
            // A nudged set is proposed under a name derived from the active set's own, replacing
            // the generated guideline name.
            if (nudged)
                proposal = UniqueLinesName(TSystemSettingsProxy().GetActiveOptimalLinesShapeFile(),
                                           TSystemSettings::OptimalLinesFolder);
            break;
        case PROJECT_LINES_PATTERN:
            m_NameRow->SetPropertyIcon(QStringLiteral("ControlledTraffic-ProjectLinesMode"));
            if (!nudged)
                SetTitleIcon(QStringLiteral("ControlledTraffic-NewProjectLines"));
            SetTitle(tr("New Project Lines Set"));
            if (nudged)
                proposal = UniqueLinesName(TSystemSettingsProxy().GetActiveProjectLinesShapeFile(),
                                           TSystemSettings::ProjectLinesFolder);
            break;
        default:
            break;
        }
        // Has to come after the general guideline label set above, which it overrides for line
        // sets.
        if (linesMode)
            m_NameRow->SetPropertyName(tr("Name"));
        m_NameRow->SetPropertyValue(proposal);
        return;
    }
    case VehicleKind:
    case VehicleCopyKind:
        SetTitle(m_Kind == VehicleKind ? tr("New Vehicle") : tr("New Vehicle as Copy"));
        PrepareProfileRow(tr("Vehicle Name"), QPoint(5, 8), TypeOf(VehicleTypes, m_Subtype),
                          TSystemSettings::VehiclesFolder);
        return;
    case ImplementKind:
    case ImplementCopyKind:
    case ImplementTemplateKind:
        SetTitle(m_Kind == ImplementKind       ? tr("New Implement")
                 : m_Kind == ImplementCopyKind ? tr("New Implement as Copy")
                                               : tr("New Implement from Template"));
        PrepareProfileRow(tr("Implement Name"), QPoint(5, 5), TypeOf(ImplementTypes, m_Subtype),
                          TSystemSettings::ImplementsFolder);
        return;
    case TankGroupingKind:
        SetTitle(tr("New Grouping"));
        SetTitleIcon(QStringLiteral("New"));
        m_NameRow->SetPropertyName(tr("Grouping Name"));
        m_NameRow->SetPropertyIcon(QString());
        return;
    default:
        return;
    }
}

// For VehicleKind with subtype 0 the row gets the TrackedVehicleType icon and a unique name in the
// vehicles folder, built from the translated "Tracked". A null type leaves the row's icon
// unchanged.
void TNewFile::PrepareProfileRow(const QString &rowName, const QPoint &iconPosition, const SProfileType *type,
                                 const QString &folder)
{
    SetTitleIcon(QStringLiteral("New"));
    m_NameRow->SetPropertyName(rowName);
    m_NameRow->SetIconPosition(iconPosition.x(), iconPosition.y());
    if (type)
        m_NameRow->SetPropertyIcon(QLatin1String(type->icon));
    // A type the tables do not know proposes a unique name of an empty base name.
    m_NameRow->SetPropertyValue(TVerdaController::MakeUniqueFileName(TSystemSettings::GetInternalDrivePath() + folder,
                                                                     type ? tr(type->baseName) : QString()));
}

// Only stores the names; RunOperation reads them when OK is pressed. SetFileType does not clear
// them, so they stay in force until the next call.
void TNewFile::SetSourceNames(const QString &source, const QString &settingsSource)
{
    m_SourceName = source;
    m_SettingsSource = settingsSource;
}

// Refuses -1, 8 and 12, for example, and accepts 11. For GuidelineKind the answer also depends on
// the numeric order of the guidance modes, so a mode inserted before or after GUIDELOCK_PATTERN
// changes the result.
bool TNewFile::CanCreateFileType(int kind)
{
    if (kind < 0 || kind > LastKind || kind == UnnamedKind)
        return false;
    if (kind == GuidelineKind)
        return GetCurrentGuidanceMode() < GUIDELOCK_PATTERN;
    return true;
}

void TNewFile::PopUpKeyboardIfVisible()
{
    if (isVisible() && m_NameRow)
        m_NameRow->OnEditProperty();
}

void TNewFile::OnOk()
{
    const QString name = m_NameRow->GetPropertyValue();
    QString message;
    // A refused name returns before the base class's OnOk and leaves the row untouched, so the
    // operator can correct what was typed.
    if (!TVerdaController::ValidateNewName(name, m_Kind, &message)) {
        m_MessageDialog->SetTitle(tr("Invalid Entry"));
        m_MessageDialog->SetMessage(message);
        m_MessageDialog->ShowWindow(true);
        return;
    }
    RunOperation(name);
    TTaskWindow::OnOk();
}

void TNewFile::RunOperation(const QString &name)
{
    TVerdaController *controller = VerdaControllerPtr;
    switch (m_Kind) {
    case JobKind:
        if (JobControllerPtr)
            JobControllerPtr->CreateNewJob(name);
        return;
    case GuidelineKind:
        if (GuidelineControllerPtr)
            GuidelineControllerPtr->CreateNewGuideline(name);
        return;
    case NudgedGuidelineKind: {
        if (!controller)
            return;
        // The mode is read again when OK is pressed, not remembered from PrepareForKind, and it
        // alone selects which pattern is copied.
        switch (GetCurrentGuidanceMode()) {
        case AB_LINE_PATTERN:
            controller->CopyABLine(name);
            break;
        case IDENTICAL_CURVE_PATTERN:
            controller->CopyCurve(name);
            break;
        case PIVOT_PATTERN:
            controller->CopyPivot(name);
            break;
        case OPTIMAL_LINES_PATTERN:
        case PROJECT_LINES_PATTERN:
            controller->SaveControlledTrafficLines(name);
            break;
        default:
            // No pattern of this mode is stored under a name of its own.
            return;
        }
        // Reached only after one of the calls above. Without a controller, or in a mode that has
        // no case, the method has already returned and the callback given to NotifyFileSaved does
        // not run.
        emit FileSaved();
        return;
    }
    case VehicleKind:
        if (controller)
            controller->NewVehicle(name);
        return;
    case VehicleCopyKind:
        if (controller)
            controller->CopyVehicle(name, m_SourceName);
        return;
    case ImplementKind:
        if (controller)
            controller->NewImplement(name, m_Subtype);
        return;
    case ImplementCopyKind:
        if (controller)
            controller->CopyImplement(name, m_SourceName);
        return;
    case ImplementTemplateKind:
        if (controller)
            controller->NewImplementAsCopy(name, m_SourceName, m_SettingsSource);
        return;
    case TankGroupingKind:
        emit TankGroupingNameEntered(name);
        return;
    default:
        return;
    }
}

// For a new implement the recorded control mode decides. With 2 the previous implement is loaded
// again and the base class finishes the cancel. With another value, or the 0 used when there is no
// configuration, the abort dialog asks first and nothing is undone until it is confirmed.
void TNewFile::OnCancel()
{
    if (m_Kind != ImplementKind) {
        TTaskWindow::OnCancel();
        return;
    }
    const int controlMode = ConfigManager ? ConfigManager->GetParam(NewFileImplementControlModeParam).toInt() : 0;
    if (controlMode != RestartFreeControlMode) {
        m_AbortDialog->ShowWindow(true);
        return;
    }
    QString previous = ConfigManager ? ConfigManager->GetParam(PreviousImplementParam).toString() : QString();
    // Without a recorded previous implement the default profile takes its place, so LoadImplement
    // is not given an empty name.
    if (previous.isEmpty())
        previous = TSystemSettings::DefaultImplementProfile;
    TImplementInfo implement;
    implement.m_name = previous;
    implement.m_implementProfilePath = TSystemSettingsProxy().GetImplementPathForName(previous, QString());
    if (VerdaControllerPtr)
        VerdaControllerPtr->LoadImplement(implement);
    TTaskWindow::OnCancel();
}

// Hides the window directly instead of going through OnCancel, which would find the same control
// mode and raise the abort dialog again.
void TNewFile::OnCancelMessageConfirmed()
{
    HideWindow();
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
}

// Chooses the guide id before the base class handles the event. A kind without a case leaves the
// current id as it is, so a new kind needs an entry here.
void TNewFile::showEvent(QShowEvent *event)
{
    switch (m_Kind) {
    case JobKind:
        SetGuideId(0, 9);
        break;
    case GuidelineKind:
        SetGuideId(0, 6);
        break;
    case NudgedGuidelineKind:
    case VehicleKind:
    case VehicleCopyKind:
    case ImplementKind:
    case ImplementCopyKind:
    case ImplementTemplateKind:
    case 9:
    case TankGroupingKind:
        ResetGuideId();
        break;
    default:
        break;
    }
    TTaskWindow::showEvent(event);
}

void TNewFile::hideEvent(QHideEvent *event)
{
    ResetGuideId();
    TTaskWindow::hideEvent(event);
}

TNewFileWithMessage::TNewFileWithMessage(QWidget *parent)
    : TNewFile(parent), m_Label(new TLabel(GetContentWidget())), m_Layout(new QVBoxLayout)
{
    m_Label->hide();
}

// The label's layout is added before TNewFile::Setup adds the name row; this order is what puts
// the text above the row.
void TNewFileWithMessage::Setup()
{
    m_Layout->addWidget(m_Label);
    AddLayoutToLayout(m_Layout);
    m_Label->show();
    TNewFile::Setup();
}

// Can be called before or after Setup, since the label and its layout exist from the constructor
// on. Word wrap lets a long text continue on further lines instead of demanding more width.
void TNewFileWithMessage::SetMessage(const QString &text)
{
    m_Layout->setContentsMargins(5, 5, 5, 2);
    QFont font {QString::fromLatin1(CONDENSED_FONT)};
    font.setPixelSize(STANDARD_FONT_SIZE);
    font.setWeight(75);
    m_Label->setFont(font);
    m_Label->setWordWrap(true);
    m_Label->setText(text);
    m_Label->show();
}

QString TNewFileWithMessage::GetMessage() const
{
    return m_Label->text();
}
