#ifndef TGPSRECEIVER_H
#define TGPSRECEIVER_H

#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TRestartWarningMessage.h"

#include <QMap>
#include <QPointer>

#include <array>

class TAppUserLevels;

// The set-up page "GPS Receiver Selection": which receiver the console works with, its
// baud rate, the Sable-4's ignition line and keep-alive time, and the firmware upgrade.
// A receiver change waits for the restart confirmation; the other rows apply at once.
class TGPSReceiver : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 83;
    enum ERow
    {
        ReceiverRow = 1,
        FirmwareRow = 2,
        IgnitionRow = 3,
        KeepAliveRow = 4,
        BaudRow = 5,
        RowCount = 6,
    };

    TGPSReceiver(QWidget *parent, TAppUserLevels *userLevels);
    ~TGPSReceiver() override;

    void Setup() override;
    using TInlineEdit::setProperties;
    // Fills every row from the configuration and hands them to the page.
    virtual void setProperties();

    // The place of the configured receiver type in the receiver list; 0 when unlisted.
    int GetCurrentReceiverIndex() const;
    int GetPendingReceiver() const { return m_pendingReceiver; }
    TRestartWarningMessage *GetRestartWarning() const { return m_restartWarning; }
    const TEditProperty &Row(int row) const { return m_rows[std::size_t(row)]; }

signals:
    void UpgradeFirmware();

public slots:
    double OnFinishedEditing() override;
    double OnCancelEditing() override;
    void OnEditOptionCustom(int row) override;
    void OnRestartWarningMessageOK();
    void OnRestartWarningMessageCancel();
    void OnUpgradeFirmware();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void SetBaudRow();
    void SetReceiverRow();

    QMap<int, int> m_receiverIndices;
    QMap<int, int> m_defaultBaudRates;
    int m_pendingReceiver = 2;
    // A child of the main screen, which may go first at shut-down.
    QPointer<TRestartWarningMessage> m_restartWarning;
    TAppUserLevels *m_userLevels;
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
