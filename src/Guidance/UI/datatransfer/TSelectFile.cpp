/*
 * Lets the operator pick a job, a boundary shapefile, a field or a guideline from the internal or
 * USB drive, and hands the choice to the controller that loads it. SetFileType sets the window up
 * for one kind, and m_FileType then steers what is shown, which entry counts as active and how a
 * choice is loaded. OnOk enters a highlighted folder, starts a copy from USB, or goes on to
 * LoadFile; a finished copy reaches LoadFile through ImportComplete. m_USBView mirrors which list
 * the chooser shows, so the chooser must be switched first and the window's OnUSB called straight
 * after.
 */
#include "TSelectFile.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ControlledTrafficShared.h"
#include "JobFieldOrTaskDataOperationWindow.h"
#include "RecordingStorage.h"
#include "ScreenGlobals.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TFileChooser.h"
#include "TFileCopyTask.h"
#include "TFolderSelector.h"
#include "TGPSInfoProxy.h"
#include "TGuidelineController.h"
#include "TJobController.h"
#include "TJobLoadCheck.h"
#include "TMessageDialog.h"
#include "TParamGetter.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TShapeFile.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace {

// Guidelines are kept as files up to project lines; guide-lock keeps none.
constexpr int LastGuidelineFileMode = PROJECT_LINES_PATTERN;
// Above this chooser level OnOk tests the selection and compares it with the active entry before
// loading; at this level or below it goes straight to LoadFile.
constexpr int EntryLevel = 2;
// The shape type of a plain polygon in the header of an Esri shapefile. The variants with Z or M
// values have numbers of their own and do not match it.
constexpr int PolygonShapeType = 5;

// The chooser's set-up for one kind of file. A null title keeps the one before.
struct SFileTypeView
{
    // Holds the untranslated source text. SetFileType passes it through Translated when the window
    // is set up, so the language in use at that moment applies.
    const char *title;
    const char *heading;
    QString folder;
    // The folder depth handed to the chooser: 2 for fields, 3 for everything else.
    int levels;
    int guidePage; // -1: no guide page
};

// The mode matters only for guidelines. SetFileType takes the texts, folder and depth from here
// and showEvent asks again for the guide page, so the function must stay free of side effects. For
// example, GuidelineKind with CURVE_PATTERN gives "Select Curve", the curves folder, 3 levels and
// guide page 7.
SFileTypeView ViewOf(int kind, int mode)
{
    switch (kind) {
    case TSelectFile::JobKind:
        return {QT_TRANSLATE_NOOP("TSelectFile", "Select Job"), QT_TRANSLATE_NOOP("TSelectFile", "Jobs"),
                TSystemSettings::JobsFolder, 3, 10};
    case TSelectFile::BoundaryShapefileKind:
        return {QT_TRANSLATE_NOOP("TSelectFile", "Select Shapefile for Boundary"),
                QT_TRANSLATE_NOOP("TSelectFile", "Boundary Shapefiles"), TSystemSettings::ShapefilesForBoundaryFolder,
                3, -1};
    case TSelectFile::FieldKind:
        return {QT_TRANSLATE_NOOP("TSelectFile", "Select Field"), QT_TRANSLATE_NOOP("TSelectFile", "Fields"),
                QString(), 2, 3};
    case TSelectFile::GuidelineKind:
        switch (mode) {
        case AB_LINE_PATTERN:
            return {QT_TRANSLATE_NOOP("TSelectFile", "Select AB Line"), QT_TRANSLATE_NOOP("TSelectFile", "AB Lines"),
                    TSystemSettings::ABLinesFolder, 3, 7};
        // Both curve modes share one folder and one set of texts, so a curve saved there is
        // offered in either mode.
        case CURVE_PATTERN:
        case IDENTICAL_CURVE_PATTERN:
            return {QT_TRANSLATE_NOOP("TSelectFile", "Select Curve"), QT_TRANSLATE_NOOP("TSelectFile", "Curves"),
                    TSystemSettings::CurvesFolder, 3, 7};
        case PIVOT_PATTERN:
            return {QT_TRANSLATE_NOOP("TSelectFile", "Select Pivot"), QT_TRANSLATE_NOOP("TSelectFile", "Pivots"),
                    TSystemSettings::PivotsFolder, 3, 7};
        case OPTIMAL_LINES_PATTERN:
            return {QT_TRANSLATE_NOOP("TSelectFile", "Select Optimal Lines"),
                    QT_TRANSLATE_NOOP("TSelectFile", "Optimal Lines"), TSystemSettings::OptimalLinesFolder, 3, 7};
        case PROJECT_LINES_PATTERN:
            return {QT_TRANSLATE_NOOP("TSelectFile", "Select Project Lines"),
                    QT_TRANSLATE_NOOP("TSelectFile", "Project Lines"), TSystemSettings::ProjectLinesFolder, 3, 7};
        // A mode without guideline files has no folder and no title of its own, but the window
        // still counts as a guideline window and keeps guide page 7.
        default:
            return {nullptr, "", QString(), 3, 7};
        }
    default:
        return {nullptr, "", QString(), 3, -1};
    }
}

