#include "TECUSetupWizard.h"

#include "ConsoleAccess.h"
#include "ParamIds.h"
#include "SetupShared.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QStringList>

#include <algorithm>

// Extending the active seeder: tanks added behind the ones it has, a FLEX tank kept as
// the last tank, and a down-force boom. The tanks it had keep their settings.

namespace {

constexpr int DrillControlBoom = 3;
constexpr int ZephonSystem = 1;
constexpr int TankCapacityParam = 6888;
constexpr EParamID TankCountCopyParam = EParamID(9182);
// Two families of ten tank groupings each; the first empty text ends a family.
constexpr int GroupingFamilies[] = {9514, 9534};
constexpr int GroupingsPerFamily = 10;

} // namespace

bool TECUSetupWizard::CanAddDownForce() const
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features || !ConfigManager)
        return false;
    if (features->IsPartnerController() || ConfigManager->GetParam(ParamIds::ZephonSystem).toInt() == ZephonSystem)
        return false;
    return features->GetBoomsOfTypes({DownForceBoom}).isEmpty();
}

void TECUSetupWizard::UpdateEditProgress()
{
    if (m_implementFunction != Seeder)
        return;
    const bool downForce = CanAddDownForce();
    switch (m_step) {
    case AddDownForceStep:
        m_progress = 0.0f;
        break;
    case TanksStep:
        m_progress = downForce ? 33.0f : 0.0f;
        break;
    case ECUSummaryStep:
        m_progress = downForce ? 66.0f : 50.0f;
        break;
    case SaveConfigurationStep:
        m_progress = 100.0f;
        break;
    default:
        break;
    }
}

// A grouping lists 1-based tank numbers, each followed by "/". The FLEX tank moves from
// the number after the tanks the seeder had to the last number; the granular tanks added
// join the grouping.
void TECUSetupWizard::ExtendTankGrouping(QString &grouping) const
{
    const int existing = m_existingTankCount;
    const int last = m_tankCount;
    int first = existing + 1;
    int end = last;
    if (m_flexTank) {
        const QStringList numbers = grouping.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const bool endsWithFlex = !numbers.isEmpty() && numbers.last().toInt() == existing + 1;
        if (endsWithFlex) {
            first = existing + 2;
        } else {
            QStringList parts = grouping.split(QLatin1Char('/'));
            const QString oldFlex = QString::number(existing + 1);
            for (QString &part : parts) {
                if (part == oldFlex)
                    part = QString::number(last);
            }
            grouping = parts.join(QLatin1Char('/'));
            end = last - 1;
        }
    }
    for (int tank = first; tank <= end; ++tank) {
        if (tank >= 1 && tank <= TankSlots && m_tankType[std::size_t(tank - 1)] == GranularTank)
            grouping += QLatin1Char('/') + QString::number(tank);
    }
    grouping.replace(QStringLiteral("//"), QStringLiteral("/"));
}

void TECUSetupWizard::ApplyEditedImplement()
{
    if (!ConfigManager)
        return;
    const int existing = std::clamp(m_existingTankCount, 0, int(TankSlots) - 1);
    const int count = std::clamp(m_tankCount, 0, int(TankSlots));
    auto write = [](int id, const QVariant &value) { ConfigManager->SetParam(EParamID(id), value, true); };

    QString flexName;
    double flexCapacity = 0.0;
    const bool flex = m_flexTank && count < TankSlots;
    if (flex) {
        flexName = ConfigManager->GetParam(EParamID(ParamIds::FirstChannelName + existing)).toString();
        flexCapacity = ConfigManager->GetParam(EParamID(TankCapacityParam + existing)).toDouble();
        m_tankDrive[std::size_t(count)] = 0;
        m_tankCount = count + 1;
    } else {
        m_tankCount = count;
    }
    for (int tank = existing; tank < m_tankCount; ++tank)
        StoreSeederTank(tank);
    if (flex) {
        const int last = m_tankCount - 1;
        m_tankType[std::size_t(last)] = GranularTank;
        write(ParamIds::FirstChannelName + last, flexName);
        write(TankCapacityParam + last, flexCapacity);
        write(ParamIds::FirstChannelType + last, GranularTank);
        // The FLEX tank's old place goes to a new tank; when no tank was added it is still
        // the FLEX tank's own place and keeps its capacity.
        if (last != existing)
            write(TankCapacityParam + existing, ConfigManager->GetDefaultParam(EParamID(TankCapacityParam)));
    }

    if (m_existingTankCount != 1 || flex) {
        for (const int family : GroupingFamilies) {
            for (int index = 0; index < GroupingsPerFamily; ++index) {
                QString grouping = ConfigManager->GetParam(EParamID(family + index)).toString();
                if (grouping.isEmpty())
                    break;
                ExtendTankGrouping(grouping);
                write(family + index, grouping);
            }
        }
    } else {
        StoreDefaultGrouping();
    }

    if (TFeatureManager *features = ConsoleFeatures())
        features->DisconnectImplement();
    ConfigManager->StoreProfile(TConfigManager::ImplementProfile);
    const QString profile = TSystemSettingsProxy().GetActiveImplementPath();
    if (profile.isEmpty())
        return;
    if (m_downForceSupport && CanAddDownForce()) {
        const int booms = ConfigManager->GetParam(ParamIds::BoomCount).toInt();
        // A boom past the last slot would land on the parameters after the boom list.
        if (booms >= 0 && booms < BoomSlots) {
            ConfigManager->SetParamInFile(ParamIds::BoomCount, booms + 1, profile);
            ConfigManager->SetParamInFile(EParamID(ParamIds::FirstBoomName + booms), tr("Down Force"), profile);
            ConfigManager->SetParamInFile(EParamID(ParamIds::FirstBoomType + booms), DrillControlBoom, profile);
            ConfigManager->SetParamInFile(EParamID(ParamIds::FirstBoomSectionCount + booms), 1, profile);
            StoreDrillControlBoom();
        }
    }
    ConfigManager->SetParamInFile(ParamIds::TankCount, unsigned(m_tankCount), profile);
    ConfigManager->SetParamInFile(TankCountCopyParam, unsigned(m_tankCount), profile);
}
