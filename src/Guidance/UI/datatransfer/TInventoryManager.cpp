#include "TInventoryManager.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TCanvas.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TEditItem.h"
#include "TFileChooser.h"
#include "TFileCopyTask.h"
#include "TFileListControl.h"
#include "TFolderSelector.h"
#include "TImportExportOptionsWindow.h"
#include "TInventoryManagerShared.h"
#include "TJobExportResult.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTextEditWidget.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QResizeEvent>

namespace InventoryManager {

QString ParamText(EParamID id)
{
    return ConsoleParam(id).toString();
}

} // namespace InventoryManager

const QString TInventoryManager::PendingOverwritesFolder = QStringLiteral("PendingInventoryOverwrites");

namespace {

constexpr EControl BackupControl = EControl(174);
constexpr EControl RestoreControl = EControl(175);
constexpr int USBCanvasBackground = 176;
constexpr int InternalCanvasBackground = 174;
constexpr int TitleFlags = 129;

// On a small screen the helper windows open over the main screen, where they have room.
QWidget *HelperParent(QWidget *window)
{
    return SCREEN_WIDTH <= 480 && MainScreen ? static_cast<QWidget *>(MainScreen) : window;
}

} // namespace

struct TInventoryManager::SCategory
{
    // When a category's row is offered.
    enum ECondition
    {
        Always,
        WithoutTaskData,
        WithoutTaskDataAndFeature,
        WithFeature,
        WithCrashReports,
    };

    int id;
    const char *text;
    const QString *folder;
    bool browse;
    int level;
    ECondition condition;
    int feature;
};

namespace {

using Category = TInventoryManager;

} // namespace

// In the order of the chooser's rows.
static const TInventoryManager::SCategory Categories[] = {
    {Category::VehiclesCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Vehicles"), &TSystemSettings::VehiclesFolder,
     false, 3, Category::SCategory::Always, 0},
    {Category::ImplementsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Implements"),
     &TSystemSettings::ImplementsFolder, false, 3, Category::SCategory::Always, 0},
    {Category::ProductsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Products"), &TSystemSettings::ProductsFolder,
     false, 3, Category::SCategory::WithoutTaskData, 0},
    {Category::ClientsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Clients"), &TSystemSettings::ClientsFolder,
     true, 0, Category::SCategory::WithoutTaskDataAndFeature, 87},
    {Category::FarmsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Farms"), &TSystemSettings::JobsFolder, true, 1,
     Category::SCategory::WithoutTaskDataAndFeature, 87},
    {Category::FieldsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Fields"), &TSystemSettings::JobsFolder, true, 2,
     Category::SCategory::WithoutTaskData, 0},
    {Category::JobsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Jobs"), &TSystemSettings::JobsFolder, true, 3,
     Category::SCategory::WithoutTaskData, 0},
    {Category::BoundariesCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Field Boundaries"),
     &TSystemSettings::BoundariesFolder, true, 2, Category::SCategory::WithoutTaskData, 0},
    {Category::ABLinesCategory, QT_TRANSLATE_NOOP("TInventoryManager", "AB Lines"), &TSystemSettings::ABLinesFolder,
     true, 3, Category::SCategory::WithFeature, 80},
    {Category::PivotsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Pivots"), &TSystemSettings::PivotsFolder, true,
     3, Category::SCategory::WithFeature, 83},
    {Category::CurvesCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Curves"), &TSystemSettings::CurvesFolder, true,
     3, Category::SCategory::WithFeature, 82},
    {Category::OptimalLinesCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Optimal Lines"),
     &TSystemSettings::OptimalLinesFolder, true, 3, Category::SCategory::WithFeature, 84},
    {Category::ProjectLinesCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Project Lines"),
     &TSystemSettings::ProjectLinesFolder, true, 3, Category::SCategory::WithFeature, 85},
    {Category::CrashReportsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Crash Reports"),
     &TSystemSettings::CrashReportsFolder, false, 3, Category::SCategory::WithCrashReports, 0},
    {Category::VRCShapeCategory, QT_TRANSLATE_NOOP("TInventoryManager", "VRC Prescription Maps(%1)"),
     &TSystemSettings::VRCShapeFilesFolder, true, 3, Category::SCategory::WithoutTaskData, 0},
    {Category::VRCXMLCategory, QT_TRANSLATE_NOOP("TInventoryManager", "VRC Prescription Maps(%1)"),
     &TSystemSettings::VRCXMLFilesFolder, true, 3, Category::SCategory::WithoutTaskData, 0},
    {Category::WaterProjectsCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Water Conservation Projects"),
     &TSystemSettings::WaterConservationProjectsFolder, false, 3, Category::SCategory::WithFeature, 42},
    {Category::GeoidCategory, QT_TRANSLATE_NOOP("TInventoryManager", "Geoid Files"), &TSystemSettings::GeoidFolder,
     false, 3, Category::SCategory::WithFeature, 42},
};

