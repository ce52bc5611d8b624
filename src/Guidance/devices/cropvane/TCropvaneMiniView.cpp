#include "TCropvaneMiniView.h"

#include "DevicesNumbers.h"

#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TCropvaneThread.h"
#include "TDeviceControllerServices.h"
#include "TEditItem.h"
#include "TFileSystemHelper.h"
#include "TListWidget.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "ScreenGlobals.h"
#include "TShadowedLabel.h"
#include "TSystemSettings.h"
#include "TTabBar.h"
#include "TTaskWindow.h"
#include "UIColors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QLayoutItem>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr EControl CropvaneControl = EControl(162);
constexpr EParamID LocationParam = EParamID(14381);
constexpr int TabBarX = 12;
constexpr int TabBarY = 25;
constexpr int RefreshInterval = 200;
// The place of each control in its page's column, by which the button setters find it.
constexpr int GridItem = 0;
constexpr int LoginButtonItem = 1;
constexpr int LocationItem = 2;
constexpr int UploadButtonItem = 1;
constexpr int DeleteDownloadsItem = 1;
constexpr int DeleteUploadsItem = 2;

TShadowedLabel *ValueLabel(const QString &text, QWidget *page)
{
    auto *label = new TShadowedLabel(text, page);
    QFont font = label->font();
    font.setPixelSize(14);
    font.setWeight(75);
    label->setFont(font);
    return label;
}

QWidget *LayoutWidget(QWidget *page, int item)
{
    QLayoutItem *const entry = page && page->layout() ? page->layout()->itemAt(item) : nullptr;
    return entry ? entry->widget() : nullptr;
}

} // namespace

TCropvaneMiniView::TCropvaneMiniView(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent),
      m_noFilesDialog(parent, tr("Cropvane Information"), tr("No files to upload"), TMessageDialog::OkDialog, false,
                      QPixmap()),
      m_selectLocationDialog(parent, tr("Cropvane Information"), tr("Select a location to upload files to"),
                             TMessageDialog::OkDialog, false, QPixmap()),
      m_downloadsDialog(parent, tr("Cropvane Information"), QString(), TMessageDialog::OkDialog, false, QPixmap()),
      m_errorDialog(parent, tr("Cropvane Error"), QString(), TMessageDialog::OkDialog, false, QPixmap()),
      m_confirmDeleteDialog(parent, tr("Cropvane Warning"), QString(), TMessageDialog::YesNoDialog, false, QPixmap()),
      m_userLevels(userLevels)
{
    m_tabTexts = {tr("Login"), tr("Upload"), tr("Delete Local Files")};
    m_statusTexts = {tr("Not logged in"), tr("Logging in...."), tr("Logged in")};
    m_uploadButtonTexts = {tr("Login to upload files"), tr("Upload Files"), tr("Uploading %1 of %2"),
                           tr("Deleting local files")};
    m_loginButtonTexts = {tr("Login"), tr("Processing, please wait"), tr("Deleting local files"), tr("Logout")};
    m_deleteQuestions = {tr("Are you sure you want to delete all files downloaded from Cropvane?"),
                         tr("Are you sure you want to delete all files waiting to be uploaded to Cropvane?")};
    m_deleteDownloadsTexts = {tr("Delete downloads"), tr("Processing, please wait")};
    m_deleteUploadsTexts = {tr("Delete pending uploads"), tr("Processing, please wait")};
    m_selectLocationText = tr("<Select Location>");

    m_tabBar = new TTabBar(this, false, true);
    m_tabBar->ReserveTabs(3);
    const char *const tabNames[] = {"WiFi", "Upload", "DeleteTab"};
    for (int tab = LoginTab; tab <= DeleteTab; ++tab) {
        m_tabBar->AddTab(tab, QLatin1String(tabNames[tab]), m_tabTexts[std::size_t(tab)]);
        m_tabBar->GetTabButton(tab)->setObjectName(QLatin1String(tabNames[tab]));
    }
    m_tabBar->move(TabBarX, TabBarY);
    connect(m_tabBar, &TTabBar::TabClicked, this, &TCropvaneMiniView::OnTabButtonClicked);

    m_loginWindow = new TTaskWindow(parent);
    m_loginWindow->installEventFilter(this);

    CreateLoginPage();
    CreateUploadPage();
    CreateDeletePage();

    m_loginWindow->SetTitle(tr("Enter Login Details"));
    QWidget *const content = m_loginWindow->GetContentWidget();
    m_userNameWidget = new TPropertyWidget(content, -1);
    m_userNameWidget->SetPropertyType(TPropertyWidget::TextProperty, nullptr);
    m_userNameWidget->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    m_userNameWidget->SetPropertyName(tr("USERNAME"));
    m_userNameWidget->SetPropertyValue(ConfigManager ? ConfigManager->GetParam(UserNameParam).toString() : QString());
    m_loginWindow->AddWidgetToLayout(m_userNameWidget);
    m_passwordWidget = new TPropertyWidget(content, -1);
    m_passwordWidget->SetPropertyType(TPropertyWidget::TextProperty, nullptr);
    m_passwordWidget->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    m_passwordWidget->SetPropertyName(tr("PASSWORD"));
    // Masked before the value arrives, so that it is never on the screen in clear.
    m_passwordWidget->setAllowHideText(true);
    m_passwordWidget->SetPropertyValue(ConfigManager ? ConfigManager->GetParam(PasswordParam).toString() : QString());
    m_loginWindow->AddWidgetToLayout(m_passwordWidget);

    OnCropvaneMiniViewMakeConnections();
    if (DeviceControllerServices)
        DeviceControllerServices->FollowCropvaneNews(this);
}

