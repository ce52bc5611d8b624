#include "TSystemInfomation.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TBaseECULogic.h"
#include "TBrandSpecifics.h"
#include "TCheckedSettings.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TEditWidget.h"
#include "TExpandingCollapsingBlock.h"
#include "TFeatureManager.h"
#include "TGPSAPI.h"
#include "TInfoBlock.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScrollArea.h"
#include "TSteeringAPI.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QNetworkInterface>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

namespace {

constexpr int GPSFeature = 0;
constexpr int ImplementFeature = 2;
constexpr int OtherMakerTankFeature = 31;
constexpr int HotspotFeature = 58;
constexpr int WirelessClientFeature = 59;
constexpr int ImplementModuleControl = 93;
constexpr int BrandStatusChangeable = 3;
constexpr int BrandCount = 9;

// The width of the content's vertical scroll bar as last painted; 0 while it is hidden.
int scrollBarWidth = 0;

bool Available(int feature)
{
    return IsFeatureAvailable(EFeature(feature));
}

bool SystemInfomationEnabled(int feature)
{
    return IsFeatureEnabled(EFeature(feature));
}

TBrandSpecifics *SystemInfomationBrand()
{
    TAppFeatures *features = GetAppFeatures();
    return features ? features->GetBrandSpecifics() : nullptr;
}

bool HasLightbar()
{
    TAppFeatures *features = GetAppFeatures();
    return features && features->GetConsoleCharacteristics() && features->GetConsoleCharacteristics()->HasLightbar();
}

QString NotAvailable()
{
    return TSystemInfomation::tr("N/A");
}

// The values the user log follows: each is logged at its first reading after the start,
// then whenever it changes.
enum ELoggedValue
{
    LoggedSoftwareVersion,
    LoggedSoftwareBrand,
    LoggedBios,
    LoggedReceiverFirmware,
    LoggedValueCount
};

void LogOnChange(ELoggedValue which, const QString &value)
{
    static const char *const keys[LoggedValueCount] = {"Vanta Software Version", "Vanta Software Brand",
                                                        "BIOS Firmware Version", "Receiver Firmware Version"};
    static QString remembered[LoggedValueCount];
    static bool seen[LoggedValueCount] = {};
    static bool notLogged[LoggedValueCount] = {true, true, true, true};
    if (!seen[which]) {
        seen[which] = true;
        remembered[which] = value;
    }
    bool log = false;
    if (notLogged[which]) {
        notLogged[which] = false;
        log = true;
    } else if (value != remembered[which]) {
        remembered[which] = value;
        log = true;
    }
    if (log && ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(255, 0, 1, 15))
        UserLogAccessorPtr->Log(0, 1, 15, value, QLatin1String(keys[which]));
}

QString FirstAddress(const QNetworkInterface &network)
{
    const QList<QNetworkAddressEntry> entries = network.addressEntries();
    return entries.isEmpty() ? NotAvailable() : entries.first().ip().toString();
}

} // namespace

TSystemInfomation::TSystemInfomation(QWidget *parent, TAppUserLevels *userLevels)
    : TFullWindow(parent)
    , m_UserLevels(userLevels)
    , m_Fade(new QLabel(this))
{
    UseTimer(1000);
}

TSystemInfomation::~TSystemInfomation()
{
    delete m_FadePixmap;
    delete m_BrandItem;
}