namespace {

const TInventoryManager::SCategory *CategoryTable(int &count)
{
    count = int(sizeof(Categories) / sizeof(Categories[0]));
    return Categories;
}

QString CategoryText(const TInventoryManager::SCategory &category)
{
    const QString text = QCoreApplication::translate("TInventoryManager", category.text);
    if (category.id == TInventoryManager::VRCShapeCategory)
        return text.arg(TSystemSettings::ShpExtension);
    if (category.id == TInventoryManager::VRCXMLCategory)
        return text.arg(TSystemSettings::XMLExtension);
    return text;
}

// Plain files do not count: a crash report is a folder.
bool HasCrashReports()
{
    const QDir folder(TSystemSettings::GetInternalDrivePath() + TSystemSettings::CrashReportsFolder);
    return !folder.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Unsorted).isEmpty();
}

} // namespace

TInventoryManager::TInventoryManager(QWidget *parent, TAppUserLevels *userLevels)
    : TFullWindow(parent)
    , m_JobExportActionsWindow(HelperParent(this))
    , m_JobExportOptionsWindow(HelperParent(this))
    , m_ImportExportOptionsWindow(new TImportExportOptionsWindow(HelperParent(this)))
    , m_ConfirmDeleteDialog(this, tr("Confirm Delete"), tr("Delete"), TMessageDialog::YesNoDialog, false, QPixmap())
    , m_ActionFailedDialog(this, tr("Action Failed"), QString(), TMessageDialog::OkDialog, false, QPixmap())
    , m_CopyItemsDialog(this, tr("Copy Inventory Items"), QString(), TMessageDialog::YesNoCancelDialog, false,
                        QPixmap())
    , m_CopyUserSettingsDialog(this, tr("Copy User Settings"), QString(), TMessageDialog::OkCancelDialog, false,
                               QPixmap())
    , m_ExportInProgressDialog(this, tr("Export In Progress"), QString(), TMessageDialog::NoticeDialog, false,
                               QPixmap())
    , m_RenameEdit(new TTextEditWidget(this))
    , m_FileCopyTask(new TFileCopyTask(TFileCopyTask::AskUser))
    , m_FileCopyPopup(HelperParent(this), m_FileCopyTask)
    , m_ExportCANLogDialog(this, tr("Export CAN Log"), tr("Do you also want to export a CAN log?"),
                           TMessageDialog::YesNoDialog, false, QPixmap())
    , m_CANLogExportedDialog(this, tr("Export Complete"), tr("The CAN log was exported successfully!"),
                             TMessageDialog::OkDialog, false, QPixmap())
    , m_UserLevels(userLevels)
{
    setObjectName(QStringLiteral("TInventoryManager"));
    m_ConfirmDeleteDialog.hide();
    m_ActionFailedDialog.hide();
    m_CopyItemsDialog.hide();
    m_CopyUserSettingsDialog.hide();
    m_ExportInProgressDialog.hide();
    m_ExportCANLogDialog.hide();
    m_CANLogExportedDialog.hide();
    m_FileCopyPopup.hide();
    m_ImportExportOptionsWindow->hide();
    m_JobExportActionsWindow.hide();
    m_JobExportOptionsWindow.hide();
    m_RenameEdit->setObjectName(QStringLiteral("InventoryRenameEdit"));
    m_RenameEdit->hide();

    AddControlButton(DriveButton, QStringLiteral("USBSelect"),
                     tr("Switch view between internal file system and USB file system", "ToolTip"));
    AddControlButton(DeleteButton, QStringLiteral("Delete"), tr("Delete Selected Items", "ToolTip"));
    AddControlButton(RenameButton, QStringLiteral("Edit"), tr("Rename Selected Item", "ToolTip"));
    AddControlButton(ExportButton, QStringLiteral("USBExport"), tr("Export Selected Items to USB", "ToolTip"));
    AddControlButton(JobExportButton, QStringLiteral("DataExchange"), tr("Export Selected Job items", "ToolTip"));
    // While their pictures are missing, the faces say in short what the tool tips explain.
    AddControlButton(RestoreButton, QStringLiteral("restore-from-thumbdrive"),
                     tr("Restore all Inventory Items or User Settings from USB", "ToolTip"))
        ->SetControlIcon(QStringLiteral("restore-from-thumbdrive"), tr("Restore from USB"));
    AddControlButton(BackupButton, QStringLiteral("backup-to-thumbdrive"),
                     tr("Backup all Inventory Items or User Settings to USB", "ToolTip"))
        ->SetControlIcon(QStringLiteral("backup-to-thumbdrive"), tr("Backup to USB"));
    AddControlButton(SelectAllButton, QStringLiteral("select_all"), tr("Select All Items", "ToolTip"));
    AddControlButton(DiagnosticsButton, QStringLiteral("inventory_diagnostics"),
                     tr("Export Diagnostic Logs to USB", "ToolTip"));
    AddControlButton(OstrelButton, QStringLiteral("Ostrel"), tr("Toggle Ostrel File Transfer Mode", "ToolTip"));
}