// The context must be the same as in the QT_TRANSLATE_NOOP marks above; under another context the
// lookup finds nothing and returns the English text.
QString Translated(const char *text)
{
    return QCoreApplication::translate("TSelectFile", text);
}

// In these two modes the USB view offers the root button, and a choice made in the home view is
// copied together with its companion files.
bool IsLinesSetMode(int mode)
{
    return mode == OPTIMAL_LINES_PATTERN || mode == PROJECT_LINES_PATTERN;
}

} // namespace

// Only the dialogs and the USB button are made here. The chooser and the other buttons wait for
// Setup, so a method that may run earlier calls SetupIfRequired before it touches them.
TSelectFile::TSelectFile(QWidget *parent)
    : TTaskWindow(parent)
{
    // The refusals and failures stay on the main screen after the window has closed;
    // without a main screen they are windows of their own, kept by this window.
    QWidget *screen = MainScreen;
    m_JobMessage = new TMessageDialog(screen, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap());
    m_ShapefileMessage = new TMessageDialog(screen, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap());
    m_SelectedFieldActiveMessage =
        new TMessageDialog(this, tr("Field already active"), tr("The selected field is already active."),
                           TMessageDialog::OkDialog, false, QPixmap());
    m_ClosestFieldQuestion = new TMessageDialog(this, tr("No Enclosing Field Found"), QString(),
                                                TMessageDialog::OkCancelDialog, false, QPixmap());
    // Only OK goes on to take the closest field. After Cancel the names found stay in the m_GPS
    // members, but nothing is selected or loaded.
    connect(m_ClosestFieldQuestion, &TWindow::Ok, this, &TSelectFile::UpdateClientFarmFieldToGPSSelectedValues);
    m_NoFieldMessage =
        new TMessageDialog(this, tr("No Field Found"), QString(), TMessageDialog::OkDialog, false, QPixmap());
    m_FoundFieldActiveMessage =
        new TMessageDialog(this, tr("Field already active"), tr("The field found is already active."),
                           TMessageDialog::OkDialog, false, QPixmap());
    // A dialog inside another widget is no window: it would show with its parent and Qt
    // would not size it. Each waits hidden and is fitted to its text and centred over
    // its parent whenever it is shown.
    for (TMessageDialog *dialog : {m_JobMessage, m_ShapefileMessage, m_SelectedFieldActiveMessage,
                                   m_ClosestFieldQuestion, m_NoFieldMessage, m_FoundFieldActiveMessage}) {
        dialog->SetAdjustOnShow(true);
        dialog->hide();
    }
    AddControlButton(USBButton, QStringLiteral("USBSelect"),
                     tr("Switch view between internal file system and USB file system", "ToolTip"))
        ->setText(tr("USB"));
}

TSelectFile::~TSelectFile()
{
    // Both dialogs were given the same parent, so testing one answers for both. With a parent they
    // belong to Qt's object tree; without one nothing else would delete them.
    if (!m_JobMessage->parent()) {
        delete m_JobMessage;
        delete m_ShapefileMessage;
    }
}

