// Detection of new ECUs on the implement bus for the ECU set-up screens and wizards.

#include "TFeatureManager.h"

#include "FeatureManagerParams.h"

#include "TISO_Manager.h"
#include "TJIN_Client.h"
#include "TKovrim_JIN_Client.h"

namespace {

constexpr int TarkelDetection = 0;
constexpr int SeederDetection = 3;
// The links' indexes at the ISO manager.
constexpr int TarkelLink = 0;
constexpr int SeederMasterLink = 1;
// How long each link listens for answers, milliseconds.
constexpr int TarkelDetectionTime = 1000;
constexpr int SeederDetectionTime = 2250;

// Configured seeder modules: the number of slaves (the first is the master's own) and
// of I/O modules, and their NAME texts.
constexpr int SeederSlaveCountParam = 6569;
constexpr int SeederIOCountParam = 6570;
constexpr int SeederSlaveNameParam = 6591;
constexpr int SeederIONameParam = 6645;

// Module kinds in the seeder master link's entries "kind:NAME", and the ECU classes the
// wizards show them as.
constexpr int SeederSlaveModule = 2;
constexpr int SeederIOModule = 3;
constexpr int MasterSlaveClass = 1;
constexpr int SlaveClass = 2;
constexpr int IOModuleClass = 3;

QVariant Value(int id)
{
    return ConfigManager->GetParam(static_cast<EParamID>(id));
}

} // namespace

void TFeatureManager::SetDetectionMode(int mode, bool parameter)
{
    m_detectionMode = mode;
    m_detectionParameter = parameter;
    int link = 0;
    int time = 0;
    switch (mode) {
    case SeederDetection:
        link = SeederMasterLink;
        time = SeederDetectionTime;
        break;
    case TarkelDetection:
        link = TarkelLink;
        time = TarkelDetectionTime;
        break;
    default:
        return;
    }
    if (TISO_Manager_client *client = m_isoManager ? m_isoManager->GetJINClient(link) : nullptr)
        client->StartDiscovery(mode);
    // Without the link nothing was asked; the time-out still reports the outcome.
    m_detectionTimer.start(time);
}

void TFeatureManager::OnECUDetectionTimeout()
{
    // Also when the mode changed to one without detection meanwhile: the timer repeats.
    m_detectionTimer.stop();
    if (m_detectionMode != TarkelDetection && m_detectionMode != SeederDetection)
        return;

    if (m_detectionMode == TarkelDetection) {
        QStringList names;
        if (Value(SimulationParam).toBool()) {
            GetSimulatedECUNames(names);
        } else {
            if (!m_isoManager)
                return;
            if (TISO_Manager_client *link = m_isoManager->GetJINClient(TarkelLink))
                names = link->FinishDiscovery(TarkelDetection);
        }
        QStringList found;
        for (const QString &name : qAsConst(names)) {
            if (!m_knownECUNames.contains(name))
                found.append(name);
        }
        if (found.isEmpty()) {
            emit ECUDetectionFailed();
        } else if (found.size() == 1) {
            // What the link reported is what the console knows from now on.
            m_knownECUNames = names;
            emit ECUDetected(found.first());
        } else {
            emit MultipleNewECUsDetected();
        }
        return;
    }

    TISO_Manager_client *link = m_isoManager ? m_isoManager->GetJINClient(SeederMasterLink) : nullptr;
    const QStringList entries = link ? link->FinishDiscovery(SeederDetection) : QStringList();
    QStringList found;
    for (const QString &entry : entries) {
        if (!m_knownECUNames.contains(entry))
            found.append(entry);
    }
    if (found.size() != 1) {
        if (found.isEmpty())
            emit ECUDetectionFailed();
        else
            emit MultipleNewECUsDetected();
        return;
    }
    const QStringList parts = found.first().split(QLatin1Char(':'));
    const int kind = parts.first().toInt();
    if (kind < 1 || kind > 3) {
        emit ECUDetectionFailed();
        return;
    }
    m_knownECUNames.append(found.first());
    auto *ecu = new TECU;
    if (parts.size() > 1)
        ecu->SetISOName(parts.at(1).toULongLong(nullptr, 16));
    if (kind == SeederSlaveModule) {
        // A single slave on the bus is the master's own.
        if (entries.size() == 1) {
            ecu->SetName(QStringLiteral("Zephon RK-62 1"));
            ecu->SetECUClass(MasterSlaveClass);
        } else {
            ecu->SetName(QStringLiteral("Zephon RK-62 %1").arg(m_detectionCounters[SlaveClass] + 2));
            ecu->SetECUClass(SlaveClass);
        }
    } else if (kind == SeederIOModule) {
        ecu->SetName(QStringLiteral("Zephon PX-47 %1").arg(m_detectionCounters[IOModuleClass] + 1));
        ecu->SetECUClass(IOModuleClass);
    }
    ++m_detectionCounters[ecu->GetECUClass()];
    emit ECUDetected(TECUPtr(ecu));
}

void TFeatureManager::ResetDetectionResults()
{
    m_knownECUNames.clear();
    m_detectionCounters.fill(0);
}

void TFeatureManager::LoadKnownECUs(int mode)
{
    if (mode != SeederDetection)
        return;
    const auto entry = [](int kind, int id) { return QStringLiteral("%1:%2").arg(kind).arg(Value(id).toString()); };
    const int slaves = Value(SeederSlaveCountParam).toInt();
    for (int i = 0; i < slaves; ++i) {
        m_knownECUNames.append(entry(SeederSlaveModule, SeederSlaveNameParam + i));
        ++m_detectionCounters[i == 0 ? MasterSlaveClass : SlaveClass];
    }
    const int ioModules = Value(SeederIOCountParam).toInt();
    for (int i = 0; i < ioModules; ++i) {
        m_knownECUNames.append(entry(SeederIOModule, SeederIONameParam + i));
        ++m_detectionCounters[IOModuleClass];
    }
}

void TFeatureManager::SetDetectionMasterName(int mode, const QString &name)
{
    if (mode != SeederDetection || !m_isoManager)
        return;
    if (auto *link = dynamic_cast<TKovrim_JIN_Client *>(m_isoManager->GetJINClient(SeederMasterLink)))
        link->SetMasterName(name);
}

void TFeatureManager::GetSimulatedECUNames(QStringList &list)
{
    ++m_simulatedECUCount;
    for (int number = 1; number <= m_simulatedECUCount; ++number)
        list.append(QStringLiteral("ECU %1").arg(number));
}
