#include "../central/ControllerConsole.h"

#include "TFieldController.h"

// Every check grants and leaves the reason as it was; the far-away alarm stays listed
// with the alarm manager after the controller is gone, and the reference point is unset.
TEST_F(ControllerConsole, TheFieldControllerGrantsEveryCheck)
{
    TVerdaController &controller = Build({0});
    TAlarm *alarm = nullptr;
    {
        TFieldController field;
        EXPECT_EQ(FieldControllerPtr, &field);
        QString reason = QStringLiteral("kept");
        EXPECT_TRUE(field.IsBoundaryRecordingAllowed(reason));
        EXPECT_TRUE(field.IsActiveFieldAcceptable(reason));
        EXPECT_TRUE(field.CheckActiveField());
        EXPECT_EQ(reason, QStringLiteral("kept"));

        const TGeographicPoint point = field.GetReferencePoint()->GetPoint();
        EXPECT_EQ(point.latitude, 360.0);
        EXPECT_EQ(point.longitude, 360.0);
        EXPECT_EQ(point.height, 0.0);

        alarm = field.GetFarAwayAlarm();
        EXPECT_EQ(alarm->GetParamID(), EParamID(13066));
        EXPECT_EQ(alarm->GetPriority(), 2);
        EXPECT_TRUE(alarm->GetAlarmLongString().startsWith(QStringLiteral("The active field is more than 8 ")));
        EXPECT_TRUE(alarm->GetAlarmLongString().endsWith(
            QStringLiteral("away. Ensure the correct field is loaded or create a new field.")));
        EXPECT_FALSE(alarm->IsAlarmTriggered());
    }
    EXPECT_EQ(FieldControllerPtr, nullptr);
    EXPECT_TRUE(controller.m_alarmManager->GetRegisteredAlarms().contains(alarm));
    EXPECT_EQ(alarm->parent(), controller.m_alarmManager);
}
