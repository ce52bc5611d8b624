/*
 * Builds two lists for the operator to choose from: the drives a seeder tank can be assigned to,
 * and the implement ECUs present on the ISOBUS. The drive list is computed from the number of
 * detected modules or taken from a fixed table. For the ECUs, GetISOBUSImplementECUs collects the
 * NAMEs and the task data from the ISO manager, and ComposeISOBUSImplementECUs turns them into
 * readable texts, working on its arguments alone.
 */
#include "TECUSetupWizard.h"

#include "IsoNameDetails.h"
#include "JIN_name.h"
#include "ParamIds.h"
#include "SetupShared.h"
#include "TConfigManager.h"
#include "TISO_Manager.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QHash>
#include <QtEndian>

#include <algorithm>

// The drive names of a seeder's tanks and the ISOBUS implement ECUs to choose from.

namespace {

constexpr int RK62ModuleKind = 2;
constexpr int AgriculturalIndustryGroup = 2;

// The drives of one VX-3 ECU: its name and the drive digits it offers.
struct SECUDrives
{
    const char *prefix;
    QVector<int> drives;
};

// Indexed by m_ecuConfiguration, so the sequence of the rows matters. The entries within a row fix
// the positions in the list: in row 4, "QDU-52 - Drive 3" comes seventh after "No Drive".
const QVector<QVector<SECUDrives>> VX3Configurations = {
    {{"QDU-5 - ", {1, 2, 3, 4}}},
    {{"QDU-51 - ", {1, 2, 3, 4}}, {"QDU-52 - ", {1, 2, 3, 4}}},
    {{"QDU-5 - ", {1, 2, 3, 4}}, {"QSU-2 - ", {1, 2}}},
    {{"QDU-5 - ", {1, 2, 3, 4}}, {"QSU-21 - ", {1, 2}}, {"QSU-22 - ", {1, 2}}},
    // The second QDU-5 shares its first two drives with the QSU-2.
    {{"QDU-51 - ", {1, 2, 3, 4}}, {"QSU-2 - ", {1, 2}}, {"QDU-52 - ", {3, 4}}},
    {{"QDU-5 - ", {1, 2, 3, 4}}, {"J7W - ", {1, 2}}},
};

} // namespace

QStringList TECUSetupWizard::BuildDriveNameList(bool zephon)
{
    QStringList names {tr("No Drive")};
    if (zephon) {
        if (m_tankCount == 0)
            return names;
        if (m_editActiveImplement && ConfigManager) {
            // When editing, nothing has been detected, so the counts come from the stored
            // configuration and are changed in the wizard itself. The stored count includes the
            // master: 2 means one further module.
            m_ecuCount = ConfigManager->GetParam(ParamIds::ZephonModuleCount).toInt();
            m_detectedKindCount[RK62ModuleKind] = m_ecuCount - 1;
        }
        // The + 1 is the master module, which has drives too. A stored count of 0 gives no drives
        // at all.
        const int drives = std::min(DrivesPerModule * (m_detectedKindCount[RK62ModuleKind] + 1), MostZephonDrives);
        for (int drive = 0; drive < drives; ++drive)
            names.append(QCoreApplication::translate("QObject", "Zephon RK-62 %1").arg(drive / DrivesPerModule + 1)
                         + QStringLiteral(" - ") + tr("Drive %1").arg(drive % DrivesPerModule + 1));
        return names;
    }
    if (m_ecuConfiguration < 0 || m_ecuConfiguration >= VX3Configurations.size())
        return names;
    for (const SECUDrives &ecu : VX3Configurations[m_ecuConfiguration]) {
        for (const int drive : ecu.drives)
            names.append(QString::fromLatin1(ecu.prefix) + tr("Drive %1").arg(drive));
    }
    return names;
}

QMap<QString, quint64> TECUSetupWizard::ComposeISOBUSImplementECUs(
    const QList<quint64> &names, const TC::Task_data::Elements::Client::Task_data &taskData)
{
    QMap<QString, quint64> ecus;
    if (names.isEmpty())
        return ecus;
    QHash<quint64, QString> designators;
    if (taskData.valid()) {
        for (int index = 0; index < taskData.num_devices(); ++index) {
            const TC::Task_data::Elements::Client::Device device = taskData.get_device(index);
            const QString designator = device.designator().get();
            if (!designator.isEmpty())
                designators.insert(device.master_name(), designator);
        }
    }
    for (const quint64 name : names) {
        if (name == 0)
            continue;
        // The mask drops the top bit of the NAME. For 0xA00C000000000000 the group is 2 and the
        // class 6, so it is kept; 0xA00E000000000000 has class 7 and is passed over.
        const int industryGroup = int((name >> 60) & 7);
        const int deviceClass = int((name >> 49) & 0x7F);
        if (industryGroup != AgriculturalIndustryGroup || deviceClass < 4 || deviceClass > 6)
            continue;
        // The stack's texts read the NAME in the order of its bytes on the bus.
        const JIN_name::RAWNAME raw(qbswap(name));
        QStringList parts;
        for (const QString &part : {designators.value(name), RawnameManufacturerText(raw), RawnameFunctionText(raw)}) {
            if (!part.isEmpty())
                parts.append(part);
        }
        QString text = parts.join(QStringLiteral(", "));
        // The text is the key, so a second ECU with equal texts would replace the first. Its
        // 16-digit NAME is appended to tell them apart.
        if (ecus.contains(text)) {
            parts.append(QStringLiteral("%1").arg(name, 16, 16, QLatin1Char('0')).toUpper());
            text = parts.join(QStringLiteral(", "));
        }
        ecus.insert(text, name);
    }
    return ecus;
}

QMap<QString, quint64> TECUSetupWizard::GetISOBUSImplementECUs() const
{
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
    if (!iso)
        return {};
    const QList<quint64> names = iso->GetDeviceElementList();
    if (names.isEmpty())
        return {};
    TC::Task_data::Elements::Client::Task_data taskData;
    iso->GetTaskData(taskData);
    return ComposeISOBUSImplementECUs(names, taskData);
}