void TSelectFile::Setup()
{
    TTaskWindow::Setup();
    m_FileChooser = new TFileChooser(this, TSystemSettings::JobsFolder);
    m_FileChooser->Setup();
    // Copies from a drive keep the screens going while they run.
    MoveToMainWorkerThread(m_FileChooser->GetCopyTask());
    m_FileChooser->SetButtonBlankArea(BUTTON_BLANK_AREA);
    AddWidgetToLayout(m_FileChooser);
    AddWidgetToLayout(m_FileChooser->GetSecondPanel());
    m_FileChooser->ShowView(false);

    // The captions stand in for the makers' icons, which the console does not carry.
    AddControlButton(RootFileSystemButton, QStringLiteral("RootFileSystem"),
                     tr("Switch between USB home view and Client/Farm/Field view", "ToolTip"))
        ->setText(tr("USB Root"));
    TPushButton *usb = GetControlButton(USBButton);
    if (USE_FOLDER_SELECTOR) {
        // The selector's choice names the drive too.
        m_FolderSelector = new TFolderSelector(this);
        m_FolderSelector->hide();
        connect(m_FolderSelector, &TFolderSelector::CFFChanged, this, &TSelectFile::OnCFFChanged);
        AddControlButton(FolderButton, QStringLiteral("Folder"), tr("Change Folder", "ToolTip"))->setText(tr("Folder"));
        connect(GetControlButton(FolderButton), &QPushButton::clicked, this, &TSelectFile::OnFolderSelect);
        SetButtonVisibility(FolderButton, true);
    } else {
        // The chooser switches its lists first, then the window follows it.
        connect(usb, &QPushButton::clicked, m_FileChooser, &TFileChooser::OnUSB);
        connect(usb, &QPushButton::clicked, this, &TSelectFile::OnUSB);
    }
    // With a folder selector the USB button stays hidden and has no click handler, because
    // OnCFFChanged switches the drive instead.
    SetButtonVisibility(USBButton, !m_FolderSelector);
    // This sets only the starting state; from then on OnUSBInsert enables or disables the button
    // as drives come and go.
    usb->setEnabled(TSystemSettingsProxy().IsExternalDrivePresent());
    connect(GetControlButton(RootFileSystemButton), &QPushButton::clicked, this, &TSelectFile::OnToggleLevel);
    SetButtonVisibility(RootFileSystemButton, false);

    AddControlButton(FieldRecognitionButton, QStringLiteral("FieldRecognition"),
                     tr("Choose the closest field based on current GPS location", "ToolTip"))
        ->setText(tr("Find Field"));
    connect(GetControlButton(FieldRecognitionButton), &QPushButton::clicked, this, &TSelectFile::OnSelectFieldByGPS);
    SetButtonVisibility(FieldRecognitionButton, false);

    connect(m_FileChooser, &TFileChooser::ImportComplete, this, &TSelectFile::LoadFile);
    connect(m_FileChooser, &TListControl::SelectionChanged, this, &TSelectFile::OnSelectionChanged);
    TFileListControl *importer = m_FileChooser->GetFileImporter();
    connect(importer, &TListControl::SelectionChanged, this, &TSelectFile::FileImporterOnSelectionChanged);
    // Both lists share these handlers, which ask the chooser for the shown list instead of the
    // sender. The cast gives both elements one pointer type, which the braced list needs.
    for (TFileListControl *list : {static_cast<TFileListControl *>(m_FileChooser), importer}) {
        connect(list, &TListControl::DoubleClick, this, &TSelectFile::OnDoubleClick);
        connect(list, &TListControl::MouseReleased, this, &TSelectFile::OnMouseReleased);
        connect(list, &TFileListControl::PathChanged, this, &TSelectFile::OnPathChanged);
    }
}

// The connections are unique, so a repeated call does not make a slot run twice for one signal. An
// events object or controller that does not exist yet is passed over and gets connected only if
// this runs again later.
void TSelectFile::MakeSystemConnections()
{
    TTaskWindow::MakeSystemConnections();
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::USBPresent, this, &TSelectFile::OnUSBInsert, Qt::UniqueConnection);
    if (GuidelineControllerPtr)
        connect(GuidelineControllerPtr, &TGuidelineController::GuidelineModeChanged, this,
                &TSelectFile::OnGuidelineModeChanged, Qt::UniqueConnection);
}

// Tells the controller concerned when the window is shown and hidden: the guideline controller for
// guidelines, the Verda controller for every other kind. Without that controller nothing is
// connected. Connecting and disconnecting must name the same signals and slots, or a controller
// would go on hearing about a kind it no longer serves.
void TSelectFile::ConnectOperation(int kind, bool connectIt)
{
    if (kind == GuidelineKind) {
        if (!GuidelineControllerPtr)
            return;
        if (connectIt) {
            connect(this, &TWindow::WindowShown, GuidelineControllerPtr,
                    &TGuidelineController::OnGuidelineOperationStarted, Qt::UniqueConnection);
            connect(this, &TWindow::WindowHidden, GuidelineControllerPtr,
                    &TGuidelineController::OnGuidelineOperationFinished, Qt::UniqueConnection);
        } else {
            disconnect(this, &TWindow::WindowShown, GuidelineControllerPtr,
                       &TGuidelineController::OnGuidelineOperationStarted);
            disconnect(this, &TWindow::WindowHidden, GuidelineControllerPtr,
                       &TGuidelineController::OnGuidelineOperationFinished);
        }
        return;
    }
    if (!VerdaControllerPtr)
        return;
    if (connectIt)
        ConnectJobFieldOrTaskDataOperationWindow(this, VerdaControllerPtr);
    else
        DisconnectJobFieldOrTaskDataOperationWindow(this, VerdaControllerPtr);
}

