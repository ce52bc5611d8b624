#ifndef TINVENTORYMANAGERSHARED_H
#define TINVENTORYMANAGERSHARED_H

// What the source files of the inventory manager share.

#include "TConfigManager.h"

#include <QString>

class QVariant;

namespace InventoryManager {

// The name of the water conservation project in use.
constexpr EParamID WaterProjectParam = EParamID(16462);
// The Ostrel file transfers of the environment setup.
constexpr EParamID OstrelTransfersParam = EParamID(12769);
// The active client, farm and field.
constexpr EParamID ActiveClientParam = EParamID(12713);
constexpr EParamID ActiveFarmParam = EParamID(12714);
constexpr EParamID ActiveFieldParam = EParamID(12715);
// The console type that user settings were saved on.
constexpr EParamID ConsoleTypeParam = EParamID(16435);
// The products set on the nine product channels.
constexpr EParamID FirstChannelProductParam = EParamID(7014);
constexpr int ProductChannels = 9;
// The implement of a job, by name and second name.
constexpr EParamID JobImplementParam = EParamID(14330);
constexpr EParamID JobImplementSecondParam = EParamID(14333);

// A parameter as text; empty without a configuration manager.
QString ParamText(EParamID id);

} // namespace InventoryManager

#endif
