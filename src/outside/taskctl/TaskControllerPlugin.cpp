// The implement logic of ISOBUS implements served by the console's task controller: the
// entry points the feature manager resolves in "libtaskctl.so.1".

#include "TBaseECUDeviceLogic.h"
#include "TBaseECUWheelSensor.h"
#include "TConfigManager.h"
#include "TTCImplement.h"

#include <memory>
#include <vector>

#define TASKCTL_EXPORT extern "C" __attribute__((visibility("default")))

// The plug-in's own copy of the outside ECU-logic library reads the configuration here.
TConfigManager *ConfigManager = nullptr;

namespace {

// The implement and the logics of one configuration. The console forgets some of the
// logics at the tear-down and keeps others until it configures again, so a generation
// lives until the next one begins.
struct SGeneration
{
    std::unique_ptr<TTCImplement> implement;
    std::vector<std::unique_ptr<TBaseECULogic>> booms;
    std::vector<std::unique_ptr<TBaseECURateLogic>> channels;
    std::vector<std::unique_ptr<TBaseECUWheelSensor>> wheels;
    std::unique_ptr<TBaseECUDeviceLogic> device;
};

// Never destroyed at the program's exit: by then the console's objects they would call
// are gone.
SGeneration *Current = nullptr;
SGeneration *Previous = nullptr;

} // namespace

// The feature manager and the ISO manager come as the objects they are: the logic calls
// the one by its meta-object and asks the other for its task-controller pools.
TASKCTL_EXPORT void Initialise(QObject *features, TConfigManager *config, QObject *isoManager, bool, bool, bool, bool,
                               bool)
{
    ConfigManager = config;
    delete Previous;
    Previous = Current;
    Current = new SGeneration;
    Current->implement = std::make_unique<TTCImplement>(features, isoManager);
}

TASKCTL_EXPORT void CreateISOTCInterfaces(int index, TBaseECURateLogic **rate, TBaseECULogic **ecu,
                                          TBaseECUWheelSensor **wheel, TBaseECUDeviceLogic **device)
{
    if (!Current)
        return;
    TTCImplement *implement = Current->implement.get();
    if (rate) {
        Current->channels.push_back(std::make_unique<TTCRateLogic>(index, implement));
        *rate = Current->channels.back().get();
    }
    if (ecu) {
        Current->booms.push_back(std::make_unique<TTCBoomLogic>(index, implement));
        *ecu = Current->booms.back().get();
    }
    if (wheel) {
        Current->wheels.push_back(std::make_unique<TBaseECUWheelSensor>());
        *wheel = Current->wheels.back().get();
    }
    if (device) {
        if (!Current->device)
            Current->device = std::make_unique<TBaseECUDeviceLogic>();
        *device = Current->device.get();
    }
}

TASKCTL_EXPORT void Finalise()
{
    // The implement stops hearing of pools; it and its logics stay until the next
    // configuration, as the console may still hold them.
    if (Current)
        Current->implement->Detach();
}
