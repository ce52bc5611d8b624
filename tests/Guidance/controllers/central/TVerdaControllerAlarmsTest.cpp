/*
 * Builds a controller with chosen console features and checks the alarms it then holds: their ids,
 * texts, priorities, trouble codes and parents, and whether they exist at all. One table pairs
 * alarms, picked by member pointer, with their expected values; a second pairs features with the
 * groups of alarms they bring. The alarm pointers come from the controller that Build returns, so
 * they have to be read before m_Controller is reset. The last test deals with the time alarm,
 * whose ownership depends on the features.
 */
#include "ControllerConsole.h"

#include "TAlarm.h"
#include "TAlarmManager.h"

namespace {

// One expected alarm. The pointer to member lets the table be written before a controller exists;
// the test applies it to the one it has built. The id is no unique key: 13410 and 13413 stand in
// two rows apiece, told apart by title and trouble code.
struct SAlarmRow
{
    TAlarm *TVerdaController::*member;
    int id;
    const char *title;
    int priority;
    int component;
    int troubleCode;
    int severity;
};

// The controller's own alarms with the values operators and trouble codes see.
const SAlarmRow Rows[] = {
    {&TVerdaController::m_driverStationDirectionAlarm, 13380, "Driver's Station Direction Changed", 4, 2, 40003, 2},
    {&TVerdaController::m_maxGuidelineLengthAlarm, 13063, "Maximum Guideline Length Exceeded", 3, 2, 40009, 2},
    {&TVerdaController::m_pathTooFarAlarm, 13407, "Path Too Far Away", 3, 2, 40010, 2},
    {&TVerdaController::m_guidanceShapefileLoadAlarm, 13410, "Guidance Shapefile Load Fail", 2, 2, 40011, 1},
    {&TVerdaController::m_prescriptionMapLoadAlarm, 13410, "Prescription Map Load Fail", 2, 3, 50434, 1},
    {&TVerdaController::m_obsoleteImplementAlarm, 13413, "Obsolete Implement Profile Loaded", 3, 3, 50433, 2},
    {&TVerdaController::m_implementLoadFailAlarm, 13413, "Implement Profile Load Fail", 2, 3, 50432, 1},
    {&TVerdaController::m_baseStationMismatchAlarm, 13377, "Base Station Location Mismatch", 2, 0, -1, 2},
    {&TVerdaController::m_masterOffAlarm, 13374, "", 2, 0, -1, 2},
    {&TVerdaController::m_nvramFaultAlarm, 13401, "NVRAM Fault Detected", 3, 0, 20022, 2},
};

} // namespace

using TVerdaControllerAlarms = ControllerConsole;

TEST_F(TVerdaControllerAlarms, EachAlarmCarriesItsTextsAndTroubleCode)
{
    // Features 0, 2 and 79 together bring the alarms of the table; with one of them left out some
    // rows would hold null and end the test at the ASSERT below. The wireless alarm, which needs
    // 57, is not in the table.
    TVerdaController &controller = Build({0, 2, 79});
    for (const SAlarmRow &row : Rows) {
        SCOPED_TRACE(row.id);
        const TAlarm *alarm = controller.*row.member;
        ASSERT_NE(alarm, nullptr);
        EXPECT_EQ(alarm->GetParamID(), row.id);
        EXPECT_EQ(alarm->m_DisplayName, QLatin1String(row.title));
        EXPECT_EQ(alarm->GetPriority(), row.priority);
        EXPECT_EQ(alarm->GetAudioType(), 1);
        EXPECT_EQ(alarm->m_DiagnosticComponent, row.component);
        EXPECT_EQ(alarm->m_TroubleCodeNumber, row.troubleCode);
        EXPECT_EQ(alarm->m_Severity, row.severity);
        // As QObject parent the alarm manager deletes the alarm when it is destroyed itself;
        // without that parent the alarm would need another owner.
        EXPECT_EQ(alarm->parent(), controller.m_alarmManager);
    }
    EXPECT_EQ(controller.m_masterOffAlarm->GetDescriptionType(), 1);
    EXPECT_EQ(controller.m_maxGuidelineLengthAlarm->GetAlarmDisplayString(),
              QStringLiteral("Guideline recording was stopped as the maximum line length was reached."));
    EXPECT_EQ(controller.m_maxGuidelineLengthAlarm->GetGoToScreenId(), 1);
    EXPECT_EQ(controller.m_obsoleteImplementAlarm->GetAlarmLongString(),
              QStringLiteral("The active implement is an obsolete legacy profile and may not function correctly. "
                             "Please create a new implement"));
    EXPECT_EQ(controller.m_baseStationMismatchAlarm->GetAlarmLongString(),
              QStringLiteral("Base station location mismatch. Repeatability cannot be guaranteed."));
    const QString portText = QStringLiteral("The system is still trying to open the COM port.  You can either wait "
                                            "or try a system restart.  If this warning still occurs please contact "
                                            "your dealer");
    for (int port = 0; port < 4; ++port) {
        const TAlarm *alarm = controller.m_comPortFailAlarms[port];
        ASSERT_NE(alarm, nullptr);
        // Ids go up by three and trouble codes by one, while the title counts from 1: index 2 has
        // id 13389 + 6 = 13395, code 20020 and the title "COM Port 3 Fail".
        EXPECT_EQ(alarm->GetParamID(), 13389 + 3 * port);
        EXPECT_EQ(alarm->m_DisplayName, QStringLiteral("COM Port %1 Fail").arg(port + 1));
        EXPECT_EQ(alarm->m_TroubleCodeNumber, 20018 + port);
        EXPECT_EQ(alarm->GetAlarmLongString(), portText);
    }
    EXPECT_EQ(controller.m_timeEntryAlarm->GetParamID(), 13012);
    EXPECT_EQ(controller.m_timeEntryAlarm->GetAlarmLongString(),
              QStringLiteral("The local time has been set based on GPS input.  Press the alarm setup button to "
                             "change the time if incorrect."));
}

