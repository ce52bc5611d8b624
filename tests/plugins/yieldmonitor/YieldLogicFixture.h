#ifndef YIELDLOGICFIXTURE_H
#define YIELDLOGICFIXTURE_H

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"

#include <QList>

#include <array>
#include <memory>

// A yield logic whose rate channels, boom and device report what the test scripts: the
// feature manager hands out these objects as the yield logic plug-in's would be.
class TScriptedYieldFeatureManager : public TFeatureManager
{
public:
    explicit TScriptedYieldFeatureManager(TConfigManager *config)
        : TFeatureManager(config, nullptr, nullptr, nullptr)
    {
        for (int channel = 0; channel < int(Rates.size()); ++channel)
            Rates[channel] = std::make_unique<TBaseECURateLogic>(channel);
    }

    TBaseECURateLogic *GetRateLogic(int channel) override
    {
        return channel >= 0 && channel < int(Rates.size()) && RatesPresent ? Rates[channel].get() : nullptr;
    }
    TBaseECULogic *GetECULogic(int boom) override { return boom == 0 ? &Boom : nullptr; }
    TBaseECUDeviceLogic *GetDeviceLogic() override { return DevicePresent ? &Device : nullptr; }

    // Sets channel's current value and running total.
    void Report(int channel, float current, float total)
    {
        TTankRateState state;
        state.SetCurrentValue(current);
        state.SetRunningTotal(total);
        Rates[channel]->SetRateState(0, state);
    }

    std::array<std::unique_ptr<TBaseECURateLogic>, 6> Rates;
    TBaseECULogic Boom {0};
    TBaseECUDeviceLogic Device;
    bool RatesPresent = true;
    bool DevicePresent = true;
};

// A configuration store that remembers which parameters were written with notification.
class TRecordingConfig : public TConfigManager
{
public:
    void SetParam(EParamID id, const QVariant &value, bool notify) override
    {
        if (notify)
            Written.append(int(id));
        TConfigManager::SetParam(id, value, notify);
    }

    QList<int> Written;
};

#endif