TInventoryManager::~TInventoryManager()
{
    // The task may be at work in its thread: it goes once that thread is done with it.
    m_FileCopyTask->Stop();
    m_FileCopyTask->deleteLater();
}

void TInventoryManager::Setup()
{
    // No size of its own: the window takes the whole view that the screen gives it on the
    // panel it runs on (the screen places it before it is first set up), and its lists and
    // buttons are laid out anew for it.
    SetFollowsPanelLayout(false);
    TFullWindow::Setup();

    m_FileList = new TFileListControl(this, TSystemSettings::JobsFolder);
    m_FileList->setObjectName(QStringLiteral("InventoryFileList"));
    m_FileList->Setup();
    m_FileList->SetMargin(INV_CATEGORY_MARGIN);
    m_FileList->move(BUTTON_BLANK_AREA, ITEM_SELECT_HEIGHT);
    m_FileList->SetHeaderText(tr("Item"));
    m_FileList->SetDrive(TSystemSettings::GetInternalDrivePath());
    m_FileList->SetFolderView(TSystemSettings::JobsFolder, true, 3, false, false, false);

    SetButtonVisibility(OstrelButton, false);

    if (USE_FOLDER_SELECTOR) {
        m_FolderSelector = new TFolderSelector(MainScreen);
        m_FolderSelector->hide();
        connect(m_FolderSelector, &TFolderSelector::CFFChanged, this, &TInventoryManager::OnCFFChanged);
        connect(GetControlButton(DriveButton), &QPushButton::clicked, this, &TInventoryManager::OnFolderSelect);
        AddControlButton(DriveButton, QStringLiteral("Folder"),
                         tr("Change to a different folder on the internal or USB file system", "ToolTip"));
    } else {
        connect(GetControlButton(DriveButton), &QPushButton::clicked, this, [this] { OnUSB(); });
    }

    connect(GetControlButton(DeleteButton), &QPushButton::clicked, this, &TInventoryManager::OnDelete);
    connect(GetControlButton(RenameButton), &QPushButton::clicked, this, &TInventoryManager::OnRename);
    connect(GetControlButton(BackupButton), &QPushButton::clicked, this, &TInventoryManager::OnExport);
    connect(GetControlButton(RestoreButton), &QPushButton::clicked, this, &TInventoryManager::OnImport);
    connect(GetControlButton(ExportButton), &QPushButton::clicked, this, [this] { OnExportImport(); });
    connect(GetControlButton(JobExportButton), &QPushButton::clicked, this, &TInventoryManager::OnJobExport);
    connect(GetControlButton(SelectAllButton), &QPushButton::clicked, this, &TInventoryManager::OnSelectAll);
    connect(GetControlButton(DiagnosticsButton), &QPushButton::clicked, this, &TInventoryManager::OnExportDiagnostics);
    connect(GetControlButton(OstrelButton), &QPushButton::clicked, this,
            &TInventoryManager::OnToggleOstrelFileTransfer);

    connect(m_FileList, &TListControl::MouseReleased, this, &TInventoryManager::OnMouseReleased);
    connect(m_FileList, &TFileListControl::PathChanged, this, &TInventoryManager::OnPathChanged);
    connect(m_FileList, &TListControl::SelectionChanged, this, &TInventoryManager::DisableEnableControls);
    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::ExportMultipleJobReportsInProgress, this,
                &TInventoryManager::OnExportMultipleJobReportsInProgress);
        connect(VerdaControllerPtr, &TVerdaController::ExportMultipleJobReportsCompleted, this,
                &TInventoryManager::OnExportMultipleJobReportsCompleted);
    }

    m_CategoryWidget = new TPropertyWidget(this, -1);
    m_CategoryWidget->setObjectName(QStringLiteral("InventoryCategory"));
    m_CategoryWidget->move(INV_CATEGORY_MARGIN, ITEM_SELECT_Y_POS);
    m_CategoryWidget->SetPropertyIcon(QStringLiteral("Select"));
    m_CategoryWidget->SetPropertyName(tr("Category"));
    m_CategoryWidget->SetPropertyValue(tr("Jobs"));
    m_CategoryWidget->setToolTip(tr("Select the type of items to manage", "ToolTip"));
    FillCategories();
    connect(m_CategoryWidget, &TPropertyWidget::ValueChanged, this, &TInventoryManager::OnItemChanged);
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(InventoryManager::WaterProjectParam, this, SLOT(OnItemChanged()));

    m_CopyItemsDialog.SetText(0, tr("Overwrite"));
    m_CopyItemsDialog.SetText(1, tr("Skip"));
    m_CopyItemsDialog.setFixedSize(350, 300);
    connect(&m_CopyItemsDialog, &TMessageDialog::Yes, this, &TInventoryManager::OnOverwrite);
    connect(&m_CopyItemsDialog, &TMessageDialog::No, this, &TInventoryManager::OnSkip);
    m_CopyUserSettingsDialog.setFixedSize(350, 300);
    connect(&m_CopyUserSettingsDialog, &TWindow::Ok, this, &TInventoryManager::OnOverwrite);
    connect(m_RenameEdit, &TTextEditWidget::NewText, this, &TInventoryManager::OnNewText);
    connect(&m_ConfirmDeleteDialog, &TMessageDialog::Yes, this, &TInventoryManager::OnclearEntryConfirm);

    m_JobExportActionsWindow.Setup();
    m_JobExportActionsWindow.hide();
    connect(&m_JobExportActionsWindow, &TJobExportActionsWindow::JobExportActionsSelected, this,
            &TInventoryManager::OnJobExportActionsSelected, Qt::QueuedConnection);
    m_JobExportOptionsWindow.Setup();
    m_JobExportOptionsWindow.hide();
    connect(&m_JobExportOptionsWindow, &TJobExportOptionsWindow::JobExportOptionsSelected, this,
            &TInventoryManager::OnJobExportOptionsSelected);

    m_ImportExportOptionsWindow->Setup();
    m_ImportExportOptionsWindow->hide();
    if (IsFeatureForceEnabled(TaskDataFeature))
        m_ImportExportOptionsWindow->SetInventoryItemsVisible(false);
    connect(m_ImportExportOptionsWindow, &TImportExportOptionsWindow::ImportExportOptionSelected, this,
            &TInventoryManager::OnImportExportOptionSelected, Qt::QueuedConnection);

    MoveToMainWorkerThread(m_FileCopyTask);
    connect(m_FileCopyTask, &TFileCopyTask::FileCopied, this, &TInventoryManager::OnFileCopied);
    connect(m_FileCopyTask, &TFileCopyTask::Refused, this, [this] { m_RestoreRefused = true; });
    m_FileCopyPopup.Setup();

    connect(&m_ExportCANLogDialog, &TMessageDialog::Yes, this, &TInventoryManager::OnExportCANLog);
}