// The login window belongs to the parent, which frees it.
TCropvaneMiniView::~TCropvaneMiniView() = default;

void TCropvaneMiniView::Setup()
{
    TMiniWindow::Setup();
    m_loginWindow->SetWindowContentHeight(150);
    m_loginWindow->Setup();
    m_loginWindow->setFixedWidth(308);
    m_loginWindow->move(POPUP_WINDOW_POS_X, m_loginWindow->y());
    connect(m_loginWindow, &TWindow::Ok, this, &TCropvaneMiniView::OkButtonPressed, Qt::UniqueConnection);
    for (TMessageDialog *dialog :
         {&m_noFilesDialog, &m_selectLocationDialog, &m_downloadsDialog, &m_errorDialog, &m_confirmDeleteDialog})
        dialog->Setup();
}

bool TCropvaneMiniView::IsAvailable() const
{
    return m_userLevels && m_userLevels->IsControlAccessible(CropvaneControl);
}

void TCropvaneMiniView::showEvent(QShowEvent *event)
{
    SetTitle(m_tabTexts[std::size_t(m_currentTab)]);
    TMiniWindow::showEvent(event);
}

QWidget *TCropvaneMiniView::GetPage(int tab) const
{
    switch (tab) {
    case LoginTab:
        return m_loginPage;
    case UploadTab:
        return m_uploadPage;
    case DeleteTab:
        return m_deletePage;
    default:
        return nullptr;
    }
}

TPropertyWidget *TCropvaneMiniView::GetLocationWidget() const
{
    return qobject_cast<TPropertyWidget *>(LayoutWidget(m_loginPage, LocationItem));
}

TPushButton *TCropvaneMiniView::GetButton(int tab, int item) const
{
    return qobject_cast<TPushButton *>(LayoutWidget(GetPage(tab), item));
}

QString TCropvaneMiniView::GetStatusText() const
{
    auto *grid = m_loginPage ? qobject_cast<QGridLayout *>(m_loginPage->layout()->itemAt(GridItem)->layout()) : nullptr;
    QLayoutItem *const cell = grid ? grid->itemAtPosition(1, 1) : nullptr;
    auto *label = cell ? qobject_cast<QLabel *>(cell->widget()) : nullptr;
    return label ? label->text() : QString();
}

void TCropvaneMiniView::resizeEvent(QResizeEvent *event)
{
    TMiniWindow::resizeEvent(event);
    for (QWidget *page : {m_loginPage, m_uploadPage, m_deletePage}) {
        if (page)
            FitPage(page);
    }
}

// --- Pages ------------------------------------------------------------------------------

void TCropvaneMiniView::FitPage(QWidget *page) const
{
    const int top = TabBarY + TABBAR_HEIGHT;
    page->move(0, top);
    page->setFixedSize(width(), std::max(0, height() - top));
}