void TSelectFile::SetFileType(int kind)
{
    // The chooser used below is created in Setup, and this may be the first call on the window.
    SetupIfRequired();
    // The old kind is disconnected while m_FileType still names it. Were the member changed first,
    // the former controller would stay connected and be told of operations that are not its own.
    ConnectOperation(m_FileType, false);
    m_FileType = kind;
    ConnectOperation(kind, true);
    m_USBView = false;
    if (m_FolderSelector)
        m_FolderSelector->ResetToActive();
    SetTitleIcon(QStringLiteral("Select"));
    const SFileTypeView view = ViewOf(kind, GetCurrentGuidanceMode());
    if (view.title)
        m_Title = Translated(view.title);
    UpdateView();
    m_FileChooser->SetHeading(Translated(view.heading));
    m_FileChooser->SetFolder(view.folder, true, view.levels);
}

// The comparison relies on the order of the guidance modes: each mode up to PROJECT_LINES_PATTERN
// must keep its guidelines as files. A new mode placed before it would count as having files, one
// placed after it would not.
bool TSelectFile::IsFileTypeAvailable(int kind)
{
    switch (kind) {
    case JobKind:
    case BoundaryShapefileKind:
    case FieldKind:
        return true;
    case GuidelineKind:
        return GetCurrentGuidanceMode() <= LastGuidelineFileMode;
    default:
        return false;
    }
}

// The name the chooser marks as active, and which OnOk compares with the selection to avoid
// loading it again. Boundary shapefiles have no active entry, so they give an empty name.
QString TSelectFile::ActiveEntry() const
{
    const TSystemSettingsProxy settings;
    switch (m_FileType) {
    case JobKind:
        return settings.GetActiveJob();
    case FieldKind:
        return ConsoleParam(ActiveFieldParam).toString();
    case GuidelineKind:
        return GuidelineControllerPtr ? GuidelineControllerPtr->GetActiveGuidelineName() : QString();
    default:
        return QString();
    }
}

void TSelectFile::showEvent(QShowEvent *event)
{
    // Shown by a plain show() the window builds its content first.
    SetupIfRequired();
    // isHidden reports the button's own state even while the window is not on screen, where
    // isVisible would be false for every button.
    if (!GetControlButton(RootFileSystemButton)->isHidden())
        SetButtonVisibility(RootFileSystemButton, false);
    UpdateView();
    // Read afresh at each showing, because the active job, field or guideline can change while the
    // window is away.
    m_FileChooser->SetActiveEntry(ActiveEntry());
    m_USBHomeView = false;
    // The importer leaves its home view with the window's.
    if (TFileListControl *importer = m_FileChooser->GetFileImporter(); importer && importer->IsHomeMode()) {
        importer->SetHomeMode(false);
        importer->SetFileFilter(false, QString());
    }
    const int page = ViewOf(m_FileType, GetCurrentGuidanceMode()).guidePage;
    // Both numbers go to -1 when the kind has no guide page. Jobs give 0 and 10, boundary
    // shapefiles give -1 and -1.
    SetGuideId(page < 0 ? -1 : 0, page);
    TTaskWindow::showEvent(event);
}

void TSelectFile::hideEvent(QHideEvent *event)
{
    // No guide page while the window is away.
    SetGuideId(-1, -1);
    TTaskWindow::hideEvent(event);
}

void TSelectFile::resizeEvent(QResizeEvent *event)
{
    TTaskWindow::resizeEvent(event);
}

// The icon announces what OnOk will do: the down arrow for entering the highlighted folder, the
// tick for accepting the entry.
void TSelectFile::SetOkIcon(bool folder)
{
    m_OkIcon = folder ? QStringLiteral("icon-downLevel") : QStringLiteral("icon-tick-larger");
    GetOkButton()->setIcon(QIcon::fromTheme(m_OkIcon));
}

