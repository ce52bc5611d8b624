#ifndef TSYSTEMINFOMATION_H
#define TSYSTEMINFOMATION_H

#include "TEditItem.h"
#include "TFullWindow.h"

#include <QPixmap>

class QLabel;
class QVBoxLayout;
class TAppUserLevels;
class TEditWidget;
class TInfoBlock;
class TMessageDialog;
class TPushButton;
class TScrollArea;

// What the console knows of itself and of the devices on it, in collapsible blocks that
// refresh every second: the console, the GPS receiver, the steering controller, the
// implement controllers and the wireless network. The software version and brand, the
// BIOS and the receiver firmware go to the user log when first read and on every change.
// Where the brand library allows it, the brand row changes the console's brand.
class TSystemInfomation : public TFullWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 2;

    TSystemInfomation(QWidget *parent, TAppUserLevels *userLevels);
    ~TSystemInfomation() override;

    void Setup() override;
    void ShowWindow(bool restore) override;
    void HideWindow() override;

    void UpdateInformation();
    // The addresses of "eth0"; false (and "N/A" in both) without that interface.
    bool GetEthernetAddresses(QString &mac, QString &ip) const;
    // The addresses and connection of "wlan0"; "N/A" in every text without it. A hot
    // spot's key is never given in clear.
    void GetWirelessInformation(QString &mac, QString &type, QString &ssid, QString &encryption, QString &key,
                                QString &ip) const;
    static QString GetEncryptionTypeText(int type);

    // The blocks as built; null where the console has none.
    TInfoBlock *GetConsoleBlock() const { return m_ConsoleBlock; }
    TInfoBlock *GetGPSBlock() const { return m_GPSBlock; }
    TInfoBlock *GetSteeringBlock() const { return m_SteeringBlock; }
    TInfoBlock *GetTableBlock() const { return m_TableBlock; }
    TInfoBlock *GetWirelessBlock() const { return m_WirelessBlock; }
    TInfoBlock *GetImplementModuleBlock() const { return m_ImplementModuleBlock; }
    int GetTableId() const { return m_TableId; }
    // The brand change controls; null where the brand cannot be changed here.
    TPushButton *GetBrandEditButton() const { return m_BrandEditButton; }
    TEditWidget *GetBrandListWidget() const { return m_BrandListWidget; }
    TMessageDialog *GetBrandDialog() const { return m_BrandDialog; }

public slots:
    void OnRefreshTimeout();
    void OnEditBranding();
    void OnNewBrandSelected(double value);
    void OnConfirmBrandSelection();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetupBrandChange();
    void AddBlock(TInfoBlock *block, const QString &heading, const QString &englishHeading,
                  const QString &secondHeading);
    void SetupImplementTable();
    void UpdateImplementTable();
    void UpdateWireless();
    int ContentWidth() const;

    TAppUserLevels *m_UserLevels;
    TScrollArea *m_ScrollArea = nullptr;
    QWidget *m_Content = nullptr;
    QVBoxLayout *m_ContentLayout = nullptr;
    TInfoBlock *m_ConsoleBlock = nullptr;
    TInfoBlock *m_GPSBlock = nullptr;
    TInfoBlock *m_SteeringBlock = nullptr;
    TInfoBlock *m_TableBlock = nullptr;
    TInfoBlock *m_WirelessBlock = nullptr;
    TInfoBlock *m_ImplementModuleBlock = nullptr;

    // Entry ids; -1 for a row that was not built, so that a write to it reaches no other.
    int m_SoftwareVersionId = -1;
    int m_SoftwareBrandId = -1;
    int m_BiosId = -1;
    int m_PowerControllerId = -1;
    int m_LightbarId = -1;
    int m_TouchscreenId = -1;
    int m_MacId = -1;
    int m_IpId = -1;
    int m_ReceiverTypeId = -1;
    int m_ReceiverFirmwareId = -1;
    int m_ReceiverSerialId = -1;
    int m_ReceiverIdId = -1;
    int m_SteeringTypeId = -1;
    int m_SteeringFirmwareId = -1;
    int m_ModuleMacId = -1;
    int m_ModuleIpId = -1;
    int m_WirelessMacId = -1;
    int m_WirelessTypeId = -1;
    int m_WirelessSsidId = -1;
    int m_WirelessEncryptionId = -1;
    int m_WirelessKeyId = -1;
    int m_WirelessIpId = -1;
    int m_TableId = -1;
    TEditItem m_Columns[4];

    QLabel *m_Fade;
    QPixmap *m_FadePixmap = nullptr;

    TPushButton *m_BrandEditButton = nullptr;
    TEditItem *m_BrandItem = nullptr;
    TEditWidget *m_BrandListWidget = nullptr;
    TMessageDialog *m_BrandDialog = nullptr;
    int m_ChosenBrand = 0;
};

#endif