void TSystemInfomation::Setup()
{
    TFullWindow::Setup();
    SetTitle(tr("System Information"), 0x81);
    connect(GetTimer(), &QTimer::timeout, this, &TSystemInfomation::OnRefreshTimeout);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, FULL_WINDOW_TITLEBAR_HEIGHT, 10, 10);
    m_ScrollArea = new TScrollArea(this, true, false);
    m_ScrollArea->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_ScrollArea);
    m_Content = new QWidget;
    m_Content->installEventFilter(this);
    m_ScrollArea->setWidget(m_Content);
    m_ScrollArea->setWidgetResizable(true);
    m_Content->setAutoFillBackground(false);
    m_ContentLayout = new QVBoxLayout(m_Content);
    m_ContentLayout->setContentsMargins(0, 0, 0, 0);
    m_ContentLayout->setSpacing(0);

    m_ConsoleBlock = new TInfoBlock(nullptr);
    m_GPSBlock = new TInfoBlock(nullptr);
    m_SteeringBlock = new TInfoBlock(nullptr);
    m_TableBlock = new TInfoBlock(nullptr);
    if (Available(WirelessFeature))
        m_WirelessBlock = new TInfoBlock(nullptr);
    m_ImplementModuleBlock = new TInfoBlock(nullptr);

    m_FadePixmap = new QPixmap(1, 13);
    m_FadePixmap->fill(Qt::transparent);
    {
        QPainter painter(m_FadePixmap);
        painter.setPen(Qt::NoPen);
        QLinearGradient gradient(0, 0, 0, 12);
        gradient.setColorAt(0, QColor(0, 0, 0, 0));
        gradient.setColorAt(1, QColor(0, 0, 0, 255));
        painter.setBrush(gradient);
        painter.drawRect(0, 0, 1, 13);
    }
    m_Fade->setAutoFillBackground(false);
    m_Fade->setFixedSize(FULL_WINDOW_WIDTH, 13);
    m_Fade->move(1, height() - 13);
    m_Fade->setScaledContents(true);
    m_Fade->setPixmap(*m_FadePixmap);
    m_Fade->raise();

    TBrandSpecifics *brand = SystemInfomationBrand();
    if (brand && (brand->GetBrandStatus() == BrandStatusChangeable || brand->IsTovan()))
        SetupBrandChange();

    const QString na = NotAvailable();
    const auto row = [&na](TInfoBlock *block, const char *label, QWidget *widget = nullptr) {
        return block->AddEntry(tr(label), na, QLatin1String(label), widget);
    };
    m_SoftwareVersionId = row(m_ConsoleBlock, "Software Version");
    m_SoftwareBrandId = row(m_ConsoleBlock, "Software Brand", m_BrandEditButton);
    m_BiosId = row(m_ConsoleBlock, "BIOS Firmware Version");
    m_PowerControllerId = row(m_ConsoleBlock, "Power Controller Firmware Version");
    if (HasLightbar())
        m_LightbarId = row(m_ConsoleBlock, "Lightbar Firmware Version");
    m_TouchscreenId = row(m_ConsoleBlock, "Touchscreen Firmware Version");
    m_MacId = row(m_ConsoleBlock, "MAC Address");
    m_IpId = row(m_ConsoleBlock, "IP Address");
    AddBlock(m_ConsoleBlock, tr("Console"), QStringLiteral("Console"), tr("Console"));

    if (Available(GPSFeature)) {
        m_ReceiverTypeId = row(m_GPSBlock, "Receiver Type");
        m_ReceiverFirmwareId = row(m_GPSBlock, "Firmware Version");
        m_ReceiverSerialId = row(m_GPSBlock, "Serial Number");
        m_ReceiverIdId = row(m_GPSBlock, "ID");
        AddBlock(m_GPSBlock, tr("GPS Receiver"), QStringLiteral("GPS Receiver"), tr("GPS Receiver"));
        m_SteeringTypeId = row(m_SteeringBlock, "Steering Controller Type");
        m_SteeringFirmwareId = row(m_SteeringBlock, "Firmware Version");
        AddBlock(m_SteeringBlock, tr("Steering Controller"), QStringLiteral("Steering Controller"),
                 tr("Steering Controller"));
    }

    SetupImplementTable();
    if (Available(ImplementFeature)) {
        AddBlock(m_TableBlock, tr("Implement"), QStringLiteral("Implement"), tr("Implement"));
        m_ModuleMacId = row(m_ImplementModuleBlock, "MAC Address");
        m_ModuleIpId = row(m_ImplementModuleBlock, "IP Address");
        AddBlock(m_ImplementModuleBlock, tr("Zephon RK-62 1"), QStringLiteral("Zephon RK-62 1"), tr("Zephon RK-62 1"));
        // Shown at each refresh to whoever may see it.
        m_ImplementModuleBlock->parentWidget()->hide();
    }

    if (m_WirelessBlock) {
        m_WirelessMacId = row(m_WirelessBlock, "MAC Address");
        if (Available(HotspotFeature))
            m_WirelessTypeId = row(m_WirelessBlock, "Type");
        m_WirelessSsidId = m_WirelessBlock->AddEntry(QStringLiteral("SSID"), na, QStringLiteral("SSID"), nullptr);
        m_WirelessEncryptionId = row(m_WirelessBlock, "Encryption");
        if (Available(HotspotFeature))
            m_WirelessKeyId = row(m_WirelessBlock, "Key");
        m_WirelessIpId = row(m_WirelessBlock, "IP Address");
        AddBlock(m_WirelessBlock, tr("Wireless Network"), QStringLiteral("Wireless Network"),
                 tr("Wireless Networking"));
    }
    m_ContentLayout->addStretch(100);
}