// Brings title, colours and buttons in line with the current kind and drive. It reads m_FileType,
// m_USBView and the list shown, so it must run after they have changed, not before.
void TSelectFile::UpdateView()
{
    SetButtonVisibility(FieldRecognitionButton, m_FileType == FieldKind);
    GetControlButton(FieldRecognitionButton)->setEnabled(m_FileType == FieldKind);
    TPushButton *usb = GetControlButton(USBButton);
    if (m_USBView) {
        usb->SetSharedBackgrounds(SharedPixmapId(9), SharedPixmapId(10));
        m_FileChooser->SetUSBColor(USBFileListButtonColor);
        // The suffix goes only into the shown title. m_Title stays as it was, so switching back
        // and forth does not pile up suffixes.
        SetTitle(m_Title + QStringLiteral(" (USB)"));
    } else {
        usb->SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
        SetTitle(m_Title);
        m_FileChooser->SetButtonsBackground(LocalFileListColor);
    }
    SetOkIcon(m_FileChooser->GetShownList()->IsFolderHighlighted());
    // A refreshed view starts with nothing to accept; the selection handlers enable OK again once
    // an entry is selected.
    GetOkButton()->setEnabled(false);
    update();
}

void TSelectFile::OnSelectionChanged(int)
{
    GetOkButton()->setEnabled(m_FileChooser->IsAnythingSelected());
}

void TSelectFile::FileImporterOnSelectionChanged(int)
{
    TFileListControl *importer = m_FileChooser->GetFileImporter();
    if (!importer || !importer->IsAnythingSelected()) {
        GetOkButton()->setEnabled(false);
        return;
    }
    const bool folder = importer->IsFolderHighlighted();
    // In the USB home view a highlighted folder does not enable OK; the button keeps the state it
    // had, and only the icon changes.
    if (!(m_USBHomeView && folder))
        GetOkButton()->setEnabled(true);
    SetOkIcon(folder);
}

void TSelectFile::OnMouseReleased(int)
{
    TFileListControl *list = m_FileChooser->GetShownList();
    if (list->IsFolderHighlighted() && list->EnterHighlightedFolder())
        UpdateView();
}

void TSelectFile::OnDoubleClick(int)
{
    OnOk();
}

void TSelectFile::OnPathChanged()
{
    UpdateView();
}

// Flips the window's flag and does not touch the chooser. It must follow the chooser's own OnUSB,
// because UpdateView looks at the list the chooser shows by then.
void TSelectFile::OnUSB()
{
    m_USBView = !m_USBView;
    const int mode = GetCurrentGuidanceMode();
    // Only boundary shapefiles, optimal lines and project lines can also be picked from the USB
    // home view, so the other kinds get no root button.
    if (m_USBView && (m_FileType == BoundaryShapefileKind || (m_FileType == GuidelineKind && IsLinesSetMode(mode)))) {
        SetButtonVisibility(RootFileSystemButton, true);
        UpdateRootButton();
    } else if (!m_USBView && !GetControlButton(RootFileSystemButton)->isHidden()) {
        SetButtonVisibility(RootFileSystemButton, false);
    }
    UpdateView();
}

void TSelectFile::OnToggleLevel()
{
    m_USBHomeView = !m_USBHomeView;
    TFileListControl *importer = m_FileChooser ? m_FileChooser->GetFileImporter() : nullptr;
    if (!importer)
        return;
    importer->SetHomeMode(m_USBHomeView);
    UpdateRootButton();
    if (m_USBHomeView) {
        // The filter is set before the reload so that the list read from the root is already
        // limited to shapefiles. Leaving the home view goes back to three folder levels without a
        // filter.
        importer->SetFileFilter(true, TSystemSettings::ShpExtension);
        importer->ReloadFromRoot();
    } else {
        importer->SetLevelCount(3);
        importer->SetFileFilter(false, QString());
    }
}

void TSelectFile::UpdateRootButton()
{
    if (TPushButton *root = GetControlButton(RootFileSystemButton)) {
        if (m_USBHomeView)
            root->SetSharedBackgrounds(SharedPixmapId(9), SharedPixmapId(10));
        else
            root->SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
    }
}

void TSelectFile::OnUSBInsert(bool enable)
{
    // When the drive goes while its files are shown, the window falls back to the internal drive,
    // switching chooser and window in the same order as the button does. A drive that arrives only
    // enables the button and leaves the view alone.
    if (!enable && m_USBView) {
        SetupIfRequired();
        m_FileChooser->OnUSB();
        OnUSB();
    }
    if (TPushButton *usb = GetControlButton(USBButton))
        usb->setEnabled(enable);
}

void TSelectFile::OnCFFChanged(bool USB, QString client, QString farm, QString field)
{
    SetupIfRequired();
    // OnUSB toggles and takes no target, so it may run only when the drives differ. With USB true
    // and m_USBView false both sides flip once; with both true a call would lead to the internal
    // drive.
    if (USB != m_USBView) {
        m_FileChooser->OnUSB();
        OnUSB();
    }
    TFileListControl *list = USB ? m_FileChooser->GetFileImporter() : m_FileChooser;
    if (list)
        list->SelectEntry(client, farm, field, QString());
}