void TInventoryManager::MakeSystemConnections()
{
    TFullWindow::MakeSystemConnections();
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::USBPresent, this, &TInventoryManager::OnUSBInsert, Qt::UniqueConnection);
}

void TInventoryManager::ShowWindow(bool)
{
    SetupIfRequired();
    SetOstrelTransfersAvailable(ConfigManager && ConfigManager->GetParam(InventoryManager::OstrelTransfersParam).toBool());
    TFullWindow::ShowWindow(false);
}

void TInventoryManager::HideWindow()
{
    TWindow::HideWindow();
}

void TInventoryManager::OnOk()
{
    HideWindow();
}

void TInventoryManager::SetTitle(const QString &text, int flags)
{
    // A low screen has no room for a title.
    if (SCREEN_HEIGHT > 272)
        TFullWindow::SetTitle(text, flags);
}

bool TInventoryManager::IsTaskDataEnabled() const
{
    return VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
}

QString TInventoryManager::GetUSBPath() const
{
    QString path;
    TSystemSettingsProxy().GetExternalDrivePath(path);
    return path;
}

const TInventoryManager::SCategory *TInventoryManager::FindCategory(int id)
{
    int count = 0;
    const SCategory *table = CategoryTable(count);
    for (int index = 0; index < count; ++index) {
        if (table[index].id == id)
            return &table[index];
    }
    return nullptr;
}