void TSystemInfomation::AddBlock(TInfoBlock *block, const QString &heading, const QString &englishHeading,
                                 const QString &secondHeading)
{
    auto *collapsible = new TExpandingCollapsingBlock(m_Content, 0);
    collapsible->SetTitle(heading, englishHeading);
    collapsible->SetDescription(secondHeading);
    collapsible->AddWidget(block);
    m_ContentLayout->addWidget(collapsible, 0, Qt::AlignTop);
}

void TSystemInfomation::SetupImplementTable()
{
    if (Available(ImplementFeature)) {
        const char *headers[] = {"ECU", "Name", "Type", "Firmware Version"};
        for (int column = 0; column < 4; ++column) {
            m_Columns[column].Shown = true;
            m_Columns[column].Title = tr(headers[column]);
        }
    }
    TFeatureManager *features = ConsoleFeatures();
    if (features && features->IsHarvesterController()) {
        m_Columns[0].Shown = false;
        m_Columns[1].Title = tr("ECU Name");
        m_Columns[2].Title = tr("Type");
        m_Columns[3].Title = tr("Firmware Version");
        m_TableId = m_TableBlock->CreateTableEntry(1, 4, m_Columns);
    } else if (Available(ImplementFeature)) {
        switch (ConsoleParam(6564).toInt()) {
        case 0:
            m_TableId = m_TableBlock->CreateTableEntry(ConsoleParam(6571).toInt(), 4, m_Columns);
            break;
        case 1:
            m_TableId = m_TableBlock->CreateTableEntry(ConsoleParam(12187).toInt(), 4, m_Columns);
            break;
        default:
            break;
        }
    }
}

void TSystemInfomation::ShowWindow(bool restore)
{
    UpdateInformation();
    TFullWindow::ShowWindow(restore);
}

void TSystemInfomation::HideWindow()
{
    TFullWindow::HideWindow();
}

void TSystemInfomation::OnRefreshTimeout()
{
    UpdateInformation();
}

