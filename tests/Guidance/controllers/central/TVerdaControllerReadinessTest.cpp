#include "ControllerConsole.h"

#include "TSystemSettingsProxy.h"

using TVerdaControllerReadiness = ControllerConsole;

// Before the GPS clock is valid the job cannot be judged: the profiles, the on-road state
// and the implement's controller decide.
TEST_F(TVerdaControllerReadiness, ReadyToApplyWithBothProfilesOfTheirOwnAndAControllerItNeedsNotCheck)
{
    struct Case
    {
        const char *name;
        QString implement;
        QString vehicle;
        int controllerType;
        bool ready;
    };
    const Case cases[] = {
        {"own profiles, no controller", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), 2, true},
        {"default implement", QStringLiteral("Default"), QStringLiteral("Tractor"), 2, false},
        {"no implement", QString(), QStringLiteral("Tractor"), 2, false},
        {"default vehicle", QStringLiteral("Sprayer"), QStringLiteral("Default"), 2, false},
        {"no vehicle", QStringLiteral("Sprayer"), QString(), 2, false},
        // The readiness checks of these controllers are not made: never reported ready.
        {"the makers' ECU", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), 0, false},
        {"ISOBUS", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), 1, false},
        {"the makers' seeder ECU", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), 3, false},
        {"a partner controller", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), 7, false},
        {"a harvester", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), 17, false},
        {"a scraper", QStringLiteral("Sprayer"), QStringLiteral("Tractor"), 14, true},
    };
    TVerdaController &controller = Build({0});
    ASSERT_FALSE(controller.IsGPSTimeValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSystemSettingsProxy settings;
        settings.SetActiveImplement(c.implement);
        settings.SetActiveVehicle(c.vehicle);
        m_Config.SetParam(EParamID(6565), c.controllerType, false);
        bool requestPending = true;
        EXPECT_EQ(controller.IsReadyToApply(&requestPending), c.ready);
        EXPECT_FALSE(requestPending);
    }
    TSystemSettingsProxy().SetActiveVehicle(QString());
}