QWidget *TCropvaneMiniView::CreatePage()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    FitPage(page);
    QPalette palette = page->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, regularTextColor);
    page->setPalette(palette);
    return page;
}

void TCropvaneMiniView::CreateLoginPage()
{
    m_loginPage = CreatePage();
    auto *column = static_cast<QVBoxLayout *>(m_loginPage->layout());

    auto *grid = new QGridLayout;
    grid->setContentsMargins(5, 0, 5, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(1, 5);
    TShadowedLabel *const linkCaption = ValueLabel(tr("LINK ID: "), m_loginPage);
    TShadowedLabel *const statusCaption = ValueLabel(tr("STATUS: "), m_loginPage);
    statusCaption->setMinimumHeight(28);
    m_linkIDLabel =
        ValueLabel(DeviceControllerServices ? DeviceControllerServices->GetCropvaneLinkID() : QString(), m_loginPage);
    TShadowedLabel *const status = ValueLabel(m_statusTexts[0], m_loginPage);
    for (TShadowedLabel *value : {m_linkIDLabel, status}) {
        value->setMinimumWidth(50);
        value->setMaximumWidth(200);
    }
    grid->addWidget(linkCaption, 0, 0, Qt::AlignLeft);
    grid->addWidget(statusCaption, 1, 0, Qt::AlignLeft);
    grid->addWidget(m_linkIDLabel, 0, 1);
    grid->addWidget(status, 1, 1);
    column->addLayout(grid);

    auto *login = new TPushButton(m_loginPage, 0, QString());
    login->resize(220, 55);
    login->move(0, 0);
    login->SetToolTip(tr("Login to Cropvane"));
    login->setMinimumSize(100, 55);
    login->setMaximumWidth(500);
    login->SetText(m_loginButtonTexts[0], QStringLiteral("Login"), true, QString(), false);
    connect(login, &TPushButton::Clicked, this, &TCropvaneMiniView::OnShowConnectingDialog);
    column->addWidget(login);

    auto *locations = new TPropertyWidget(m_loginPage, -1);
    locations->setObjectName(QStringLiteral("LocationListButton"));
    locations->SetPropertyName(tr("LOCATION LIST"));
    locations->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    locations->SetPropertyValue(m_selectLocationText);
    locations->setEnabled(false);
    locations->setFixedSize(300, 55);
    locations->setMinimumWidth(100);
    locations->setMaximumWidth(500);
    locations->setToolTip(tr("Select a location for file upload"));
    connect(locations, &TPropertyWidget::ValueChanged, this, &TCropvaneMiniView::OnLocationChanged);
    column->addWidget(locations);
}

void TCropvaneMiniView::CreateUploadPage()
{
    m_uploadPage = CreatePage();
    auto *column = static_cast<QVBoxLayout *>(m_uploadPage->layout());

    m_uploadList = new TListWidget(m_uploadPage);
    m_uploadList->setSelectionMode(QAbstractItemView::MultiSelection);
    FillUploadList();
    column->addWidget(m_uploadList, 0, Qt::AlignTop);

    m_uploadButton = new TPushButton(m_uploadPage, 1, QString());
    m_uploadButton->resize(240, 55);
    m_uploadButton->move(0, 0);
    m_uploadButton->SetToolTip(tr("Click here to upload files to Cropvane"));
    m_uploadButton->setMinimumSize(100, 55);
    m_uploadButton->setMaximumWidth(500);
    m_uploadButton->SetText(m_uploadButtonTexts[LoginToUpload], QStringLiteral("Login to upload files"), true,
                            QString(), false);
    m_uploadButton->setEnabled(false);
    connect(m_uploadButton, &TPushButton::Clicked, this, &TCropvaneMiniView::OnShowUploadDialog);
    column->addWidget(m_uploadButton, 0, Qt::AlignBottom);
    m_uploadPage->hide();

    UseTimer(RefreshInterval);
    connect(GetTimer(), &QTimer::timeout, this, &TCropvaneMiniView::RefreshList);
}

void TCropvaneMiniView::CreateDeletePage()
{
    m_deletePage = CreatePage();
    auto *column = static_cast<QVBoxLayout *>(m_deletePage->layout());
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(10);
    column->addLayout(grid);

    const struct
    {
        const char *name;
        QString toolTip;
        QString text;
        const char *untranslated;
    } rows[] = {
        {"DeleteDownloads", tr("Delete files downloaded from Cropvane"), m_deleteDownloadsTexts[0],
         "Delete downloads"},
        {"DeleteUploads", tr("Delete files waiting to be uploaded to Cropvane"), m_deleteUploadsTexts[0],
         "Delete pending uploads"},
    };
    int id = 0;
    for (const auto &row : rows) {
        auto *button = new TPushButton(m_deletePage, id++, QString());
        button->setObjectName(QLatin1String(row.name));
        button->resize(150, 70);
        button->move(0, 0);
        button->SetToolTip(row.toolTip);
        button->setMinimumHeight(70);
        button->setMaximumWidth(500);
        button->SetText(row.text, QLatin1String(row.untranslated), true, QString(), false);
        button->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter, false);
        button->SetIconPosition(QPoint(5, 12));
        connect(button, &TPushButton::Clicked, this, &TCropvaneMiniView::OnDeleteFilesBtnClicked);
        column->addWidget(button);
    }
    m_deletePage->hide();
}