void TSelectFile::OnFolderSelect()
{
    if (m_FolderSelector)
        m_FolderSelector->ShowWindow(false);
}

void TSelectFile::OnOk()
{
    SetupIfRequired();
    TFileListControl *list = m_FileChooser->GetShownList();
    // On a folder OK means going down one level, not accepting, so the window stays open and
    // nothing is loaded.
    if (list->IsFolderHighlighted()) {
        list->EnterHighlightedFolder();
        UpdateView();
        return;
    }
    if (m_USBView) {
        // The parts of a shapefile are separate files with one base name, so those that must
        // travel with the chosen file are named here. Line sets from the home view also bring
        // their settings file; for other choices the list stays empty.
        QStringList companions;
        if (m_USBHomeView && m_FileType == GuidelineKind && IsLinesSetMode(GetCurrentGuidanceMode()))
            companions = QStringList {TSystemSettings::ShxExtension, TSystemSettings::DbfExtension, TSystemSettings::IniExtension};
        else if (m_FileType == BoundaryShapefileKind)
            companions = QStringList {TSystemSettings::ShxExtension, TSystemSettings::DbfExtension};
        // The chooser announces the finished copy; LoadFile takes it from there.
        m_FileChooser->Import(companions, RecordingStorage::RoomForCopies(TSystemSettings::GetInternalDrivePath()));
        return;
    }
    if (m_FileChooser->GetLevel() > EntryLevel) {
        if (!m_FileChooser->CheckSelection()) {
            m_FileChooser->HandleFailedSelection();
            return;
        }
        // The entry is already active, so the window closes as accepted without loading it a
        // second time.
        if (m_FileChooser->GetSelectedItem() == m_FileChooser->GetActiveEntry()) {
            TTaskWindow::OnOk();
            m_WarnIfFieldActive = true;
            return;
        }
    }
    LoadFile();
}

void TSelectFile::OnCancel()
{
    TTaskWindow::OnCancel();
    // As in the paths that accept, the flag goes back to true, so a false value does not outlast
    // the closing of the window.
    m_WarnIfFieldActive = true;
}

// Reached from OnOk, from a finished copy and from a field found by GPS. It reads the chooser's
// selected row and closes the window at the end even when there is no such row or the controller
// refuses. Only a field that is already active and brings up its message keeps the window open.
void TSelectFile::LoadFile()
{
    QFileInfo entry;
    if (m_FileChooser && m_FileChooser->GetFileInfo(m_FileChooser->GetSelectedRow(), entry)) {
        const QString path = entry.absoluteFilePath();
        switch (m_FileType) {
        case JobKind: {
            // A job is a folder with a settings file of the same name in it: for a folder ending
            // in /North the file is /North/North plus the settings extension.
            const QString settings =
                path + QLatin1Char('/') + path.section(QLatin1Char('/'), -1) + TSystemSettings::IniExtension;
            if (CanLoadJob(settings) && JobControllerPtr)
                JobControllerPtr->LoadJob(entry.fileName(), false);
            break;
        }
        case GuidelineKind:
            // The offsets are cleared before LoadGuideline runs, so that the set is loaded from
            // the changed file.
            if (m_USBView && m_USBHomeView && GetCurrentGuidanceMode() == PROJECT_LINES_PATTERN)
                ResetProjectLinesOffsets(path);
            if (GuidelineControllerPtr)
                GuidelineControllerPtr->LoadGuideline(path);
            break;
        case BoundaryShapefileKind:
            LoadBoundaryShapefile(path);
            break;
        case FieldKind: {
            bool stayOpen = false;
            LoadField(path, stayOpen);
            if (stayOpen)
                return;
            break;
        }
        default:
            break;
        }
    }
    TTaskWindow::OnOk();
    m_WarnIfFieldActive = true;
}

void TSelectFile::ResetProjectLinesOffsets(const QString &folder) const
{
    // A set brought in from another console keeps no offset lines of that console.
    const QString file = folder + QLatin1Char('/') + QFileInfo(folder).fileName() + TSystemSettings::IniExtension;
    // A set without a settings file, or whose flag is not 1, is left untouched. Otherwise flag,
    // variant and both names are reset together, so no name stays behind without the flag.
    if (!ConfigManager || !QFileInfo(file).isFile()
        || ConfigManager->GetParamFromFile(ControlledTraffic::HasOffsetLinesParam, file).toInt() != 1)
        return;
    ConfigManager->SetParamInFile(ControlledTraffic::HasOffsetLinesParam, 0, file);
    ConfigManager->SetParamInFile(ControlledTraffic::OffsetVariantParam, 0, file);
    ConfigManager->SetParamInFile(ControlledTraffic::OffsetNameAParam, QString(), file);
    ConfigManager->SetParamInFile(ControlledTraffic::OffsetNameBParam, QString(), file);
}

