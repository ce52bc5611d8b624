#ifndef TLOADKOVRIMFIRMWAREWIZARD_H
#define TLOADKOVRIMFIRMWAREWIZARD_H

#include "TLoadFirmwareWizard.h"

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>

class QThread;
class QXmlStreamWriter;
class TFileHashTask;
class TMessageDialog;
class TProgressDialog;

// How the chosen firmware set reaches the seeder's ECUs.
enum EUpgradeMode
{
    // Only a master's firmware (the RK-62 master or the drill-fold master), through the
    // console's file server.
    eMasterOnly = 0,
    // Only other CPUs, through the upgrade script and the restart into the loader.
    eOthersOnly = 1,
    // The master first, then the others through the script.
    eMasterThenOthers = 2,
    // The advanced master package, through the file server.
    eAdvancedMaster = 3,
    // Nothing chosen.
    eNoUpgrade = 4,
};
Q_DECLARE_METATYPE(EUpgradeMode)

// Loads the firmware set of the Zephon seeder ECUs from a folder of the USB drive: from
// the operator's choice per ECU it knows which files it needs and how the upgrade runs,
// checks the folder, and reports the master firmware's name on the file server and its
// digest. The CPUs the console does not upgrade itself are handed to the firmware loader
// through the upgrade script "KovrimUpgrade.xml" in that folder.
class TLoadKovrimFirmwareWizard : public TLoadFirmwareWizard
{
    Q_OBJECT

public:
    // Table row -> {the row, upgrade option}; options 1 "Upgrade Main CPU", 2 "Upgrade
    // Aux CPU", 3 "Upgrade both", 4 "Advanced upgrade".
    using TUpgradeMap = QMap<int, QPair<int, int>>;
    // Table row -> ECU class.
    using TClassMap = QMap<int, int>;

    struct SFirmwareFile
    {
        QString name;
        bool required = false;
    };

    // The ECU classes, which are also the ids of their firmware files.
    enum EECUClass
    {
        MasterMainCPU = 1,
        MasterSecondCPU = 2,
        IOMainCPU = 3,
        IOAuxCPU = 4,
        DrillFoldMaster = 9,
        DrillFoldSlave = 10,
        AdvancedMasterPackage = 11,
    };
    enum EUpgradeOption
    {
        UpgradeMainCPU = 1,
        UpgradeAuxCPU = 2,
        UpgradeBoth = 3,
        AdvancedUpgrade = 4,
    };

    static const QString UpgradeScriptName;
    static constexpr int MaxDirectoryPartLength = 31;
    static constexpr int MaxFileServerNameLength = 79;
    // The largest master package the console digests: far more than an ECU's flash holds,
    // so that a package of a sparse file or of a device's endless bytes ends in a refusal.
    static constexpr qint64 MaxPackageBytes = qint64(256) * 1024 * 1024;

    explicit TLoadKovrimFirmwareWizard(QWidget *parent);
    ~TLoadKovrimFirmwareWizard() override;

    void Setup() override;

    void SetUpgrades(const TUpgradeMap &upgrades);
    void SetECUClasses(const TClassMap &classes);
    // Decides the mode and the finish page's text; the owner shows the wizard then.
    void PrepareUpgrade();
    virtual void DetermineUpgradeMode();
    bool UsesMasterPackage() const;
    bool NeedsUpgradeScript() const;
    EUpgradeMode GetUpgradeMode() const { return m_UpgradeMode; }
    SFirmwareFile GetFirmwareFile(int id) const { return m_FirmwareFiles.value(id); }
    QString GetMasterFirmwarePath() const { return m_MasterFirmwarePath; }
    // The master firmware's path on the first removable file-server volume, in the file
    // server's form ("\\volume\folder\file").
    QString GetMasterFirmwareFSName() const;
    TMessageDialog *GetUSBWriteFailedDialog() const { return m_USBWriteFailedDialog; }
    // The digest's progress, shown while the master package is read off the GUI thread.
    TProgressDialog *GetHashProgressDialog() const { return m_HashProgress; }
    // The master package is being digested; Okay reports when it is.
    bool IsHashing() const { return m_Hashing; }

    // Whether the selection needs the firmware file of that id.
    static bool IsFirmwareFileNeeded(const TUpgradeMap &upgrades, const TClassMap &classes, int fileId);

    // Writes the upgrade script at the path the marker names; true only when the whole
    // document is in place.
    bool WriteUpgradeScript();

signals:
    void LoadKovrimFirmwareCompleted(EUpgradeMode upgradeMode, const QString &masterFirmwareFSName,
                                     const QByteArray &masterFirmwareChecksum);

public slots:
    // Okay on the finish page: the marker, then the master package's digest, taken off
    // the GUI thread from the drive's own folder, then the report to the owner. A package
    // refused (a link, no plain file, past MaxPackageBytes) ends on the failure page with
    // the reason, and nothing is reported.
    void OnOk() override;
    // The script, the ECUs told of the restart, and the restart into the loader; a script
    // or marker that could not be written says so and keeps the console running.
    void ExitToUpgradeFirmware() override;

protected:
    bool AcceptSelection() override;
    void WriteFirmwareElements(QXmlStreamWriter &writer);
    // The blocking pause that lets the ECUs act on the restart news before the console ends.
    virtual void WaitForECUs();

private slots:
    void OnHashFinished(int result, const QByteArray &digest, const QString &refusal);
    void OnHashCancelled();
    void ShowHashProgress();

private:
    void Complete(const QByteArray &checksum);
    // The NAME text of the entry's ECU class: 16 hex digits, NAME byte 0 first.
    QString GetNameText(int row, int ecuClass) const;

    TUpgradeMap m_Upgrades;
    TClassMap m_ECUClasses;
    QMap<int, SFirmwareFile> m_FirmwareFiles;
    TMessageDialog *m_USBWriteFailedDialog;
    QString m_MasterFirmwarePath;
    QString m_MasterFirmwareFSName;
    EUpgradeMode m_UpgradeMode = eMasterOnly;
    // Whether the last Okay put the marker in place.
    bool m_MarkerWritten = false;
    // The digest's worker and its thread, made at the first Okay that needs them.
    QThread *m_HashThread = nullptr;
    TFileHashTask *m_HashTask = nullptr;
    TProgressDialog *m_HashProgress;
    bool m_Hashing = false;
    bool m_HashCancelled = false;
};

#endif