QList<int> TInventoryManager::OfferedCategories() const
{
    const bool taskData = IsTaskDataEnabled();
    QList<int> ids;
    int count = 0;
    const SCategory *table = CategoryTable(count);
    for (int index = 0; index < count; ++index) {
        const SCategory &category = table[index];
        const bool feature = IsFeatureAvailable(EFeature(category.feature));
        bool offered = false;
        switch (category.condition) {
        case Category::SCategory::Always:
            offered = true;
            break;
        case Category::SCategory::WithoutTaskData:
            offered = !taskData;
            break;
        case Category::SCategory::WithoutTaskDataAndFeature:
            offered = !taskData && feature;
            break;
        case Category::SCategory::WithFeature:
            offered = feature;
            break;
        case Category::SCategory::WithCrashReports:
            offered = HasCrashReports();
            break;
        }
        if (offered)
            ids << category.id;
    }
    return ids;
}

QStringList TInventoryManager::GetCategoryTexts() const
{
    return m_CategoryWidget ? m_CategoryWidget->GetProperties().Options.values() : QStringList();
}

void TInventoryManager::FillCategories()
{
    FillCategoryRows(OfferedCategories());
}

void TInventoryManager::FillOstrelCategories()
{
    QList<int> ids {ABLinesCategory, PivotsCategory, CurvesCategory, OptimalLinesCategory, ProjectLinesCategory};
    if (!IsTaskDataEnabled())
        ids << BoundariesCategory;
    FillCategoryRows(ids);
}

void TInventoryManager::FillCategoryRows(const QList<int> &ids)
{
    if (!m_CategoryWidget)
        return;
    m_CategoryMap.clear();
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    int chosen = 0;
    for (int row = 0; row < ids.size(); ++row) {
        item.Options.append(CategoryText(*FindCategory(ids.at(row))));
        m_CategoryMap.insert(row, ids.at(row));
        if (ids.at(row) == m_Category && chosen == 0)
            chosen = row;
    }
    item.Maximum = ids.size() - 1;
    item.Value = chosen;
    m_CategoryWidget->SetProperties(item);
    m_CategoryWidget->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_CategoryWidget->SetNumericalValue(chosen);
    OnItemChanged();
}

void TInventoryManager::OnItemChanged()
{
    if (!m_CategoryWidget || !m_FileList)
        return;
    const int row = int(m_CategoryWidget->GetNumericalValue());
    m_Category = row >= 0 && row < m_CategoryMap.size() ? m_CategoryMap.value(row, 0) : 0;

    QString folder;
    QString text;
    bool browse = true;
    int level = 3;
    if (const SCategory *category = FindCategory(m_Category)) {
        folder = *category->folder;
        text = CategoryText(*category);
        browse = category->browse;
        level = category->level;
    }
    // The Ostrel console keeps project lines with the optimal lines, and boundaries flat.
    const bool ostrelUSB = m_OstrelMode && m_USBView;
    if (ostrelUSB && m_Category == ProjectLinesCategory)
        folder = TSystemSettings::OptimalLinesFolder;
    if (ostrelUSB && m_Category == BoundariesCategory)
        level = 3;

    if (m_FolderSelector)
        m_FolderSelector->ResetToActive();
    m_AllSelected = false;

    m_CategoryWidget->SetPropertyValue(text);
    m_FileList->SetHeaderText(text);
    // A plain list shows the category's folder itself.
    const bool levels = ostrelUSB ? !browse : browse;
    m_FileList->SetFolderView(folder, levels, level, false, !levels, !browse);

    if (m_SavedDirectory != m_FileList->GetParentDirectory()) {
        m_SavedSelection.clear();
        m_SavedDirectory.clear();
    }
    DisableEnableControls();
}

