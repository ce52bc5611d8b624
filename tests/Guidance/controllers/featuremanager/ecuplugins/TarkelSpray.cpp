// The Tarkel sprayer logic: a main tank's ECU also switches the boom's sections and
// reads the wheel sensor; a boom split between tanks is joined into one logic.

#include "FixtureRecorder.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUWheelSensor.h"

namespace {

// A tank's ECU logic tells when it goes, so that a test sees who freed it.
class TTankECULogic : public TBaseECULogic
{
public:
    using TBaseECULogic::TBaseECULogic;
    ~TTankECULogic() override { FixtureRecordCall("~ECULogic", QString::number(GetBoom())); }
};

} // namespace

FIXTURE_EXPORT void Initialise(void *manager, void *config, void *alarms)
{
    FixtureRecordCall("Initialise", FixturePointer(manager), FixturePointer(config), FixturePointer(alarms));
}

FIXTURE_EXPORT void CreateSprayerMainTank(void *connection, void *thread, int channel, TBaseECURateLogic **rate,
                                          TBaseECULogic **ecu, TBaseECUWheelSensor **wheel,
                                          TBaseECUDeviceLogic **device)
{
    FixtureRecordCall("CreateSprayerMainTank", FixturePointer(connection), FixturePointer(thread),
                      QString::number(channel), FixtureOut(rate), FixtureOut(ecu), FixtureOut(wheel),
                      FixtureOut(device));
    *rate = new TBaseECURateLogic(channel);
    *ecu = new TTankECULogic(channel);
    *wheel = new TBaseECUWheelSensor;
    *device = new TBaseECUDeviceLogic;
}

FIXTURE_EXPORT void CreateSprayerChemInjection(void *connection, void *thread, int channel, TBaseECURateLogic **rate)
{
    FixtureRecordCall("CreateSprayerChemInjection", FixturePointer(connection), FixturePointer(thread),
                      QString::number(channel), FixtureOut(rate));
    *rate = new TBaseECURateLogic(channel);
}

// The parts are recorded by the channels of their logics, "-" for an empty slot.
FIXTURE_EXPORT void CreateSideBySideSprayerLogic(TBaseECULogic **parts, TBaseECULogic **ecu,
                                                 TBaseECUDeviceLogic **device)
{
    QStringList channels;
    for (int i = 0; i < 9; ++i)
        channels.append(parts[i] ? QString::number(parts[i]->GetBoom()) : QStringLiteral("-"));
    FixtureRecordCall("CreateSideBySideSprayerLogic", channels.join(QLatin1Char(' ')), FixtureOut(ecu),
                      FixtureOut(device));
    *ecu = new TBaseECULogic(0);
    *device = new TBaseECUDeviceLogic;
}