void TSystemInfomation::UpdateInformation()
{
    SetupIfRequired();
    QString mac;
    QString ip;
    GetEthernetAddresses(mac, ip);

    TBrandSpecifics *brand = SystemInfomationBrand();
    const QString version = brand ? brand->GetSoftwareVersionBeautified() : QString();
    m_ConsoleBlock->ChangeEntry(m_SoftwareVersionId, version, QString());
    LogOnChange(LoggedSoftwareVersion, version);
    const QString brandName = brand ? brand->GetBrandName() : QString();
    m_ConsoleBlock->ChangeEntry(m_SoftwareBrandId, brandName, QString());
    LogOnChange(LoggedSoftwareBrand, brandName);
    const QString bios = ConsoleParam(14388).toString();
    m_ConsoleBlock->ChangeEntry(m_BiosId, bios, QString());
    LogOnChange(LoggedBios, bios);
    m_ConsoleBlock->ChangeEntry(m_PowerControllerId, ConsoleParam(14391).toString(), QString());
    m_ConsoleBlock->ChangeEntry(m_TouchscreenId, ConsoleParam(14392).toString(), QString());
    m_ConsoleBlock->ChangeEntry(m_MacId, mac, QString());
    m_ConsoleBlock->ChangeEntry(m_IpId, ip, QString());

    // The module's addresses come from the main ECU, which this console's feature
    // manager does not keep: they show as unknown.
    m_ImplementModuleBlock->ChangeEntry(m_ModuleMacId, QStringLiteral("N/A"), QString());
    m_ImplementModuleBlock->ChangeEntry(m_ModuleIpId, QStringLiteral("N/A"), QString());
    if (QWidget *module = m_ImplementModuleBlock->parentWidget())
        module->setVisible(m_UserLevels && m_UserLevels->IsControlAccessible(EControl(ImplementModuleControl)));

    UpdateWireless();
    if (HasLightbar())
        m_ConsoleBlock->ChangeEntry(m_LightbarId, ConsoleParam(14390).toString(), QString());

    TVerdaController *controller = VerdaControllerPtr;
    if (controller)
        m_GPSBlock->ChangeEntry(m_ReceiverTypeId, controller->GetReceiverName(QString(), QString()), QString());
    if (controller && controller->m_gpsAPI) {
        TGPSAPI *receiver = controller->m_gpsAPI;
        const QString firmware = receiver->GetReceiverFirmwareVersionText();
        m_GPSBlock->ChangeEntry(m_ReceiverFirmwareId, firmware, QString());
        LogOnChange(LoggedReceiverFirmware, firmware);
        m_GPSBlock->ChangeEntry(m_ReceiverSerialId, receiver->GetReceiverSerialNumberText(), QString());
        m_GPSBlock->ChangeEntry(m_ReceiverIdId, receiver->GetReceiverIdText(), QString());
    }
    TSteeringAPI *steering = controller ? controller->m_steeringAPI : nullptr;
    m_SteeringBlock->ChangeEntry(m_SteeringTypeId, steering ? steering->GetControllerIdentText() : NotAvailable(),
                                 QString());
    m_SteeringBlock->ChangeEntry(m_SteeringFirmwareId,
                                 steering ? steering->GetControllerVersionText() : NotAvailable(), QString());

    if (ConsoleParam(6578).toInt() == 2)
        UpdateImplementTable();
}

void TSystemInfomation::UpdateImplementTable()
{
    TFeatureManager *features = ConsoleFeatures();
    const QString typeName = features ? features->GetControllerTypeName(ConsoleParam(6565).toInt()) : QString();
    if (features && features->IsHarvesterController()) {
        m_TableBlock->SetTableValue(m_TableId, 0, 2, typeName);
        return;
    }
    switch (ConsoleParam(6564).toInt()) {
    case 0: {
        TBaseECULogic *logic = features ? features->GetECULogic(0) : nullptr;
        const int rows = ConsoleParam(6571).toInt();
        for (int i = 0; i < rows; ++i) {
            m_TableBlock->SetTableValue(m_TableId, i, 0, QString::number(i + 1));
            m_TableBlock->SetTableValue(m_TableId, i, 1, ConsoleParam(6825 + i).toString());
            m_TableBlock->SetTableValue(m_TableId, i, 2, typeName);
            if (logic)
                m_TableBlock->SetTableValue(m_TableId, i, 3, logic->GetFirmwareVersion());
        }
        break;
    }
    case 1: {
        // Two channels of one section pair share a row.
        const int rows = ConsoleParam(12187).toInt();
        int channel = 0;
        for (int r = 0; r < rows; ++r) {
            m_TableBlock->SetTableValue(m_TableId, r, 0, QString::number(r + 1));
            m_TableBlock->SetTableValue(m_TableId, r, 2, typeName);
            QString name = ConsoleParam(6825 + channel).toString();
            if (ConsoleParam(6807 + channel).toString() == ConsoleParam(6808 + channel).toString()) {
                name += QStringLiteral(", ") + ConsoleParam(6826 + channel).toString();
                channel += 2;
            } else {
                channel += 1;
            }
            m_TableBlock->SetTableValue(m_TableId, r, 1, name);
        }
        break;
    }
    default:
        break;
    }
}