void TSelectFile::LoadBoundaryShapefile(const QString &folder)
{
    // The shapefile bears the name of its folder. The path must not end in a slash, or the last
    // section would be empty and so would the file name.
    const QString file = folder + QLatin1Char('/') + folder.section(QLatin1Char('/'), -1) + TSystemSettings::ShpExtension;
    const TGPSInfoProxy gps;
    TShapeFileProxy shapefile;
    shapefile.Open(file, gps.GetReferencePosition());
    const char *title = nullptr;
    const char *text = nullptr;
    if (!shapefile.IsOpen()) {
        title = QT_TR_NOOP("Invalid Shapefile");
        text = QT_TR_NOOP("Shapefile failed to load.");
    } else {
        // The header and the distance are read under one lock and kept in locals, so the lock is
        // released before the checks and before the import opens its own work on the file.
        shapefile.LockForRead();
        const bool polygon = shapefile.GetEsriShapeFile()->GetHeader().shapeType == PolygonShapeType;
        const bool tooFar = shapefile.IsFartherThan(MAX_REFERENCE_POINT_LENGTH);
        shapefile.Unlock();
        if (!polygon) {
            title = QT_TR_NOOP("Invalid Shapefile");
            text = QT_TR_NOOP("Shapefile does not represent a polygon.");
        } else if (!gps.IsReferenceDataReceived()) {
            // This check comes before the one for distance, because the file was opened against
            // the reference position and a distance from it says nothing until reference data has
            // arrived.
            title = QT_TR_NOOP("No GPS");
            text = QT_TR_NOOP("Shapefile to boundary conversion cannot occur until GPS reference data has been "
                              "received.");
        } else if (tooFar) {
            title = QT_TR_NOOP("Shapefile Too Far");
            text = QT_TR_NOOP("Shapefile is too far from current location.");
        } else if (!BoundaryControllerPtr || !BoundaryControllerPtr->ImportBoundaryShapefile(file)) {
            title = QT_TR_NOOP("Invalid Shapefile");
            text = QT_TR_NOOP("Conversion of Shapefile to Boundary failed.");
        }
    }
    // The title doubles as the failure mark: it stays null when the import succeeded, and then no
    // message appears.
    if (!title)
        return;
    m_ShapefileMessage->SetTitle(tr(title));
    m_ShapefileMessage->SetMessage(tr(text));
    m_ShapefileMessage->ShowWindow(false);
}

void TSelectFile::LoadField(const QString &path, bool &stayOpen)
{
    // The client, farm and field are the three folders after the clients folder; the
    // drive's own path is no part of the tree.
    QString relative = path;
    const QString drive = TSystemSettings::GetInternalDrivePath();
    // Without this cut, a folder in the drive's own path that bears the clients folder's name
    // would be found first by indexOf and shift all three names.
    if (!drive.isEmpty() && relative.startsWith(drive))
        relative = relative.mid(drive.size());
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int clients = parts.indexOf(TSystemSettings::ClientsFolder);
    // Three names must follow the clients folder. With it at index 0, four parts give 4 - 0 - 1 =
    // 3 and pass, while three parts give 2 and the active field stays as it is.
    if (clients < 0 || parts.size() - clients - 1 < 3)
        return;
    const QString client = parts[clients + 1];
    const QString farm = parts[clients + 2];
    const QString field = parts[clients + 3];
    if (client == ConsoleParam(ActiveClientParam).toString() && farm == ConsoleParam(ActiveFarmParam).toString()
        && field == ConsoleParam(ActiveFieldParam).toString()) {
        // The message belongs to this window and would vanish with it, so the caller is told to
        // stay open. With the flag false the choice of the active field simply closes the window.
        if (m_WarnIfFieldActive) {
            m_SelectedFieldActiveMessage->ShowWindow(true);
            stayOpen = true;
        }
        return;
    }
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetActiveTaskData(client, farm, field);
}

bool TSelectFile::CanLoadJob(const QString &jobSettingsFile)
{
    TParamGetter getter;
    return CanLoadJob(
        CheckJobImplementCompatibility(jobSettingsFile, TSystemSettingsProxy().GetActiveImplement(), getter));
}

