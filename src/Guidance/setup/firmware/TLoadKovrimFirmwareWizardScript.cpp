#include "TLoadKovrimFirmwareWizard.h"

#include "SetupShared.h"
#include "TBaseECUDrillFoldLogic.h"
#include "TConfigManager.h"
#include "TECU.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"

#include <QXmlStreamWriter>
#include <QtEndian>

namespace {

constexpr int RK62ModuleCountParam = 6569;

// The fields of an ISO 11783 NAME, read from its 64 bits (bit k in bit k mod 8 of byte
// k div 8); bit 48 is reserved.
struct SNameFields
{
    explicit SNameFields(quint64 name)
        : selfConfigurable(name >> 63 & 1)
        , industryGroup(name >> 60 & 0x7)
        , deviceClassInstance(name >> 56 & 0xf)
        , deviceClass(name >> 49 & 0x7f)
        , function(name >> 40 & 0xff)
        , functionInstance(name >> 35 & 0x1f)
        , ecuInstance(name >> 32 & 0x7)
        , manufacturer(name >> 21 & 0x7ff)
        , identity(name & 0x1fffff)
    {
    }

    bool selfConfigurable;
    quint64 industryGroup, deviceClassInstance, deviceClass, function, functionInstance, ecuInstance, manufacturer,
        identity;
};

} // namespace

bool TLoadKovrimFirmwareWizard::WriteUpgradeScript()
{
    if (m_UpgradeFilePath.isEmpty())
        return false;
    QByteArray script;
    QXmlStreamWriter writer(&script);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Script"));
    writer.writeAttribute(QStringLiteral("name"), QStringLiteral("Zephon"));
    writer.writeEmptyElement(QStringLiteral("Debug"));
    writer.writeAttribute(QStringLiteral("filename"), QStringLiteral("debug.txt"));
    writer.writeEmptyElement(QStringLiteral("Report"));
    writer.writeAttribute(QStringLiteral("filename"), QStringLiteral("report.txt"));
    WriteFirmwareElements(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    // Written from the drive's own folder down, never through a link a stick may hold in
    // place of the script or a folder above it. The loader trusts the script it finds:
    // one cut short by a full or pulled drive goes again rather than stand.
    return !writer.hasError()
        && TFileSystemHelper::WriteFileBelow(TSystemSettings::GetExternalDrivePath(), m_UpgradeFilePath, script);
}

QString TLoadKovrimFirmwareWizard::GetNameText(int row, int ecuClass) const
{
    const auto param = [](int id) { return ConfigManager ? ConfigManager->GetParam(EParamID(id)).toString() : QString(); };
    switch (ecuClass) {
    case MasterSecondCPU:
        return param(RK62NameParam + row);
    case IOMainCPU:
    case IOAuxCPU: {
        const int modules = ConfigManager ? ConfigManager->GetParam(EParamID(RK62ModuleCountParam)).toInt() : 0;
        return param(PX47NameParam + row - modules);
    }
    case DrillFoldSlave: {
        TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
        TBaseECUDrillFoldLogic *drillFold = features ? features->GetDrillFoldLogic() : nullptr;
        return drillFold ? QString::number(drillFold->GetSlaveISOName(), 16) : QString();
    }
    default:
        return QString();
    }
}

void TLoadKovrimFirmwareWizard::WriteFirmwareElements(QXmlStreamWriter &writer)
{
    for (const QPair<int, int> &upgrade : qAsConst(m_Upgrades)) {
        const int row = upgrade.first;
        const int option = upgrade.second;
        const int ecuClass = m_ECUClasses.value(row, 0);
        // The master's own firmware goes through the file server, not the loader.
        if (ecuClass == MasterMainCPU)
            continue;
        const QString nameText = GetNameText(row, ecuClass);
        bool read = false;
        const quint64 text = nameText.toULongLong(&read, 16);
        if (!read || text == 0) {
            writer.writeEmptyElement(QStringLiteral("Firmware"));
            writer.writeAttribute(QStringLiteral("name"), nameText);
            continue;
        }
        // The text starts with NAME byte 0.
        const SNameFields name(qbswap(text));
        const bool io = ecuClass == IOMainCPU || ecuClass == IOAuxCPU;
        const QList<int> elementClasses = io && option == UpgradeBoth ? QList<int> {IOMainCPU, IOAuxCPU}
                                                                       : QList<int> {ecuClass};
        const quint64 offset = io && option == UpgradeAuxCPU ? 1 : 0;
        for (int i = 0; i < elementClasses.size(); ++i) {
            const QString classText = TECU::GetECUClassString(elementClasses.at(i));
            writer.writeStartElement(QStringLiteral("Firmware"));
            writer.writeAttribute(QStringLiteral("name"), classText);
            writer.writeAttribute(QStringLiteral("filename"), m_FirmwareFiles.value(elementClasses.at(i)).name);
            writer.writeStartElement(QStringLiteral("Name_mask"));
            writer.writeAttribute(QStringLiteral("description"), classText);
            writer.writeAttribute(QStringLiteral("is_self_configurable"),
                                  name.selfConfigurable ? QStringLiteral("true") : QStringLiteral("false"));
            writer.writeAttribute(QStringLiteral("industry_group"), QString::number(name.industryGroup));
            writer.writeAttribute(QStringLiteral("device_class_instance"), QString::number(name.deviceClassInstance));
            writer.writeAttribute(QStringLiteral("device_class"), QString::number(name.deviceClass));
            writer.writeAttribute(QStringLiteral("function"), QString::number(name.function));
            writer.writeAttribute(QStringLiteral("function_instance"),
                                  QString::number(name.functionInstance + offset + quint64(i)));
            writer.writeAttribute(QStringLiteral("ECU_instance"), QString::number(name.ecuInstance));
            writer.writeAttribute(QStringLiteral("manufacturer_code"), QString::number(name.manufacturer));
            writer.writeAttribute(QStringLiteral("identity_number"), QString::number(name.identity));
            writer.writeEndElement();
            writer.writeEndElement();
        }
    }
}