bool TInventoryManager::IsFolderLevel() const
{
    return m_FileList && m_FileList->IsAtFolderLevel();
}

void TInventoryManager::SetItemButtonsVisible(bool visible)
{
    for (int index : {DeleteButton, RenameButton, ExportButton, JobExportButton, SelectAllButton}) {
        if (TPushButton *button = GetControlButton(index))
            button->setVisible(visible);
    }
}

void TInventoryManager::SetCanvasBackground(int picture)
{
    if (!isVisible() || !MainScreen)
        return;
    for (TCanvas *canvas : MainScreen->GetCanvases()) {
        if (canvas->objectName() == QLatin1String("Inventory Manager Canvas"))
            canvas->SetBackground(picture, 0, 0);
    }
}

void TInventoryManager::RefreshView()
{
    SetupIfRequired();
    m_Title = tr("Inventory Manager");
    QColor colour;
    QString title;
    if (m_USBView) {
        colour = USBFileListButtonColor;
        const QString usb = GetUSBPath();
        if (!usb.isEmpty() && m_FileList->GetDrive() != usb)
            m_FileList->SetDrive(usb);
        GetControlButton(DriveButton)->SetSharedBackgrounds(SharedPixmapId(9), SharedPixmapId(10));
        if (m_OstrelMode) {
            AddControlButton(ExportButton, QStringLiteral("USBImportOstrel"),
                             tr("Import Selected Items from Ostrel USB", "ToolTip"));
            title = m_Title + tr(" (Ostrel USB)");
        } else {
            AddControlButton(ExportButton, QStringLiteral("USBImport"), tr("Import Selected Items from USB", "ToolTip"));
            title = m_Title + tr(" (USB)");
        }
        SetCanvasBackground(USBCanvasBackground);
    } else {
        colour = LocalFileListColor;
        const QString internal = TSystemSettings::GetInternalDrivePath();
        if (m_FileList->GetDrive() != internal)
            m_FileList->SetDrive(internal);
        if (m_OstrelMode) {
            AddControlButton(ExportButton, QStringLiteral("USBExportOstrel"),
                             tr("Export Selected Items to Ostrel USB", "ToolTip"));
            title = m_Title + tr(" (Ostrel)");
        } else {
            AddControlButton(ExportButton, QStringLiteral("USBExport"), tr("Export Selected Items to USB", "ToolTip"));
            title = m_Title;
        }
        GetControlButton(DriveButton)->SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
        SetCanvasBackground(InternalCanvasBackground);
    }
    SetTitle(title, TitleFlags);
    m_FileList->SetButtonsBackground(colour);
    PositionControlButtons();

    if (IsFolderLevel()) {
        SetItemButtonsVisible(false);
        m_FileList->SetSelectionMode(TListControl::SingleSelection);
    } else {
        DisableEnableControls();
        m_FileList->SetSelectionMode(TListControl::MultipleSelection);
        SetItemButtonsVisible(true);
        const bool jobExport = !m_USBView && m_Category == JobsCategory && !m_OstrelMode;
        GetControlButton(JobExportButton)->setVisible(jobExport);
        GetControlButton(ExportButton)->setVisible(!jobExport);
        PositionItemButtons();
        if (!m_SavedSelection.isEmpty())
            m_FileList->SelectItems(m_SavedSelection);
    }
    update();
}

bool TInventoryManager::IsWaterProjectInUse(const QStringList &texts) const
{
    const QString inUse = ConsoleParam(InventoryManager::WaterProjectParam).toString();
    return m_Category == WaterProjectsCategory && texts.contains(inUse);
}

void TInventoryManager::ShowSelectAllButton(bool allSelected)
{
    if (allSelected) {
        TPushButton *button = AddControlButton(SelectAllButton, QStringLiteral("select_all"),
                                               tr("Clear Selection", "ToolTip"));
        button->SetSharedBackgrounds(SharedPixmapId(9), SharedPixmapId(10));
    } else {
        AddControlButton(SelectAllButton, QStringLiteral("unselect_all"), tr("Select All Items", "ToolTip"));
    }
}