// Returns whether the job may be loaded, and shows a message where one is due. A wrong implement
// or a changed configuration refuses the job, an older version only warns and still loads it, and
// any other status loads it silently.
bool TSelectFile::CanLoadJob(TJobLoadCheckResult result)
{
    if (result.status == TJobLoadCheckResult::Compatible)
        return true;
    // The blank line separates the details from the message, and is added only when there are
    // details to separate.
    if (!result.details.isEmpty())
        result.details.prepend(QStringLiteral("\n\n"));
    const bool refused = result.status == TJobLoadCheckResult::WrongImplement
        || result.status == TJobLoadCheckResult::ConfigurationChanged;
    if (!refused && result.status != TJobLoadCheckResult::OlderVersion)
        return true;
    m_JobMessage->SetTitle(refused ? tr("Incorrect Implement") : tr("WARNING"));
    m_JobMessage->SetMessage(result.message + result.details);
    m_JobMessage->ShowWindow(false);
    return !refused;
}

// Title, heading and folder of guidelines depend on the mode, so the whole set-up runs again. The
// mode is read anew there, not taken from the argument; other kinds do not depend on it.
void TSelectFile::OnGuidelineModeChanged(EGuidanceMode)
{
    if (m_FileType == GuidelineKind)
        SetFileType(GuidelineKind);
}

void TSelectFile::OnSelectFieldByGPS()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    if (!BoundaryControllerPtr)
        return;
    // One search at a time: the button waits for the answer.
    if (TPushButton *button = GetControlButton(FieldRecognitionButton))
        button->setEnabled(false);
    // The slot is given by name, so its name and argument type must match the declaration of
    // OnNearbyFieldDetected exactly. A mismatch still compiles and shows up only at run time.
    BoundaryControllerPtr->FindNearbyField(this, SLOT(OnNearbyFieldDetected(NearbyFieldData)));
}

void TSelectFile::OnNearbyFieldDetected(NearbyFieldData fieldData)
{
    if (TPushButton *button = GetControlButton(FieldRecognitionButton))
        button->setEnabled(true);
    const bool metric = ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
    switch (fieldData.kind) {
    case NearbyFieldData::NearestField: {
        // The names are kept in members because the answer to the question arrives later, through
        // the dialog's Ok signal, which carries none of them.
        m_GPSClient = fieldData.client;
        m_GPSFarm = fieldData.farm;
        m_GPSField = fieldData.field;
        // The last argument is true only for metric units below 1000: 999 gives true, 1000 gives
        // false.
        const QString distance = TUnits::GetDistanceStringAdaptive(metric, fieldData.distance, true,
                                                                   metric && fieldData.distance < 1000.0f);
        m_ClosestFieldQuestion->SetMessage(
            tr("Do you want to use the closest field \"%1\" (%2 away)?").arg(fieldData.field, distance));
        m_ClosestFieldQuestion->ShowWindow(true);
        break;
    }
    case NearbyFieldData::EnclosingField:
        m_GPSClient = fieldData.client;
        m_GPSFarm = fieldData.farm;
        m_GPSField = fieldData.field;
        // Standing inside a field leaves no doubt about which one is meant, so it is taken over
        // without a question.
        UpdateClientFarmFieldToGPSSelectedValues();
        break;
    case NearbyFieldData::NoField:
        m_NoFieldMessage->SetMessage(tr("No field has been found within %1. The selection will remain unchanged.")
                                         .arg(TUnits::GetDistanceStringAdaptive(
                                             metric, float(MAX_REFERENCE_POINT_LENGTH), true, false)));
        m_NoFieldMessage->ShowWindow(true);
        break;
    default:
        break;
    }
}

void TSelectFile::UpdateClientFarmFieldToGPSSelectedValues()
{
    if (m_USBView)
        GetControlButton(USBButton)->click();
    if (m_FileChooser)
        m_FileChooser->SelectEntry(m_GPSClient, m_GPSFarm, m_GPSField, m_GPSField);
    // Tested here ahead of LoadField's own check, so that the message speaks of the field found
    // and not of the field selected.
    if (m_GPSClient == ConsoleParam(ActiveClientParam).toString() && m_GPSFarm == ConsoleParam(ActiveFarmParam).toString()
        && m_GPSField == ConsoleParam(ActiveFieldParam).toString()) {
        if (m_WarnIfFieldActive) {
            m_FoundFieldActiveMessage->ShowWindow(true);
        } else {
            TTaskWindow::OnOk();
            m_WarnIfFieldActive = true;
        }
        return;
    }
    // LoadFile works from the chooser's selected row and not from the m_GPS names, so the entry
    // has to be selected before this call.
    LoadFile();
}