// --- Button setters ---------------------------------------------------------------------

void TCropvaneMiniView::SetButton(QWidget *page, int item, const QString &text, bool enabled)
{
    auto *button = qobject_cast<TPushButton *>(LayoutWidget(page, item));
    if (!button)
        return;
    button->SetText(text, QString(), false, QString(), false);
    button->setEnabled(enabled);
}

void TCropvaneMiniView::SetLoginButton(const QString &text, bool enabled)
{
    SetButton(m_loginPage, LoginButtonItem, text, enabled);
}

void TCropvaneMiniView::SetUploadButton(const QString &text, bool enabled)
{
    SetButton(m_uploadPage, UploadButtonItem, text, enabled);
}

void TCropvaneMiniView::SetDeleteDownloadsButton(const QString &text, bool enabled)
{
    SetButton(m_deletePage, DeleteDownloadsItem, text, enabled);
}

void TCropvaneMiniView::SetDeleteUploadsButton(const QString &text, bool enabled)
{
    SetButton(m_deletePage, DeleteUploadsItem, text, enabled);
}

void TCropvaneMiniView::SetStatusText(const QString &text)
{
    auto *grid = qobject_cast<QGridLayout *>(m_loginPage->layout()->itemAt(GridItem)->layout());
    QLayoutItem *const cell = grid ? grid->itemAtPosition(1, 1) : nullptr;
    if (auto *label = cell ? qobject_cast<QLabel *>(cell->widget()) : nullptr)
        label->setText(text);
}

void TCropvaneMiniView::SetUploadProgressText()
{
    const QString text = m_uploadButtonTexts[Uploading].arg(m_uploadIndex).arg(m_uploadTotal);
    if (!m_uploadButton)
        return;
    m_uploadButton->SetText(text, QStringLiteral("Uploading %1 of %2").arg(m_uploadIndex).arg(m_uploadTotal), false,
                            QString(), false);
}

// --- Tabs and the upload list -----------------------------------------------------------

void TCropvaneMiniView::OnTabButtonClicked(int buttonid)
{
    m_currentTab = buttonid;
    switch (buttonid) {
    case LoginTab:
        m_deletePage->hide();
        m_uploadPage->hide();
        m_loginPage->show();
        break;
    case UploadTab:
        m_deletePage->hide();
        m_loginPage->hide();
        FillUploadList();
        m_uploadPage->show();
        break;
    case DeleteTab:
        m_loginPage->hide();
        m_uploadPage->hide();
        m_deletePage->show();
        break;
    default:
        break;
    }
    if (buttonid >= LoginTab && buttonid <= DeleteTab)
        SetTitle(m_tabTexts[std::size_t(buttonid)]);
    update();
}

QString TCropvaneMiniView::UploadsFolder()
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneUploadsFolder;
}

QString TCropvaneMiniView::DownloadsFolder()
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneDownloadsFolder;
}