// The cases turn on a single feature or none, which ties an alarm to the very feature that brings
// it. The COM port, base station and master-off alarms belong to two groups, so they are expected
// with 0 as well as with 2.
TEST_F(TVerdaControllerAlarms, TheFeaturesDecideWhichAlarmsExist)
{
    const struct
    {
        std::set<int> available;
        bool core;
        bool implementProfiles;
        bool guidelines;
        bool wireless;
    } cases[] = {
        {{}, false, false, false, false},
        {{0}, true, false, false, false},
        {{2}, false, true, false, false},
        {{79}, false, false, true, false},
        {{57}, false, false, false, true},
    };
    for (const auto &c : cases) {
        // The first case has an empty set, whose begin() must not be dereferenced, so it is traced
        // as -1.
        SCOPED_TRACE(c.available.size() ? *c.available.begin() : -1);
        TVerdaController &controller = Build(c.available);
        EXPECT_EQ(controller.m_disengageAlarm != nullptr, c.core);
        EXPECT_EQ(controller.m_timeEntryAlarm != nullptr, c.core);
        EXPECT_EQ(controller.m_gpsLostAlarm != nullptr, c.core);
        EXPECT_EQ(controller.m_driverStationDirectionAlarm != nullptr, c.core);
        EXPECT_EQ(controller.m_gpsFirmwareMismatchAlarm != nullptr, c.core);
        EXPECT_EQ(controller.m_guidanceShapefileLoadAlarm != nullptr, c.core);
        EXPECT_EQ(controller.m_prescriptionMapLoadAlarm != nullptr, c.core);
        EXPECT_EQ(controller.m_tarkelFirmwareMismatchAlarm != nullptr, c.implementProfiles);
        EXPECT_EQ(controller.m_obsoleteImplementAlarm != nullptr, c.implementProfiles);
        EXPECT_EQ(controller.m_implementLoadFailAlarm != nullptr, c.implementProfiles);
        for (TAlarm *port : controller.m_comPortFailAlarms)
            EXPECT_EQ(port != nullptr, c.core || c.implementProfiles);
        EXPECT_EQ(controller.m_baseStationMismatchAlarm != nullptr, c.core || c.implementProfiles);
        EXPECT_EQ(controller.m_masterOffAlarm != nullptr, c.core || c.implementProfiles);
        EXPECT_EQ(controller.m_maxGuidelineLengthAlarm != nullptr, c.guidelines);
        EXPECT_EQ(controller.m_pathTooFarAlarm != nullptr, c.guidelines);
        EXPECT_EQ(controller.m_wirelessConnectionLostAlarm != nullptr, c.wireless);
        // The NVRAM alarm hangs on no feature: it is expected even with the empty set.
        EXPECT_NE(controller.m_nvramFaultAlarm, nullptr);
        if (controller.m_wirelessConnectionLostAlarm) {
            EXPECT_EQ(controller.m_wirelessConnectionLostAlarm->parent(), controller.m_alarmManager);
        }
        m_Controller.reset();
    }
}

// The time alarm goes to the alarm manager only on a console with implement profiles;
// elsewhere it is the controller's to the end.
TEST_F(TVerdaControllerAlarms, TheTimeAlarmIsHandedOverWithFeature2Only)
{
    TVerdaController &withProfiles = Build({0, 2});
    EXPECT_EQ(withProfiles.m_timeEntryAlarm->parent(), withProfiles.m_alarmManager);
    // Without feature 2 the time alarm has no parent, so the test takes it into a pointer of its
    // own, declared outside the block because it must outlive the controller.
    std::unique_ptr<TAlarm> kept;
    {
        TVerdaController &without = Build({0});
        EXPECT_EQ(without.m_timeEntryAlarm->parent(), nullptr);
        kept.reset(without.m_timeEntryAlarm);
    }
    m_Controller.reset();
    // Reading the id here is valid only because the controller's destruction leaves the alarm
    // alone. Were it deleted there too, this would read freed memory and kept would delete it a
    // second time.
    EXPECT_EQ(kept->GetParamID(), 13012);
}
