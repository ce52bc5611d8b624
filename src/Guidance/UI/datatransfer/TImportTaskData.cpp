#include "TImportTaskData.h"

#include "ConsoleNumbers.h"
#include "ConsoleApplicationAccess.h"
#include "Element.h"
#include "Iso_manager.h"
#include "Isoman_tc_server.h"
#include "RecordingStorage.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TDriveReader.h"
#include "TFileChooser.h"
#include "TFileListControl.h"
#include "TFileSystemHelper.h"
#include "TISO_Manager.h"
#include "TListControl.h"
#include "TMessageDialog.h"
#include "TProgressDialog.h"
#include "TPushButton.h"
#include "TRenderUtils.h"
#include "TScreen.h"
#include "TSystemRoot.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "Task.h"
#include "UIColors.h"

#include <QCoreApplication>
#include <QLayout>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QtConcurrent>

namespace {

constexpr EParamID USBMountPathParam = EParamID(12694);
constexpr EParamID DateFormatParam = EParamID(12826);
constexpr int FmisOrigin = 1;
constexpr int ProgressDelayMs = 200;
// Room for the view toggle's words beside OK and Cancel.
constexpr int ToggleButtonWidth = 110;

// Where the import mode's row begins: at the foot of the content, above the window's
// control row; the navigator, the list and the information end there.
int ModeTop()
{
    return MAX_TASK_WINDOW_HEIGHT - 2 * TASK_WINDOW_CONTROLS_HEIGHT - PROPERTY_WIDGET_HEIGHT_MULTILINE;
}
// Where the former internal files wait while an import replaces them.
const char FormerFilesFolder[] = ".ImportedOver";
// The user-log entry of a damaged file of an imported set.
constexpr int ImportLogKind = 0;
constexpr int ImportLogFlag = 0;
constexpr int ImportLogLevel = 2;

TISO_Manager *IsoManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
}

QString NoValue()
{
    return QStringLiteral("---");
}

QFileInfoList PlainFiles(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
}

} // namespace