void TCropvaneMiniView::ListUploads()
{
    const QStringList names = QDir(UploadsFolder())
                                  .entryList({QStringLiteral("*") + TSystemSettings::ZIPExtension},
                                             QDir::Files | QDir::NoSymLinks, QDir::Name);
    m_uploadList->clear();
    for (const QString &name : names)
        m_uploadList->AddString(name, 30, 0, QIcon());
}

void TCropvaneMiniView::FillUploadList()
{
    ListUploads();
    m_uploadList->selectAll();
}

void TCropvaneMiniView::RefreshList()
{
    ListUploads();
}

// --- Login and logout -------------------------------------------------------------------

bool TCropvaneMiniView::IsLoggedIn() const
{
    return DeviceControllerServices && DeviceControllerServices->IsCropvaneLoggedIn();
}

void TCropvaneMiniView::SetRequestFlag(bool hold)
{
    if (DeviceControllerServices)
        DeviceControllerServices->SetCropvaneRequestFlag(hold);
}

void TCropvaneMiniView::OnShowConnectingDialog(int)
{
    if (IsLoggedIn())
        emit CropvaneLogout();
    else
        m_loginWindow->ShowWindow(false);
}

void TCropvaneMiniView::OkButtonPressed()
{
    if (ConfigManager) {
        const QString userName = m_userNameWidget->GetPropertyValue();
        if (userName != ConfigManager->GetParam(UserNameParam).toString())
            ConfigManager->SetParam(UserNameParam, userName, true);
        const QString password = m_passwordWidget->GetPropertyValue();
        if (password != ConfigManager->GetParam(PasswordParam).toString())
            ConfigManager->SetParam(PasswordParam, password, true);
    }
    // Without its feature the exchange's thread does not run: a login would wait for good.
    const TCropvaneThread *thread = DeviceControllerServices ? DeviceControllerServices->GetCropvaneThread() : nullptr;
    if (!thread || !thread->isRunning()) {
        SetStatusText(m_statusTexts[0]);
        m_errorDialog.SetMessage(tr("The online exchange is switched off. Switch it on under Setup > System > "
                                    "Features to log in."));
        m_errorDialog.ShowWindow(false);
        return;
    }
    SetStatusText(m_statusTexts[1]);
    UpdateLocationList(true);
    emit CropvaneLogin();
}

// --- Answers of the data-exchange thread ------------------------------------------------

void TCropvaneMiniView::OnCropvaneThreadIsBusy()
{
    SetLoginButton(m_loginButtonTexts[1], false);
    SetDeleteDownloadsButton(m_deleteDownloadsTexts[1], false);
}

void TCropvaneMiniView::OnCropvaneThreadIsIdle()
{
    SetLoginButton(m_loginButtonTexts[IsLoggedIn() ? 3 : 0], true);
    SetDeleteDownloadsButton(m_deleteDownloadsTexts[0], true);
}

void TCropvaneMiniView::OnCropvaneLoggedIn()
{
    SetStatusText(m_statusTexts[2]);
    m_uploadButton->setEnabled(true);
    UpdateLocationList(false);
    SetUploadButton(m_uploadButtonTexts[UploadReady], true);
}

void TCropvaneMiniView::OnCropvaneLoggedOut()
{
    SetStatusText(m_statusTexts[0]);
    m_uploadButton->setEnabled(false);
    UpdateLocationList(true);
}

void TCropvaneMiniView::OnRequestFailed(QString error_message)
{
    m_errorDialog.SetMessage(error_message);
    m_errorDialog.ShowWindow(false);
    if (!IsLoggedIn()) {
        m_uploadButton->setEnabled(false);
        SetStatusText(m_statusTexts[0]);
    }
}

void TCropvaneMiniView::OnNewFilesDownloaded(int completedDownloads, int TotalDownloads)
{
    m_downloadsDialog.SetMessage(tr("Downloaded %1 of %2 new files").arg(completedDownloads).arg(TotalDownloads));
    m_downloadsDialog.ShowWindow(false);
    SetDeleteDownloadsButton(m_deleteDownloadsTexts[0], true);
}

void TCropvaneMiniView::ShowProgress()
{
    // The last archive's report comes just before the finish; the count never passes
    // the archives that were waiting.
    m_uploadIndex = std::min(m_uploadIndex + 1, std::max(m_uploadTotal, 1));
    SetUploadProgressText();
}