void TSystemInfomation::UpdateWireless()
{
    if (!m_WirelessBlock)
        return;
    QString mac, type, ssid, encryption, key, ip;
    GetWirelessInformation(mac, type, ssid, encryption, key, ip);
    m_WirelessBlock->ChangeEntry(m_WirelessMacId, mac, QString());
    m_WirelessBlock->ChangeEntry(m_WirelessSsidId, ssid, QString());
    m_WirelessBlock->ChangeEntry(m_WirelessEncryptionId, encryption, QString());
    m_WirelessBlock->ChangeEntry(m_WirelessIpId, ip, QString());
    if (Available(HotspotFeature)) {
        m_WirelessBlock->ChangeEntry(m_WirelessTypeId, type, QString());
        m_WirelessBlock->ChangeEntry(m_WirelessKeyId, key, QString());
    }
}

bool TSystemInfomation::GetEthernetAddresses(QString &mac, QString &ip) const
{
    const QNetworkInterface network = QNetworkInterface::interfaceFromName(QStringLiteral("eth0"));
    if (!network.isValid()) {
        mac = ip = NotAvailable();
        return false;
    }
    mac = network.hardwareAddress();
    ip = FirstAddress(network);
    return true;
}

void TSystemInfomation::GetWirelessInformation(QString &mac, QString &type, QString &ssid, QString &encryption,
                                               QString &key, QString &ip) const
{
    const QNetworkInterface network = QNetworkInterface::interfaceFromName(QStringLiteral("wlan0"));
    if (!network.isValid()) {
        mac = type = ssid = encryption = key = ip = NotAvailable();
        return;
    }
    mac = network.hardwareAddress();
    if (SystemInfomationEnabled(HotspotFeature)) {
        type = tr("Hotspot");
        ssid = ConsoleParam(14412).toString();
        encryption = GetEncryptionTypeText(ConsoleParam(14416).toInt());
        // The hot spot's key is a secret: the screen tells only that one is set.
        key = ConsoleParam(14416).toInt() != 0 && !ConsoleParam(14413).toString().isEmpty() ? QStringLiteral("********") : NotAvailable();
    } else if (SystemInfomationEnabled(WirelessClientFeature)) {
        type = tr("Connection");
        ssid = ConsoleParam(14395).toString();
        encryption = GetEncryptionTypeText(ConsoleParam(14405).toInt());
        key = NotAvailable();
    } else {
        type = ssid = encryption = key = NotAvailable();
    }
    ip = FirstAddress(network);
}

QString TSystemInfomation::GetEncryptionTypeText(int type)
{
    switch (type) {
    case 0:
        return tr("Open", "Wireless connection encryption type");
    case 1:
        return QStringLiteral("WEP");
    case 2:
        return QStringLiteral("WPA");
    case 3:
        return QStringLiteral("WPA2");
    case 4:
        return QStringLiteral("WPA/WPA2");
    default:
        return NotAvailable();
    }
}

// --- Brand change ---------------------------------------------------------------------

void TSystemInfomation::SetupBrandChange()
{
    TBrandSpecifics *brand = SystemInfomationBrand();
    m_BrandEditButton = new TPushButton(m_ConsoleBlock, QString(), SharedPixmapId(0), SharedPixmapId(1), -1, QString());
    m_BrandEditButton->SetIcon(QStringLiteral("Edit"), QSize(32, 32), true);
    m_BrandEditButton->setToolTip(tr("Change Software Branding"));
    m_BrandEditButton->setFixedSize(40, 40);

    m_BrandItem = new TEditItem;
    m_BrandItem->Kind = TEditItem::ChoiceKind;
    m_BrandItem->Minimum = 0;
    m_BrandItem->Maximum = BrandCount - 1;
    m_BrandItem->Step = 1;
    m_BrandItem->Value = brand->GetBrand();
    for (int number = 0; number < BrandCount; ++number) {
        m_BrandItem->Options.append(BrandHelpers::GetBrandName(number));
        m_BrandItem->OptionsAvailable.setAt(number, TBrandSpecifics::IsBrandSelectable(number));
    }
    m_BrandListWidget = new TEditWidget(MainScreen, *m_BrandItem);
    m_BrandListWidget->Place(QPoint(460, 160), QSize(80, 30), QSize(80, SCREEN_HEIGHT), false);
    m_BrandListWidget->hide();

    m_BrandDialog = new TMessageDialog(this, tr("Confirm Change of Branding"),
                                       brand->GetShutdownAndRestartWarning() + tr("Restart required to change brand."),
                                       TMessageDialog::OkCancelDialog, false, QPixmap());
    connect(m_BrandDialog, &TWindow::Ok, this, &TSystemInfomation::OnConfirmBrandSelection);
    connect(m_BrandEditButton, &QPushButton::clicked, this, &TSystemInfomation::OnEditBranding);
    connect(m_BrandListWidget, &TEditWidget::NewValue, this, &TSystemInfomation::OnNewBrandSelected);
}