TImportTaskData::TImportTaskData(QWidget *parent)
    : TTaskWindow(parent)
    , m_FileNavigator(new TFileListControl(GetContentWidget(), QStringLiteral(".")))
    , m_SelectLabel(new TLabel(GetContentWidget()))
    , m_TaskDataList(new TListControl(GetContentWidget(), QStringLiteral("TaskDataList")))
    , m_InvalidTaskDataMessage(new TMessageDialog(this, tr("Import Task Data Error"),
                                                  tr("The selected task data is not valid."), TMessageDialog::OkDialog,
                                                  false, QPixmap()))
    , m_NonFmisMessage(new TMessageDialog(
          this, tr("Import Task Data Warning"),
          tr("The selected task data does not seem to originate from a farm management information system. Do you "
             "want to import the selected task data?"),
          TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_OverwriteMessage(new TMessageDialog(this, tr("Import Task Data Warning"),
                                            tr("Task data already exists. If you continue, existing task data will be "
                                               "overwritten and you will lose data. Do you want to continue?"),
                                            TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_InformationMessage(new TMessageDialog(MainScreen, tr("Import Task Data"), QString(), TMessageDialog::OkDialog,
                                              false, QPixmap()))
    , m_FailureMessage(new TMessageDialog(this, tr("Import Task Data"), QString(), TMessageDialog::OkDialog, false,
                                          QPixmap()))
    , m_ProgressDialog(new TProgressDialog(this, tr("Operation In Progress"), 0))
    , m_InformationPanel(GetContentWidget())
    , m_ImportModeWidget(GetContentWidget(), -1)
{
    setObjectName(QStringLiteral("TImportTaskData"));
    for (TWindow *dialog : std::initializer_list<TWindow *> {m_InvalidTaskDataMessage, m_NonFmisMessage,
                                                            m_OverwriteMessage, m_InformationMessage, m_FailureMessage,
                                                            m_ProgressDialog})
        dialog->hide();
    m_FileNavigator->setObjectName(QStringLiteral("TaskDataNavigator"));
    m_FileNavigator->SetHeaderText(tr("Select TASKDATA.XML"));
    m_FileNavigator->SetNameFilters({TSystemSettings::TaskDataXml});
    m_TaskDataList->Setup();
    m_TaskDataList->SetSelectionMode(TListControl::SingleSelection);
    m_ProgressDialog->SetMessage(tr("Scanning USB device...") + QLatin1Char('\n') + tr("Press \"Cancel\" to abort."));
    connect(&m_ReadWatcher, &QFutureWatcher<SRead>::finished, this, &TImportTaskData::OnReadFinished);
    connect(&m_CountWatcher, &QFutureWatcher<SCount>::finished, this, &TImportTaskData::OnCountFinished);

    connect(m_FileNavigator, &TListControl::MouseReleased, this, &TImportTaskData::OnMouseReleased);
    connect(m_FileNavigator, &TFileListControl::PathChanged, this, &TImportTaskData::UpdateDisplay);
    connect(m_FileNavigator, &TListControl::SelectionChanged, this, &TImportTaskData::UpdateDisplay);
    connect(m_TaskDataList, &TListControl::SelectionChanged, this, &TImportTaskData::UpdateDisplay);
    connect(m_InvalidTaskDataMessage, &TWindow::Ok, this, &TImportTaskData::OnConfirmationRejected);
    connect(m_NonFmisMessage, &TMessageDialog::Yes, this, &TImportTaskData::OnConfirmImportNonFmisAccepted);
    connect(m_NonFmisMessage, &TMessageDialog::No, this, &TImportTaskData::OnConfirmationRejected);
    connect(m_OverwriteMessage, &TMessageDialog::Yes, this, &TImportTaskData::OnConfirmOverwriteAccepted);
    connect(m_OverwriteMessage, &TMessageDialog::No, this, &TImportTaskData::OnConfirmationRejected);
    connect(m_ProgressDialog, &TWindow::Cancel, this, &TImportTaskData::OnProgressCancel);
}

TImportTaskData::~TImportTaskData()
{
    // The scan reads the window's cancel flag to its end.
    m_UpdateUSBTaskDataListCancelled = true;
    m_UpdateUSBTaskDataListFuture.waitForFinished();
    // The copy puts the console's task data back in place to its end; the read and the
    // count take their staging folders away.
    m_CopyFuture.waitForFinished();
    m_ReadFuture.waitForFinished();
    m_CountFuture.waitForFinished();
    m_ReloadFuture.waitForFinished();
}

void TImportTaskData::Setup()
{
    setFixedWidth(SCREEN_WIDTH <= 1023 ? MAX_TASK_WINDOW_WIDTH_AND_OVERLAP_MINIVIEWS : MAX_TASK_WINDOW_WIDTH);
    SetWindowContentHeight(MAX_TASK_WINDOW_HEIGHT - TASK_WINDOW_CONTROLS_HEIGHT);
    TTaskWindow::Setup();
    SetTitle(tr("Import Task Data From USB"));

    QFont font {QLatin1String(CONDENSED_FONT)};
    font.setPixelSize(16);
    font.setWeight(75);
    const int contentWidth = ContentWidth();
    const int contentHeight = MAX_TASK_WINDOW_HEIGHT - TASK_WINDOW_CONTROLS_HEIGHT;
    const int half = contentWidth / 2;

    m_FileNavigator->Setup();
    m_FileNavigator->SetMargin(BUTTON_BLANK_AREA);
    m_FileNavigator->SetButtonsBackground(USBFileListButtonColor);
    QString usb;
    TSystemSettingsProxy().GetExternalDrivePath(usb);
    m_FileNavigator->SetDrive(usb);
    m_FileNavigator->ReloadFromRoot();
    m_FileNavigator->setGeometry(0, 0, contentWidth, contentHeight - TASK_WINDOW_CONTROLS_HEIGHT);

    m_SelectLabel->setText(tr("Select TASKDATA.XML:"));
    m_SelectLabel->setFont(font);
    m_SelectLabel->SetTextColor(regularTextColor);
    m_SelectLabel->setWordWrap(true);
    m_SelectLabel->setGeometry(10, 10, half - 20, m_SelectLabel->sizeHint().height());
    const int listTop = 10 + m_SelectLabel->height();
    // The import mode spans the window under the list and the information, so that its
    // choices show whole on the smaller panel too.
    const int modeTop = ModeTop();
    m_TaskDataList->setGeometry(10, listTop, half - 20, qMax(0, modeTop - 10 - listTop));

    auto *panel = new QVBoxLayout(&m_InformationPanel);
    // The panel's texts keep off the window's edge, not more: half the window is narrow.
    panel->setContentsMargins(4, 0, 10, 0);
    auto *heading = new TLabel(tr("Task Data Information"));
    heading->setWordWrap(true);
    heading->setFont(font);
    heading->SetTextColor(regularTextColor);
    panel->addWidget(heading);
    font.setPixelSize(14);
    const struct
    {
        const char *name;
        TLabel *value;
    } rows[] = {
        {QT_TR_NOOP("File Path:"), &m_FilePathLabel},
        {QT_TR_NOOP("Modification Date/Time:"), &m_DateTimeLabel},
        {QT_TR_NOOP("Number Of Tasks:"), &m_NumberOfTasksLabel},
    };
    for (const auto &row : rows) {
        auto *name = new TLabel(tr(row.name));
        name->setFont(font);
        name->SetTextColor(regularLabelTextColor);
        panel->addWidget(name);
        row.value->setFont(font);
        row.value->SetTextColor(regularTextColor);
        row.value->setWordWrap(true);
        panel->addWidget(row.value);
    }
    m_FilePathLabel.setWordWrap(true);
    panel->addStretch();
    m_InformationPanel.setGeometry(half, 15, contentWidth - half, qMax(0, modeTop - 15));

    TEditItem mode;
    mode.Kind = TEditItem::ChoiceKind;
    mode.Options.append(tr("Import All Data"));
    mode.Options.append(tr("Import Coding Data Only"));
    mode.Maximum = 1;
    mode.Value = m_ImportMode;
    m_ImportModeWidget.SetProperties(mode);
    m_ImportModeWidget.SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_ImportModeWidget.SetNumericalValue(m_ImportMode);
    m_ImportModeWidget.setObjectName(QStringLiteral("TaskDataImportModeButton"));
    m_ImportModeWidget.SetPropertyName(tr("Import Mode"));
    m_ImportModeWidget.setGeometry(10, modeTop, contentWidth - 20, PROPERTY_WIDGET_HEIGHT_MULTILINE);

    TPushButton *toggle = AddControlButton(0, QStringLiteral("TaskDataImportMode"),
                                           tr("Toggle view between file system navigator and task data file list",
                                              "ToolTip"));
    // Its picture left out, the button says what it does in words that fit it.
    toggle->SetControlIcon(QStringLiteral("TaskDataImportMode"), tr("Toggle View"));
    toggle->setMinimumWidth(ToggleButtonWidth);
    connect(&m_ImportModeWidget, &TPropertyWidget::ValueChanged, this, &TImportTaskData::OnImportModeChanged);
    connect(toggle, &QPushButton::clicked, this,
            &TImportTaskData::OnToggleViewClicked);
    connect(&m_CopyWatcher, &QFutureWatcher<SReplaced>::finished, this, &TImportTaskData::OnCopyFinished);
    connect(&m_ReloadWatcher, &QFutureWatcher<void>::finished, this, &TImportTaskData::OnReloadFinished);
    connect(&m_UpdateUSBTaskDataListWatcher, &QFutureWatcher<QList<QFileInfo>>::finished, this,
            &TImportTaskData::OnUpdateUSBTaskDataListFinished, Qt::QueuedConnection);
}

int TImportTaskData::ContentWidth() const
{
    // The window's frame keeps its margins around the content.
    const QMargins frame = layout() ? layout()->contentsMargins() : QMargins();
    return width() - frame.left() - frame.right();
}

void TImportTaskData::MakeSystemConnections()
{
    TTaskWindow::MakeSystemConnections();
    if (VerdaControllerPtr) {
        connect(this, &TWindow::WindowShown, VerdaControllerPtr,
                &TVerdaController::OnJobFieldOrTaskDataOperationStarted, Qt::UniqueConnection);
        connect(this, &TWindow::WindowHidden, VerdaControllerPtr,
                &TVerdaController::OnJobFieldOrTaskDataOperationFinished, Qt::UniqueConnection);
    }
}

void TImportTaskData::ShowInformation(const QString &text)
{
    // The main screen's message lies under the open window: the operator would not see why
    // the window stayed.
    TMessageDialog *message = isVisible() ? m_FailureMessage : m_InformationMessage;
    message->SetMessage(text);
    message->ShowWindow(false);
}

void TImportTaskData::ShowWindow(bool modal)
{
    TISO_Manager *iso = IsoManager();
    if (iso && iso->GetTaskStatus()) {
        ShowInformation(tr("Task data cannot be imported while a task is active."));
        return;
    }
    SetupIfRequired();
    m_ImportPending = false;
    // The drive may have come since the window was set up.
    QString usb;
    TSystemSettingsProxy().GetExternalDrivePath(usb);
    if (m_FileNavigator->GetDrive() != usb)
        m_FileNavigator->SetDrive(usb);
    m_FileNavigator->ReloadFromRoot();
    m_FileNavigator->RefreshList();
    m_SelectedFile = QFileInfo();
    m_NonFmisAccepted = false;
    m_OverwriteAccepted = false;
    TTaskWindow::ShowWindow(modal);
    UpdateDisplay();
    if (TConsoleEvents *events = ConsoleEventManager())
        connect(events, &TConsoleEvents::USBPresent, this, &TImportTaskData::OnUsbPresent, Qt::UniqueConnection);
}

void TImportTaskData::HideWindow()
{
    if (TConsoleEvents *events = ConsoleEventManager())
        disconnect(events, &TConsoleEvents::USBPresent, this, &TImportTaskData::OnUsbPresent);
    m_USBTaskDataListValid = false;
    // Each showing counts afresh, and a read of a window gone asks nothing.
    m_CountedPath.clear();
    m_CountText.clear();
    if (m_Reading) {
        m_ReadCancelled = true;
        m_ProgressDialog->HideWindow();
    }
    TTaskWindow::HideWindow();
}

void TImportTaskData::UpdateDisplay()
{
    if (m_ShowTaskDataList)
        ShowTaskDataList();
    else
        ShowFileNavigator();
}

void TImportTaskData::ShowFileNavigator()
{
    const int contentHeight = MAX_TASK_WINDOW_HEIGHT - 2 * TASK_WINDOW_CONTROLS_HEIGHT;
    const int contentWidth = ContentWidth();
    QFileInfo file;
    const bool isFile = m_FileNavigator->GetFileInfo(m_FileNavigator->GetSelectedRow(), file) && file.isFile();
    if (isFile) {
        m_FileNavigator->resize(contentWidth / 2, ModeTop());
        ShowTaskDataInformation(file);
        m_InformationPanel.show();
        m_ImportModeWidget.SetNumericalValue(m_ImportMode);
        m_ImportModeWidget.show();
    } else {
        m_FileNavigator->resize(contentWidth, contentHeight);
        m_InformationPanel.hide();
        m_ImportModeWidget.hide();
    }
    m_FileNavigator->show();
    m_TaskDataList->hide();
    m_SelectLabel->hide();
}

void TImportTaskData::ShowTaskDataList()
{
    if (!m_USBTaskDataListValid && !m_UpdatingUSBTaskDataList) {
        m_UpdatingUSBTaskDataList = true;
        m_TaskDataList->Clear();
        m_UpdateUSBTaskDataListFuture = QtConcurrent::run([this] { return UpdateUSBTaskDataList(); });
        m_UpdateUSBTaskDataListWatcher.setFuture(m_UpdateUSBTaskDataListFuture);
        QTimer::singleShot(ProgressDelayMs, this, &TImportTaskData::ShowUpdateUSBTaskDataListInProgress);
    }
    const int row = m_TaskDataList->GetSelectedRow();
    const QFileInfo file = m_USBTaskDataListValid && row >= 0 && row < m_USBTaskDataFiles.size()
        ? m_USBTaskDataFiles.at(row)
        : QFileInfo();
    ShowTaskDataInformation(file);
    m_InformationPanel.show();
    m_ImportModeWidget.SetNumericalValue(m_ImportMode);
    m_ImportModeWidget.show();
    m_TaskDataList->show();
    m_SelectLabel->show();
    m_FileNavigator->hide();
}

QList<QFileInfo> TImportTaskData::UpdateUSBTaskDataList()
{
    QList<QFileInfo> result;
    QString usb;
    if (TSystemSettingsProxy().GetExternalDrivePath(usb))
        result = FindTaskDataFiles({QStringLiteral("taskdata.xml")}, usb + QStringLiteral("/TASKDATA"), 1, usb);
    if (m_UpdateUSBTaskDataListCancelled)
        result.clear();
    return result;
}

QList<QFileInfo> TImportTaskData::FindTaskDataFiles(const QStringList &nameFilters, const QString &folder, int depth,
                                                   const QString &root)
{
    // Listed on the folder's descriptor, walked from the drive's root: a link on the drive
    // is neither listed nor gone down, and the list offers what the import can take. A
    // link, pipe or device in a task file's place is named in the log, not passed over.
    QStringList folders;
    QStringList files;
    QStringList others;
    TFileSystemHelper::ListBelow(root.isEmpty() ? folder : root, folder, folders, files, &others);
    QList<QFileInfo> result;
    for (const QString &name : qAsConst(files)) {
        if (QDir::match(nameFilters, name))
            result.append(QFileInfo(folder + QLatin1Char('/') + name));
    }
    for (const QString &name : qAsConst(others)) {
        if (QDir::match(nameFilters, name))
            qWarning("Task data: %s/%s is not offered: a link or no plain file", qPrintable(folder), qPrintable(name));
    }
    if (depth != 0) {
        for (const QString &sub : qAsConst(folders))
            result += FindTaskDataFiles(nameFilters, folder + QLatin1Char('/') + sub, depth - 1,
                                        root.isEmpty() ? folder : root);
    }
    return result;
}

void TImportTaskData::OnUpdateUSBTaskDataListFinished()
{
    if (m_UpdateUSBTaskDataListCancelled) {
        m_ShowTaskDataList = false;
        m_USBTaskDataListValid = false;
        m_UpdateUSBTaskDataListCancelled = false;
    } else {
        m_USBTaskDataFiles = m_UpdateUSBTaskDataListFuture.result();
        for (const QFileInfo &file : qAsConst(m_USBTaskDataFiles))
            m_TaskDataList->AddString(file.dir().dirName());
        m_USBTaskDataListValid = true;
    }
    m_ProgressDialog->HideWindow();
    m_UpdatingUSBTaskDataList = false;
    UpdateDisplay();
}

void TImportTaskData::OnUpdateUSBTaskDataListCancel()
{
    m_UpdateUSBTaskDataListCancelled = true;
}

void TImportTaskData::ShowUpdateUSBTaskDataListInProgress()
{
    if (!m_UpdatingUSBTaskDataList)
        return;
    m_ProgressDialog->SetMessage(tr("Scanning USB device...") + QLatin1Char('\n') + tr("Press \"Cancel\" to abort."));
    m_ProgressDialog->ShowWindow(true);
}

void TImportTaskData::ShowReadInProgress()
{
    if (!m_Reading || m_ReadCancelled)
        return;
    m_ProgressDialog->SetMessage(tr("Reading task data...") + QLatin1Char('\n') + tr("Press \"Cancel\" to abort."));
    m_ProgressDialog->ShowWindow(true);
}

void TImportTaskData::OnProgressCancel()
{
    if (!m_Reading) {
        OnUpdateUSBTaskDataListCancel();
        return;
    }
    // The parse cannot be cut short; what it comes to is let go, and the window is the
    // operator's again at once.
    m_ReadCancelled = true;
    m_ImportPending = false;
    m_ProgressDialog->HideWindow();
}

void TImportTaskData::ShowTaskDataInformation(const QFileInfo &file)
{
    QString path = NoValue();
    QString dateTime = NoValue();
    QString count = NoValue();
    if (file.exists() && file.isFile()) {
        // The folder as the operator knows it, on the drive: where the system mounts the
        // drive is no business of the operator's.
        QString folder = file.absolutePath();
        const QString mount = ConfigManager ? ConfigManager->GetParam(USBMountPathParam).toString() : QString();
        const QString mounted = QDir::cleanPath(mount.isEmpty() ? TSystemSettings::GetExternalDrivePath()
                                                                : TSystemRoot::Resolve(mount));
        if (folder == mounted || folder.startsWith(mounted + QLatin1Char('/')))
            folder.remove(0, mounted.size());
        path = tr("USB:") + (folder.startsWith(QLatin1Char('/')) ? folder : QLatin1Char('/') + folder);
        const bool twentyFour = ConfigManager && ConfigManager->GetParam(TwentyFourHourParam).toBool();
        const int dateFormat = ConfigManager ? int(ConfigManager->GetParam(DateFormatParam).toBool()) : 0;
        const QDateTime modified = file.lastModified();
        dateTime = TUnits::GetDateString(modified.date(), dateFormat) + QLatin1Char(' ')
            + modified.time().toString(twentyFour ? QStringLiteral("h:mm") : QStringLiteral("h:mm ap"));
        // Counted off the GUI thread: a set may be large, and its files are the drive's.
        const QString counted = file.absoluteFilePath();
        if (counted != m_CountedPath || m_CountText.isEmpty()) {
            m_CountedPath = counted;
            m_CountText.clear();
            if (!m_Counting) {
                m_Counting = true;
                QString drive;
                TSystemSettingsProxy().GetExternalDrivePath(drive);
                m_CountFuture = QtConcurrent::run([drive, counted] {
                    SCount count {counted, 0, {}};
                    count.tasks = GetNumberOfTasks(drive, counted, &count.refusal);
                    return count;
                });
                m_CountWatcher.setFuture(m_CountFuture);
            }
        }
        count = m_CountText.isEmpty() ? tr("Counting...") : m_CountText;
    } else {
        m_CountedPath.clear();
    }
    m_FilePathLabel.setText(path);
    m_DateTimeLabel.setText(dateTime);
    m_NumberOfTasksLabel.setText(count);
}

void TImportTaskData::OnCountFinished()
{
    m_Counting = false;
    const SCount counted = m_CountFuture.result();
    // The operator moved on meanwhile: the panel's file is counted now.
    if (counted.path != m_CountedPath) {
        if (!m_CountedPath.isEmpty() && isVisible())
            UpdateDisplay();
        return;
    }
    // A set the import would refuse says so and why: a bare figure would pass for the set's.
    if (!counted.refusal.isEmpty())
        m_CountText = tr("Not counted: %1").arg(counted.refusal);
    else
        m_CountText = QString::number(counted.tasks);
    m_NumberOfTasksLabel.setText(m_CountText);
}

namespace {

// Whether the bytes are one well-formed document whose root is that element, as the
// stack's reader takes a document.
bool ReadsAsDocument(const QByteArray &bytes, const QString &rootCode)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != rootCode)
        return false;
    xml.skipCurrentElement();
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    return !xml.hasError();
}

// Which document of the set the reader could not take, once it refused it without a
// reason: the main file, or a task file it refers to, missing from what was staged or
// not whole.
QString UnreadDocument(const QString &root, const QString &path, const QString &staging)
{
    const QString main = QFileInfo(path).fileName();
    QByteArray bytes;
    QString reason;
    QDomDocument document;
    if (!TDriveReader::ReadAllBelow(root, path, TTaskDataHelper::DriveDocumentBound, bytes, reason)
        || !ReadsAsDocument(bytes, QStringLiteral("ISO11783_TaskData")) || !document.setContent(bytes))
        return reason.isEmpty() ? TImportTaskData::tr("'%1' cannot be read.").arg(main) : reason;
    const QDomNodeList references = document.elementsByTagName(QStringLiteral("XFR"));
    for (int index = 0; index < references.size(); ++index) {
        const QString name = references.at(index).toElement().attribute(QStringLiteral("A"))
            + TSystemSettings::XMLExtension;
        const QFileInfoList staged =
            QDir(staging).entryInfoList({name}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        if (staged.isEmpty())
            return TImportTaskData::tr("'%1' is missing.").arg(name);
        QFile copy(staged.first().absoluteFilePath());
        if (!copy.open(QIODevice::ReadOnly) || !ReadsAsDocument(copy.readAll(), QStringLiteral("XFC")))
            return TImportTaskData::tr("'%1' cannot be read.").arg(staged.first().fileName());
    }
    return TImportTaskData::tr("'%1' holds no task data.").arg(main);
}

} // namespace

int TImportTaskData::GetNumberOfTasks(const QString &root, const QString &path, QString *refusal)
{
    using namespace TC::Task_data::Elements::Client;
    // Counted as the import reads the set, with the stack's own reader: a task the
    // import would not take is not counted, and a set it would refuse is not counted at
    // all. Only the tasks are kept while counting.
    String_filter tasksOnly;
    tasksOnly.set_as_whitelist(true);
    tasksOnly.add(QStringLiteral("TSK"));
    QTemporaryDir staging;
    Element_man manager = Element_man::create();
    QString reason;
    int count = 0;
    if (staging.isValid()
        && TTaskDataHelper::LoadDriveTaskData(manager, root, path, tasksOnly, staging.path(), &reason))
        count = manager.get_client_root().num_tasks();
    else if (refusal)
        *refusal = reason.isEmpty() ? UnreadDocument(root, path, staging.path()) : reason;
    Element_man::destroy(manager);
    return count;
}

void TImportTaskData::OnOk()
{
    if (m_ShowTaskDataList) {
        const int row = m_TaskDataList->GetSelectedRow();
        if (m_USBTaskDataListValid && row >= 0 && row < m_USBTaskDataFiles.size()) {
            m_SelectedFile = m_USBTaskDataFiles.at(row);
            ContinueImport();
        }
        return;
    }
    if (m_FileNavigator->IsFolderHighlighted()) {
        m_FileNavigator->EnterHighlightedFolder();
        return;
    }
    QFileInfo file;
    if (m_FileNavigator->GetFileInfo(m_FileNavigator->GetSelectedRow(), file)) {
        m_SelectedFile = file;
        ContinueImport();
    }
}

void TImportTaskData::OnMouseReleased(int index)
{
    QFileInfo entry;
    if (m_FileNavigator->IsItemSelected(index) && m_FileNavigator->GetFileInfo(index, entry) && entry.isDir())
        m_FileNavigator->EnterFolder(entry.fileName());
}

void TImportTaskData::OnConfirmImportNonFmisAccepted()
{
    m_NonFmisAccepted = true;
    ContinueImport();
}

void TImportTaskData::OnConfirmOverwriteAccepted()
{
    m_OverwriteAccepted = true;
    ContinueImport();
}

void TImportTaskData::OnConfirmationRejected()
{
    m_NonFmisAccepted = false;
    m_OverwriteAccepted = false;
}

void TImportTaskData::OnImportModeChanged()
{
    m_ImportMode = int(m_ImportModeWidget.GetNumericalValue());
}

void TImportTaskData::OnToggleViewClicked()
{
    m_ShowTaskDataList = !m_ShowTaskDataList;
    UpdateDisplay();
}

void TImportTaskData::ContinueImport()
{
    // One read and one copy at a time: the new set's reading finishes the import.
    if (m_Copying || m_Reading || IsReloading())
        return;
    m_ImportPending = true;
    const QString path = m_SelectedFile.absoluteFilePath();
    // Read through the walk from the drive's own folder, no larger than a real set, and
    // off the GUI thread: a large set takes seconds to parse.
    QString drive;
    TSystemSettingsProxy().GetExternalDrivePath(drive);
    m_Reading = true;
    m_ReadCancelled = false;
    m_ReadFuture = QtConcurrent::run([drive, path] { return ReadSet(drive, path); });
    m_ReadWatcher.setFuture(m_ReadFuture);
    QTimer::singleShot(ProgressDelayMs, this, &TImportTaskData::ShowReadInProgress);
}

TImportTaskData::SRead TImportTaskData::ReadSet(const QString &drive, const QString &path)
{
    using namespace TC::Task_data::Elements::Client;
    SRead read;
    Element_man manager = Element_man::create();
    // What the document refers to is copied to the console's own drive, which the set is
    // for: the temporary folder may be a small RAM disk.
    const QString internal = TSystemSettings::GetInternalDrivePath();
    const TFileSystemHelper::TStaging staging(internal, internal);
    if (!drive.isEmpty()
        && TTaskDataHelper::LoadDriveTaskData(manager, drive, path, String_filter(), staging.Path(), &read.refusal)) {
        read.valid = true;
        read.hasOrigin = manager.get_client_root().data_xfer_origin().get(read.origin);
    }
    Element_man::destroy(manager);
    return read;
}

void TImportTaskData::OnReadFinished()
{
    m_Reading = false;
    const SRead read = m_ReadFuture.result();
    if (m_ReadCancelled)
        return;
    m_ProgressDialog->HideWindow();
    ContinueWithRead(read);
}

void TImportTaskData::ContinueWithRead(const SRead &read)
{
    const QString path = m_SelectedFile.absoluteFilePath();
    if (!read.valid) {
        if (!read.refusal.isEmpty()) {
            ShowInformation(tr("Importing task data failed.") + QLatin1Char('\n') + read.refusal);
            m_ImportPending = false;
            return;
        }
        m_InvalidTaskDataMessage->ShowWindow(true);
        return;
    }
    const quint8 origin = read.origin;
    if (!read.hasOrigin) {
        qWarning() << "TImportTaskData::ContinueImport: could not read data transfer origin from" << path;
        return;
    }
    if (origin != FmisOrigin && !m_NonFmisAccepted) {
        m_NonFmisMessage->ShowWindow(true);
        return;
    }
    const QString existing = TTaskDataHelper::GetInternalTaskDataXmlPath();
    if (!existing.isEmpty() && QFileInfo::exists(existing) && !m_OverwriteAccepted) {
        m_OverwriteMessage->ShowWindow(true);
        return;
    }

    // The wait needs the task controller's server; without it nothing may change.
    TISO_Manager *iso = IsoManager();
    Iso_manager *stack = iso ? iso->GetIsoManager() : nullptr;
    if (!stack) {
        ShowInformation(tr("Importing task data failed."));
        m_ImportPending = false;
        return;
    }
    // A set may be large, and a save still pending may take its time: the GUI thread goes
    // on drawing while the copy waits for the save and is made.
    m_Copying = true;
    const int mode = m_ImportMode;
    m_CopyFuture = QtConcurrent::run([stack, path, mode] {
        stack->tcsrv().wait_for_save_taskdata(true);
        return ReplaceInternalTaskData(path, mode);
    });
    m_CopyWatcher.setFuture(m_CopyFuture);
}

void TImportTaskData::OnCopyFinished()
{
    m_Copying = false;
    const SReplaced replaced = m_CopyFuture.result();
    TISO_Manager *iso = IsoManager();
    if (replaced.imported) {
        // What was whole is imported; the log learns what was not.
        for (const QString &damage : replaced.damaged) {
            if (UserLogAccessorPtr)
                UserLogAccessorPtr->Log(ImportLogKind, ImportLogFlag, ImportLogLevel, damage,
                                        QStringLiteral("TImportTaskData"));
        }
        m_Damaged = replaced.damaged;
        if (iso) {
            // As the ISO manager resets its task data, with the task controller's reading of
            // the new copy, which parses it whole, on the thread pool. The window stays
            // until the new set is in use: Select Task opened at once lists it, not the
            // old one or none.
            TTaskDataHelper::LoadJobForClientFarmField(QString(), QString(), QString(), QString(), true);
            iso->CreateTaskData(QString());
            const QString internal = TTaskDataHelper::GetInternalTaskDataXmlPath();
            m_Reloading = true;
            m_ReloadFuture = QtConcurrent::run([iso, internal] { iso->CreateTaskData(internal); });
            m_ReloadWatcher.setFuture(m_ReloadFuture);
        } else {
            OnReloadFinished();
        }
    } else {
        ShowInformation(replaced.refusal.isEmpty()
                            ? tr("Importing task data failed.")
                            : tr("Importing task data failed.") + QLatin1Char('\n') + replaced.refusal);
    }
    m_ImportPending = false;
}

void TImportTaskData::OnReloadFinished()
{
    m_Reloading = false;
    HideWindow();
    // The operator learns what was not imported on the main screen.
    if (!m_Damaged.isEmpty())
        ShowInformation(tr("Task data imported. Damaged files:") + QLatin1Char('\n')
                        + m_Damaged.join(QLatin1Char('\n')));
    m_Damaged.clear();
}

TImportTaskData::SReplaced TImportTaskData::ReplaceInternalTaskData(const QString &path, int mode)
{
    SReplaced replaced;
    QStringList &damaged = replaced.damaged;
    QString &refusal = replaced.refusal;
    const QString internal = TSystemSettings::GetInternalDrivePath() + QLatin1Char('/') + TSystemSettings::TaskDataDir;
    const QString former = internal + QLatin1Char('/') + QLatin1String(FormerFilesFolder);
    // The console's task data goes aside first, so that a failed import loses nothing.
    TFileSystemHelper::DeleteDirGeneric(former, true, true);
    QDir().mkpath(former);
    for (const QFileInfo &file : PlainFiles(internal))
        QFile::rename(file.absoluteFilePath(), former + QLatin1Char('/') + file.fileName());

    bool imported = false;
    // Walked from the drive's own folder, so that neither a file nor a folder swapped for a
    // link since the set was read is read through.
    QString drive;
    TSystemSettingsProxy().GetExternalDrivePath(drive);
    if (mode == 1) {
        imported = !drive.isEmpty() && TTaskDataHelper::ImportCodingData(drive, path, &refusal);
    } else {
        // No larger than the room that recording leaves on the console's drive, all files
        // together.
        qint64 room = RecordingStorage::RoomForCopies(internal);
        const QStringList files = TTaskDataHelper::ReadTaskDataFolder(path, drive, &refusal);
        imported = !files.isEmpty() && !drive.isEmpty();
        for (const QString &source : files) {
            const QString destination = internal + QLatin1Char('/') + QFileInfo(source).fileName();
            if (!TFileSystemHelper::FileCopyBelow(drive, source, internal, destination, room, &refusal)) {
                qWarning() << "TImportTaskData::ContinueImport: failed to copy" << source << "to" << destination;
                imported = false;
                break;
            }
            // Never below nothing: a negative bound would be none.
            room = qMax<qint64>(room - QFileInfo(TFileSystemHelper::FileCopyLowerCaseDestFilename(destination)).size(), 0);
        }
        // The main file under the name its copy took.
        if (imported)
            damaged = TTaskDataHelper::TrimDamagedTaskDataFiles(
                TFileSystemHelper::FileCopyLowerCaseDestFilename(internal + QLatin1Char('/') + QFileInfo(path).fileName()),
                QFileInfo(path).absolutePath());
    }

    if (!imported) {
        for (const QFileInfo &file : PlainFiles(internal))
            QFile::remove(file.absoluteFilePath());
        for (const QFileInfo &file : PlainFiles(former))
            QFile::rename(file.absoluteFilePath(), internal + QLatin1Char('/') + file.fileName());
    }
    TFileSystemHelper::DeleteDirGeneric(former, true, true);
    replaced.imported = imported;
    return replaced;
}

void TImportTaskData::OnUsbPresent(bool present)
{
    if (present)
        return;
    // A read still running is let go: the drive it reads is gone.
    if (m_Reading) {
        m_ReadCancelled = true;
        m_ProgressDialog->HideWindow();
    }
    m_InvalidTaskDataMessage->HideWindow();
    m_NonFmisMessage->HideWindow();
    m_OverwriteMessage->HideWindow();
    HideWindow();
    if (m_ImportPending)
        ShowInformation(tr("The USB drive was removed. Importing task data aborted."));
}

void TImportTaskData::paintEvent(QPaintEvent *event)
{
    TTaskWindow::paintEvent(event);
    if (!m_ShowTaskDataList)
        return;
    QPainter painter(this);
    const QRect content = GetContentWidget()->geometry();
    const int half = content.width() / 2;
    const QRect frame(QPoint(content.x() + 5, content.y() + 5),
                      QPoint(content.x() + half - 6, content.y() + content.height() - 6 - TASK_WINDOW_CONTROLS_HEIGHT));
    TRenderUtils::RenderSunkenRect(&painter, frame, sunkenFrameShadowColor, sunkenFrameHighlightColor, clearColor);
}
