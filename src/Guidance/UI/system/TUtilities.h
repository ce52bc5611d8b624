#ifndef TUTILITIES_H
#define TUTILITIES_H

#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TMessageDialog.h"

#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <array>

class TAppUserLevels;

// The set-up page "Utilities": provisions an upgrade USB drive with the signing tool,
// resets the ECU system's disk cache, copies the console's logs to USB, and ends the
// program into a factory restore (20) or a deletion of all settings and user data (21),
// which the start-up environment carries out.
class TUtilities : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 88;
    enum ERow
    {
        ProvisionRow,
        ResetSystemRow,
        CopyLogsRow,
        RestoreRow,
        DeleteRow,
        RowCount,
    };
    // The user-level controls of the reset, log-copy and restore rows.
    static constexpr int ResetControl = 168;
    static constexpr int CopyLogsControl = 169;
    static constexpr int RestoreControl = 170;
    // The signing tool's time to finish before it is killed.
    static constexpr int SigningTimeoutMs = 30000;

    TUtilities(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    void MakeSystemConnections() override;
    bool SafeToCloseWindow() override { return true; }
    void RefreshProperties() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    void RestoreSettings() override;

    // The dialogs, null until first used.
    enum EDialog
    {
        ProvisionConfirm,
        ResetConfirm,
        NoUpgradeDrive,
        ProvisionSuccess,
        ProvisionFailure,
        ResetSuccess,
        ResetFailure,
        NoUSBDrive,
        LogsCopied,
        LogsWarning,
        MissingUpgradeFiles,
        RestoreConfirm,
        DeleteConfirm,
        DialogCount,
    };
    TMessageDialog *GetDialog(EDialog dialog) const { return m_dialogs[dialog]; }
    QProcess *GetSigningProcess() const { return m_process; }
    QTimer *GetWaitTimer() const { return m_waitTimer; }
    QString GetSystemName() const;

public slots:
    double OnFinishedEditing() override;
    double OnCancelEditing() override;
    void OnEditOptionCustom(int id) override;

private slots:
    void OnProvisionUSBForUpgrade();
    void OnProvisionUSBForUpgradeConfirmed();
    void OnUSBInsert(bool present);
    void OnUSBProcessError(QProcess::ProcessError processError);
    void OnUSBProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void OnUSBProcessWaitTimeout();
    void OnResetVX3ButtonClicked();
    void ResetVX3ButtonClickedConfirmed();
    void OnCopyLogFilesClicked();
    void OnRestoreFactoryDefaultSettings();
    void OnDeleteSettings();
    void RestoreFactorySettingsButtonClickedConfirmed();
    void DeleteSettingsButtonClickedConfirmed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool CreateMessageDialog(QPointer<TMessageDialog> &dialog, QWidget *parent, const QString &title,
                             const QString &text, TMessageDialog::EMessageDialogType type, bool flag,
                             const QPixmap &icon);
    // A "Confirm" question whose Yes runs the slot.
    void ShowConfirmation(EDialog dialog, const QString &text, void (TUtilities::*onYes)());
    void ShowNotice(EDialog dialog, const QString &title, const QString &text);
    bool HasUpgradeFiles() const;
    void ShowProvisionResult(int kind);
    // The end of a provisioning, once: the first of finished, error and time-out.
    bool EndProvisioning();
    bool CopyFileIfExists(const QString &source, const QString &destination) const;
    bool CopyWirelessLog(const QString &stamp) const;
    bool CopyKernelLog(const QString &stamp) const;
    bool CopyLastOutputLog(const QString &stamp) const;
    bool CopySerialLog(const QString &stamp) const;

    QString m_wirelessLogName;
    QString m_serialLogName;
    QString m_kernelLogName;
    QString m_lastOutputLogName;
    std::array<QPointer<TMessageDialog>, DialogCount> m_dialogs;
    QString m_logWarningHeader;
    bool m_usbPresent = false;
    QProcess *m_process;
    QTimer *m_waitTimer;
    TAppUserLevels *const m_userLevels;
    bool m_provisioning = false;
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