void TInventoryManager::DisableEnableControls()
{
    if (!m_FileList)
        return;
    TPushButton *remove = GetControlButton(DeleteButton);
    TPushButton *rename = GetControlButton(RenameButton);
    TPushButton *transfer = GetControlButton(ExportButton);
    TPushButton *jobExport = GetControlButton(JobExportButton);
    TPushButton *selectAll = GetControlButton(SelectAllButton);
    const int count = m_FileList->GetItemCount();
    const QStringList selected = m_FileList->GetSelectedItems();

    if (!selected.isEmpty() && count > 0) {
        m_HasSelection = true;
        remove->setEnabled(true);
        selectAll->setEnabled(true);
        if (!(m_OstrelMode && m_Category == BoundariesCategory && !m_USBView))
            transfer->setEnabled(m_USBPresent);
        jobExport->setEnabled(TJobExportActionsWindow::IsAnyDestinationAvailable());
        const bool projectInUse = IsWaterProjectInUse(selected);
        if (selected.size() == 1) {
            rename->setEnabled(!projectInUse);
            if (projectInUse)
                remove->setEnabled(false);
        } else {
            rename->setEnabled(false);
            if (projectInUse)
                remove->setEnabled(false);
        }
        ShowSelectAllButton(selected.size() == count);
    } else {
        remove->setEnabled(false);
        rename->setEnabled(false);
        transfer->setEnabled(false);
        jobExport->setEnabled(false);
        m_HasSelection = false;
        ShowSelectAllButton(false);
        selectAll->setEnabled(count > 0);
    }

    const bool free = m_USBPresent && !(m_OstrelTransfersAvailable && m_OstrelMode);
    const bool transfers = free && (IsFeatureForceEnabled(TaskDataFeature) || !IsTaskDataEnabled());
    GetControlButton(BackupButton)->setEnabled(transfers);
    GetControlButton(RestoreButton)->setEnabled(transfers);
    GetControlButton(BackupButton)->setVisible(!m_UserLevels || m_UserLevels->IsControlAccessible(BackupControl));
    GetControlButton(RestoreButton)->setVisible(!m_UserLevels || m_UserLevels->IsControlAccessible(RestoreControl));
}

void TInventoryManager::OnSelectAll()
{
    const int count = m_FileList->GetItemCount();
    if (count > 0 && m_FileList->GetSelectedRows().size() == count) {
        m_FileList->ClearSelection();
        m_AllSelected = false;
        ShowSelectAllButton(false);
    } else {
        m_FileList->SelectAll();
        m_AllSelected = true;
        ShowSelectAllButton(true);
    }
    DisableEnableControls();
    GetControlButton(SelectAllButton)->update();
}

void TInventoryManager::resizeEvent(QResizeEvent *event)
{
    if (m_CategoryWidget) {
        if (SCREEN_WIDTH == 480) {
            m_CategoryWidget->resize(STANDARD_BUTTON_WIDTH, STANDARD_BUTTON_HEIGHT);
            m_CategoryWidget->SetIconPosition((STANDARD_BUTTON_WIDTH - STANDARD_ICON_SIZE) / 2,
                                              (STANDARD_BUTTON_HEIGHT - STANDARD_ICON_SIZE) / 2);
        } else {
            m_CategoryWidget->resize(width() - 2 * INV_CATEGORY_MARGIN, PROPERTY_WIDGET_HEIGHT);
        }
    }
    TFullWindow::resizeEvent(event);
    GetTitleBarWidget()->resize(width(), GetTitleBarWidget()->height());
    if (m_FileList) {
        m_FileList->resize(width() - 2 * BUTTON_BLANK_AREA,
                           height() - ITEM_SELECT_HEIGHT - CONTROL_MARGIN - STANDARD_BUTTON_HEIGHT);
        PositionItemButtons();
    }
}

void TInventoryManager::PositionItemButtons()
{
    if (!m_FileList)
        return;
    TPushButton *remove = GetControlButton(DeleteButton);
    const int w = remove->width();
    const int h = remove->height();
    QRect area = m_FileList->SetRightMarginWidth(w - BUTTON_BLANK_AREA);
    const bool twoColumns = area.height() < 4 * h;
    if (twoColumns)
        area = m_FileList->SetRightMarginWidth(w - BUTTON_BLANK_AREA + w);
    const int x0 = area.right() + 1;
    const int y0 = area.top() - BUTTON_BLANK_AREA;
    const struct
    {
        int index;
        QPoint position;
    } places[] = {
        {SelectAllButton, {x0, y0}},
        {RenameButton, {x0, y0 + h}},
        {DeleteButton, twoColumns ? QPoint(x0 + w, y0) : QPoint(x0, y0 + 2 * h)},
        {ExportButton, twoColumns ? QPoint(x0 + w, y0 + h) : QPoint(x0, y0 + 3 * h)},
        {JobExportButton, twoColumns ? QPoint(x0 + w, y0 + h) : QPoint(x0, y0 + 3 * h)},
    };
    for (const auto &place : places) {
        TPushButton *button = GetControlButton(place.index);
        const bool visible = !button->isHidden();
        if (button->parentWidget() != m_FileList) {
            button->setParent(m_FileList);
            button->setVisible(visible);
        }
        button->move(place.position);
        button->raise();
        button->setUpdatesEnabled(true);
    }
}

