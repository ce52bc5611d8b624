/*
 * Declares a page that holds its state twice: plain members carry the settings and the mode, and
 * m_rows carries what the editor shows. Methods that change a setting must keep the two in step.
 * Three flags steer the flow between asynchronous steps: one for a restart under way, one for a
 * reload still due and one for rows that have been described.
 */
#ifndef TSELECTFEATUREWIRELESS_H
#define TSELECTFEATUREWIRELESS_H

#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TMessageDialog.h"
#include "TRestartWarningMessage.h"
#include "TWirelessNetworkWizard.h"
#include "WirelessNetworkTypes.h"

#include <QPointer>
#include <QString>

#include <array>

class TWirelessNetworkManager;
class TWirelessNetworkTools;

// The setup page "Wireless Feature": switches the wireless adaptor between off, client and
// hot spot through the central controller's wireless manager, and edits the hot spot's
// settings under their rules. A running hot spot whose settings change is restarted once
// the operator confirms it.
class TSelectFeatureWireless : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 94;
    // The values index m_rows and are compared with the edited row's number, so their order is
    // also the order of the rows. RowCount must stay last, as it sizes the array.
    enum ERow
    {
        ConnectionRow,
        HotspotRow,
        SSIDRow,
        KeyRow,
        ChannelLimitRow,
        FrequencyRow,
        ChannelRow,
        EncryptionRow,
        AddressRow,
        DhcpStartRow,
        DhcpEndRow,
        RowCount,
    };

    explicit TSelectFeatureWireless(QWidget *parent);
    ~TSelectFeatureWireless() override;

    void Setup() override;
    void MakeSystemConnections() override;
    bool SafeToCloseWindow() override;
    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    // Describes the rows and passes them to the base overload. The using line keeps that overload
    // visible, which this declaration would otherwise hide.
    virtual void setProperties();
    void StoreSettings() override;
    void RestoreSettings() override;

    // This and the other dialog getters return null once the dialog has been destroyed, because
    // QPointer tracks it.
    TRestartWarningMessage *GetRestartWarning() const { return m_restartWarning; }
    TMessageDialog *GetWEPKeyMessage() const { return m_wepKeyMessage; }
    TMessageDialog *GetWPAKeyMessage() const { return m_wpaKeyMessage; }
    TMessageDialog *GetAddressMessage() const { return m_addressMessage; }
    TWirelessNetworkWizard *GetWizard() const { return m_wizard; }
    QString GetSSID() const { return m_ssid; }
    QString GetKey() const { return m_key; }
    QString GetAddress() const { return m_address; }
    int GetChannel() const { return m_channel; }
    int GetChannelLimit() const { return m_channelLimit; }
    int GetEncryption() const { return m_encryption; }
    int GetDhcpStart() const { return m_dhcpStart; }
    int GetDhcpEnd() const { return m_dhcpEnd; }
    bool IsClientOn() const { return m_client != 0; }
    bool IsHotSpotOn() const { return m_hotSpot != 0; }
    bool IsRestartPending() const { return m_restartPending; }

    virtual int GetMaxChannel();
    virtual void ApplyWirelessMode(int client, int hotSpot);
    virtual void UpdateModeRows(int keep);
    virtual void SetHotSpotRowsEnabled(int enabled);
    virtual void SetChannelLimit(int region);
    virtual void SetSSIDFromRow(int);
    virtual void SetKeyFromRow(int);
    virtual void SetFrequency(int band);
    virtual void SetChannel(int channel);
    virtual void SetEncryption(int encryption);
    virtual void SetAddressFromRow(int);
    virtual void SetDhcpStart(int start);
    virtual void SetDhcpEnd(int end);

public slots:
    double OnFinishedEditing() override;
    void OnRestartWarningMessageOK();
    void OnRestartWarningMessageCancel();
    void OnWirelessConnectionComplete(EWirelessNetworkError error);
    void OnWirelessHotSpotComplete(EWirelessNetworkError error);
    void OnWirelessDisconnectComplete();
    void OnWirelessAdaptorPresent(bool is_present);
    void OnWirelessNetworkWizardCancelled(bool isConnected);
    void OnWirelessNetworkWizardFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TWirelessNetworkManager *Manager() const;
    TWirelessNetworkTools *Tools() const;
    void ShowAddressRefused(const QString &filler);
    void AfterWizard();

    int m_channelLimit = 0;
    QString m_ssid;
    QString m_key;
    int m_band = 0;
    int m_channel = 1;
    int m_encryption = 0;
    // The DHCP defaults below fit this address: hosts 2 to 6 lie above its last part, 1.
    QString m_address = QStringLiteral("192.168.1.1");
    // Just the last address part, as is the end; SetDhcpStart keeps it above the last part of
    // m_address.
    int m_dhcpStart = 2;
    int m_dhcpEnd = 6;
    // At most one of m_client and m_hotSpot is non-zero after a completion slot has run.
    int m_client = 0;
    int m_hotSpot = 0;
    // True from the confirmed warning until the disconnect slot has asked for the new start.
    bool m_restartPending = false;
    // Starts true so that the first RestoreSettings with tools at hand loads the stored values.
    bool m_reloadPending = true;
    bool m_rowsBuilt = false;
    QPointer<TRestartWarningMessage> m_restartWarning;
    QPointer<TMessageDialog> m_wepKeyMessage;
    QPointer<TMessageDialog> m_wpaKeyMessage;
    QPointer<TMessageDialog> m_addressMessage;
    QPointer<TWirelessNetworkWizard> m_wizard;
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
