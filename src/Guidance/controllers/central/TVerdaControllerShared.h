#pragma once

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TUserLogAccessor.h"

#include <QString>
#include <QVariant>

// What the central controller's source files share: the feature and parameter numbers
// that more than one of them reads, and the small helpers they all use. Internal to the
// controller; no other class includes it.
namespace VerdaControllerShared {

constexpr EFeature CoreFeature = EFeature(0);
constexpr EFeature CameraFeature = EFeature(26);
constexpr EFeature OnRoadFeature = EFeature(75);

constexpr EParamID FirstRateChannelTypeParam = EParamID(6816);
constexpr EParamID IntegratedSteeringParam = EParamID(12910);
constexpr EParamID ReceiverModelParam = EParamID(12912);

constexpr int ABLineGuidanceMode = 0;

constexpr int FirstPartnerController = 4;
constexpr int LastPartnerController = 13;
constexpr int HarvesterController = 17;

// The controller's life-cycle entries share one filter.
constexpr int LifeCycleLogMask = 64;

// Writes a user-log entry when the log filter takes it.
inline void LogFiltered(int mask, int kind, int flag, int level, const QString &message, const QString &source)
{
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(mask, kind, flag, level))
        UserLogAccessorPtr->Log(mask, kind, flag, level, message, source);
}

inline void LogLifeCycle(const QString &message, const char *source)
{
    LogFiltered(LifeCycleLogMask, 0, 1, 2, message, QLatin1String(source));
}

template <typename T>
void DeleteAndClear(T *&object)
{
    delete object;
    object = nullptr;
}

} // namespace VerdaControllerShared