void TSystemInfomation::OnEditBranding()
{
    if (m_BrandListWidget) {
        m_BrandListWidget->show();
        m_BrandListWidget->raise();
    }
}

void TSystemInfomation::OnNewBrandSelected(double value)
{
    TBrandSpecifics *brand = SystemInfomationBrand();
    if (!brand || !m_BrandItem)
        return;
    const int running = brand->GetBrand();
    const int picked = int(value);
    // Only a brand the library lets this console take may wait for confirmation.
    if (picked != running && picked >= 0 && picked < BrandCount && TBrandSpecifics::IsBrandSelectable(picked)) {
        m_ChosenBrand = picked;
        m_BrandDialog->ShowWindow(true);
    }
    m_BrandItem->Value = running;
    m_BrandListWidget->SetEditItem(*m_BrandItem);
    m_BrandListWidget->update();
}

void TSystemInfomation::OnConfirmBrandSelection()
{
    TCheckedSettings console(TSystemSettings::GetInternalDrivePath() + QStringLiteral("Console.ini"));
    console.setValue(QStringLiteral("Console/Brand"), m_ChosenBrand);
    console.sync();
    // A brand that did not reach the drive would restart the console into the old one.
    if (console.status() != QSettings::NoError) {
        qWarning("The brand could not be written to %s", qPrintable(console.fileName()));
        return;
    }
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
}

// --- Widths -----------------------------------------------------------------------------

int TSystemInfomation::ContentWidth() const
{
    return width() - 20 - scrollBarWidth;
}

void TSystemInfomation::resizeEvent(QResizeEvent *event)
{
    TFullWindow::resizeEvent(event);
    if (!m_ScrollArea)
        return;
    const QScrollBar *bar = m_ScrollArea->verticalScrollBar();
    m_Content->setFixedWidth(width() - 20 - (bar && bar->isVisible() ? bar->width() : 0));
    m_ScrollArea->setFixedWidth(width() - 20);
}

bool TSystemInfomation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_Content
        || (event->type() != QEvent::Paint && event->type() != QEvent::Move && event->type() != QEvent::Resize))
        return TFullWindow::eventFilter(watched, event);
    if (event->type() == QEvent::Resize)
        m_Fade->setFixedWidth(width());
    if (event->type() == QEvent::Paint) {
        const QScrollBar *bar = m_ScrollArea->verticalScrollBar();
        scrollBarWidth = bar && bar->isVisible() ? bar->width() : 0;
    }
    // Blocks that reach down beside the system toolbar keep clear of it. Widths are set
    // only when they change: a geometry update at every paint would paint again.
    bool changed = false;
    const auto fit = [&changed](QWidget *widget, int width) {
        if (widget->minimumWidth() != width || widget->maximumWidth() != width) {
            widget->setFixedWidth(width);
            changed = true;
        }
    };
    const int reservedWidth = MainScreen ? MainScreen->GetReservedRightWidth() : 0;
    const int reservedHeight = MainScreen ? MainScreen->GetReservedBottomHeight(true) : 0;
    for (int index = 0; index < m_ContentLayout->count(); ++index) {
        QWidget *widget = m_ContentLayout->itemAt(index)->widget();
        if (!widget)
            continue;
        const QPoint corner = widget->mapToGlobal(QPoint(widget->width(), widget->height()));
        if (SCREEN_HEIGHT > 272 && MainScreen && corner.y() > SCREEN_HEIGHT - MainScreen->height()
            && reservedHeight < MainScreen->height())
            fit(widget, width() - SYSTEM_TOOLBAR_BUTTON_OFFSET - reservedWidth);
        else
            fit(widget, ContentWidth());
    }
    fit(m_Content, ContentWidth());
    if (changed)
        updateGeometry();
    return true;
}