void TCropvaneMiniView::OnUploadFilesFinished()
{
    if (m_uploadButton)
        m_uploadButton->SetText(m_uploadButtonTexts[UploadReady], QString(), false, QString(), false);
    OnCancelDeleteUploads();
}

// --- Locations and upload ---------------------------------------------------------------

void TCropvaneMiniView::UpdateLocationList(bool clear)
{
    TPropertyWidget *const widget = GetLocationWidget();
    if (!widget)
        return;
    TDeviceControllerServices *const controller = DeviceControllerServices;
    const int count = clear ? -1 : (controller ? controller->GetCropvaneLocationCount() : 0);
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Minimum = 0;
    item.Maximum = count - 1;
    item.Step = 1;
    for (int i = 0; i < count; ++i) {
        item.Options.append(controller->GetCropvaneLocationName(i));
        item.OptionsAvailable.append(true);
    }
    widget->SetProperties(item);
    m_location = -1;
    QString shown = m_selectLocationText;
    if (count == 1) {
        shown = item.Options.value(0);
        if (ConfigManager)
            ConfigManager->SetParam(LocationParam, shown, true);
        m_location = 0;
    } else if (count > 1) {
        const QString stored = ConfigManager ? ConfigManager->GetParam(LocationParam).toString() : QString();
        for (int i = 0; i < count; ++i) {
            if (item.Options.value(i) == stored) {
                m_location = i;
                shown = stored;
                break;
            }
        }
    }
    widget->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    if (m_location >= 0)
        widget->SetNumericalValue(m_location);
    widget->SetPropertyValue(shown);
    widget->setEnabled(count > 0);
}

void TCropvaneMiniView::OnLocationChanged()
{
    TPropertyWidget *const widget = GetLocationWidget();
    if (!widget)
        return;
    m_location = int(widget->GetNumericalValue());
    if (ConfigManager)
        ConfigManager->SetParam(LocationParam, widget->GetPropertyValue(), true);
}

void TCropvaneMiniView::OnShowUploadDialog(int)
{
    if (m_location < 0) {
        m_selectLocationDialog.ShowWindow(false);
        return;
    }
    m_uploadIndex = 1;
    m_uploadTotal = m_uploadList->GetNumberOfItems();
    if (m_uploadTotal <= 0) {
        m_noFilesDialog.ShowWindow(false);
        return;
    }
    SetUploadProgressText();
    m_uploadButton->setEnabled(false);
    emit CropvaneStartUpload(m_location);
    SetDeleteUploadsButton(m_deleteUploadsTexts[1], false);
}

// --- Deleting local files ---------------------------------------------------------------

void TCropvaneMiniView::OnDeleteFilesBtnClicked(int id)
{
    if (id != 0 && id != 1)
        return;
    disconnect(&m_confirmDeleteDialog, &TMessageDialog::Yes, nullptr, nullptr);
    disconnect(&m_confirmDeleteDialog, &TMessageDialog::No, nullptr, nullptr);
    if (id == 0) {
        // The poll must not fetch files into the folder while the operator decides.
        SetRequestFlag(true);
        SetLoginButton(m_loginButtonTexts[2], false);
        connect(&m_confirmDeleteDialog, &TMessageDialog::Yes, this, &TCropvaneMiniView::OnDeleteDownloads);
        connect(&m_confirmDeleteDialog, &TMessageDialog::No, this, &TCropvaneMiniView::OnCancelDeleteDownloads);
    } else {
        SetUploadButton(m_uploadButtonTexts[DeletingUploads], false);
        connect(&m_confirmDeleteDialog, &TMessageDialog::Yes, this, &TCropvaneMiniView::OnDeleteUploads);
        connect(&m_confirmDeleteDialog, &TMessageDialog::No, this, &TCropvaneMiniView::OnCancelDeleteUploads);
    }
    m_confirmDeleteDialog.SetMessage(m_deleteQuestions[std::size_t(id)]);
    m_confirmDeleteDialog.ShowWindow(false);
}

