#ifndef TVRCWIZARDSHARED_H
#define TVRCWIZARDSHARED_H

// What the prescription-map wizard's source files share.

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TVerdaController.h"

#include "FeatureQueries.h"

#include <QVariant>

#include <algorithm>
#include <vector>

namespace TC::Task_data::Elements::Client {
class Task;
}

namespace VRCWizard {

// Per-channel parameters are the base plus the channel index 0 to 8.
constexpr int EcuNameParam = 6807;
constexpr int EcuChannelTypeParam = 6816;
constexpr int ChannelNameParam = 6825;
constexpr int TankEnabledParam = 6834;
constexpr int DriveTypeParam = 7343;
constexpr int RateDdiParam = 12380;
constexpr int RescaleParam = 14064;
constexpr int DefaultRateParam = 14073;
constexpr int ProductTypeParam = 6564;
constexpr int ControlModeParam = 6565;
constexpr int RateChannelCountParam = 6571;
constexpr int USUnitsParam = 12743;
// A drive that only watches the rate: it cannot follow a prescription.
constexpr int MonitoringOnlyDrive = 4;

// Data-service downloads: the makers' own and the partner's.
constexpr int CropvaneFeature = 13;
constexpr int ThessorFeature = 12;
constexpr int NitrovaFeature = 96;
constexpr int YaraFeature = 97;

// The role under which a format-list entry keeps its format.
constexpr int FormatRole = Qt::UserRole;

inline QVariant Param(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

inline void SetParam(int id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(id), value, true);
}

inline TFeatureManager *Features()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
}

inline TVRCThread *Thread()
{
    TFeatureManager *features = Features();
    return features ? features->GetVRCThread() : nullptr;
}

inline QString ChannelName(int channel)
{
    return Param(ChannelNameParam + channel).toString();
}

inline bool Contains(const std::vector<QString> &list, const QString &value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether a data service's downloads folder may be shown.
inline bool DownloadsOffered()
{
    return IsFeatureEnabled(EFeature(CropvaneFeature)) || IsFeatureEnabled(EFeature(ThessorFeature));
}

// The label of a task's product with a treatment geometry: "id: designator", or "id:"
// when it has no designator; empty for a product the task does not have.
QString ProductLabel(const TC::Task_data::Elements::Client::Task &task, int product);

} // namespace VRCWizard

#endif