void TInventoryManager::paintEvent(QPaintEvent *event)
{
    TFullWindow::paintEvent(event);
}

void TInventoryManager::SetOstrelTransfersAvailable(bool available)
{
    if (available == m_OstrelTransfersAvailable)
        return;
    m_OstrelTransfersAvailable = available;
    TPushButton *toggle = GetControlButton(OstrelButton);
    if (available) {
        toggle->SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
        SetButtonVisibility(OstrelButton, true);
    } else {
        m_OstrelMode = false;
        SetButtonVisibility(OstrelButton, false);
        GetControlButton(BackupButton)->setEnabled(true);
        GetControlButton(RestoreButton)->setEnabled(true);
        FillCategories();
    }
}

void TInventoryManager::showEvent(QShowEvent *event)
{
    RefreshView();
    if (m_OstrelMode)
        FillOstrelCategories();
    else
        FillCategories();
    DisableEnableControls();
    TFullWindow::showEvent(event);
}

void TInventoryManager::hideEvent(QHideEvent *event)
{
    if (m_FileList) {
        m_SavedSelection = m_FileList->GetSelectedItems();
        m_SavedDirectory = m_FileList->GetParentDirectory();
    }
    TFullWindow::hideEvent(event);
}

void TInventoryManager::OnUSB()
{
    m_USBView = !m_USBView;
    RefreshView();
    OnItemChanged();
}

void TInventoryManager::OnUSBInsert(bool enable)
{
    m_USBPresent = enable;
    GetControlButton(DriveButton)->setEnabled(enable);
    GetControlButton(DiagnosticsButton)->setEnabled(enable);
    if (enable) {
        const bool blocked = (m_OstrelTransfersAvailable && m_OstrelMode) || IsTaskDataEnabled();
        GetControlButton(BackupButton)->setEnabled(!blocked);
        GetControlButton(RestoreButton)->setEnabled(!blocked);
        GetControlButton(ExportButton)->setEnabled(m_HasSelection);
    } else {
        GetControlButton(BackupButton)->setEnabled(false);
        GetControlButton(RestoreButton)->setEnabled(false);
        GetControlButton(ExportButton)->setEnabled(false);
    }
    m_JobExportActionsWindow.SetUSBAvailable(enable);
    if (!enable && m_USBView)
        OnUSB();
}

void TInventoryManager::OnFolderSelect()
{
    if (m_FolderSelector)
        m_FolderSelector->ShowWindow(false);
}

void TInventoryManager::OnCFFChanged(bool USB, QString client, QString farm, QString field)
{
    if (USB != m_USBView)
        OnUSB();
    m_FileList->SelectEntry(client, farm, field, QString());
}

void TInventoryManager::OnMouseReleased(int)
{
    if (!IsFolderLevel())
        return;
    m_FileList->EnterHighlightedFolder();
    RefreshView();
}

void TInventoryManager::OnPathChanged()
{
    if (m_SavedSelection.isEmpty()) {
        m_SavedSelection = m_FileList->GetSelectedItems();
        m_SavedDirectory = m_FileList->GetParentDirectory();
    }
    RefreshView();
}

void TInventoryManager::OnOverwrite()
{
    OnExportImport(m_PendingTransfer, true);
}

void TInventoryManager::OnSkip()
{
    OnExportImport(m_PendingTransfer, false);
}

void TInventoryManager::OnFileCopied(QFileInfo file)
{
    if (!m_USBView || m_Category != ProductsCategory || !ConfigManager)
        return;
    const QStringList sections = file.absoluteFilePath().split(QLatin1Char('/'));
    if (sections.size() < 2)
        return;
    const QString product = sections.at(sections.size() - 2);
    ConfigManager->RenameProduct(product, product);
}