void TCropvaneMiniView::OnDeleteDownloads()
{
    const QString folder = DownloadsFolder();
    TFileSystemHelper::DeleteDirGeneric(folder, true, true);
    QDir().mkpath(folder);
    OnCancelDeleteDownloads();
}

void TCropvaneMiniView::OnDeleteUploads()
{
    const QString folder = UploadsFolder();
    TFileSystemHelper::DeleteDirGeneric(folder, true, true);
    QDir().mkpath(folder);
    OnCancelDeleteUploads();
}

void TCropvaneMiniView::OnCancelDeleteDownloads()
{
    SetLoginButton(m_loginButtonTexts[IsLoggedIn() ? 3 : 0], true);
    SetRequestFlag(false);
}

void TCropvaneMiniView::OnCancelDeleteUploads()
{
    if (IsLoggedIn())
        SetUploadButton(m_uploadButtonTexts[UploadReady], true);
    else
        SetUploadButton(m_uploadButtonTexts[LoginToUpload], false);
    SetDeleteUploadsButton(m_deleteUploadsTexts[0], true);
}

void TCropvaneMiniView::OnClearEntries(int a)
{
    const QFileInfoList files = QDir(UploadsFolder())
                                    .entryInfoList({QStringLiteral("*") + TSystemSettings::ZIPExtension},
                                                   QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files)
        QFile::remove(file.absoluteFilePath());
    if (a == 1)
        m_uploadList->clear();
}

// --- Connections to the data-exchange thread --------------------------------------------

void TCropvaneMiniView::OnCropvaneMiniViewMakeConnections()
{
    TDeviceControllerServices *const controller = DeviceControllerServices;
    TCropvaneThread *const thread = controller ? controller->GetCropvaneThread() : nullptr;
    if (!thread)
        return;
    // Unique connections: however often the controller restarts the thread, each
    // request and each answer travels once.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    disconnect(thread, nullptr, this, nullptr);
    disconnect(this, &TCropvaneMiniView::CropvaneLogin, thread, nullptr);
    disconnect(this, &TCropvaneMiniView::CropvaneLogout, thread, nullptr);
    disconnect(this, &TCropvaneMiniView::CropvaneStartUpload, thread, nullptr);

    controller->ConnectCropvaneAutoLogin(thread);
    connect(thread, &TCropvaneThread::CropvaneThreadIsBusy, this, &TCropvaneMiniView::OnCropvaneThreadIsBusy,
            Qt::UniqueConnection);
    connect(thread, &TCropvaneThread::CropvaneThreadIsIdle, this, &TCropvaneMiniView::OnCropvaneThreadIsIdle,
            Qt::UniqueConnection);
    connect(thread, &TCropvaneThread::LoggedIn, this, &TCropvaneMiniView::OnCropvaneLoggedIn, Qt::UniqueConnection);
    connect(thread, &TCropvaneThread::LoggedOut, this, &TCropvaneMiniView::OnCropvaneLoggedOut, Qt::UniqueConnection);
    connect(thread, &TCropvaneThread::UploadUpdateProgress, this, &TCropvaneMiniView::ShowProgress,
            Qt::UniqueConnection);
    connect(thread, &TCropvaneThread::UploadFilesFinished, this, &TCropvaneMiniView::OnUploadFilesFinished,
            Qt::UniqueConnection);
    connect(thread, &TCropvaneThread::NewFilesDownloaded, this, &TCropvaneMiniView::OnNewFilesDownloaded,
            Qt::UniqueConnection);
    connect(this, &TCropvaneMiniView::CropvaneLogin, thread, &TCropvaneThread::OnLoginAndGetLocationList, queued);
    connect(this, &TCropvaneMiniView::CropvaneLogout, thread, &TCropvaneThread::OnLogout, queued);
    connect(this, &TCropvaneMiniView::CropvaneStartUpload, thread, &TCropvaneThread::OnStartUpload, queued);
    connect(thread, &TCropvaneThread::RequestFailed, this, &TCropvaneMiniView::OnRequestFailed, Qt::UniqueConnection);

    if (m_linkIDLabel)
        m_linkIDLabel->setText(controller->GetCropvaneLinkID());
    // A login made before the view was connected, the automatic one at start, is shown
    // as it stands.
    if (IsLoggedIn())
        OnCropvaneLoggedIn();
}
