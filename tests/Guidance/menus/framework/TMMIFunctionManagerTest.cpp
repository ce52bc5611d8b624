#include "TMMIFunctionManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct SOwner : TMMIFunctionKey
{
};

QStringList Names(const QVector<TMMIFunctionAssignment> &assignments)
{
    QStringList names;
    for (const TMMIFunctionAssignment &assignment : assignments)
        names.append(assignment.m_ModuleName + QLatin1Char('/') + assignment.m_FunctionName);
    return names;
}

} // namespace

TEST(TMMIFunctionManagerTest, StartsWithTheUnassignedFunctionOnly)
{
    TMMIFunctionManager manager;
    const QVector<TMMIFunctionAssignment> assignments = manager.GetAssignments();
    ASSERT_EQ(assignments.size(), 1);
    const TMMIFunctionAssignment &unassigned = assignments.first();
    EXPECT_TRUE(unassigned.m_ModuleName.isEmpty());
    EXPECT_TRUE(unassigned.m_FunctionName.isEmpty());
    EXPECT_EQ(unassigned.m_Text, QStringLiteral("Unassigned"));
    EXPECT_EQ(unassigned.m_ShortText, QStringLiteral("Unassigned"));
    EXPECT_EQ(unassigned.m_IconName, QStringLiteral("Unassigned"));
    EXPECT_TRUE(unassigned.m_Enabled);
    EXPECT_TRUE(unassigned.m_Selectable);
}

TEST(TMMIFunctionManagerTest, KeepsModulesAndFunctionsInRegistrationOrder)
{
    TMMIFunctionManager manager;
    SOwner home;
    SOwner camera;
    QSignalSpy added(&manager, &TMMIFunctionManager::MMIFunctionAssignmentAdded);

    EXPECT_TRUE(manager.AddFunction("GLOBALHOMESCREEN", "SAVELOAD", "Global Home", "Global Home",
                                    "GlobalHomeScreenMode", &home, true, false));
    EXPECT_TRUE(manager.AddFunction("CAMERA", "CAMERA_0", "Camera 1", "Camera 1", "NavVideoCamera", &camera, true,
                                    false));
    EXPECT_TRUE(manager.AddFunction("GLOBALHOMESCREEN", "OTHER", "Other", "Other", "Icon", &home, false, true));

    EXPECT_EQ(added.count(), 3);
    EXPECT_EQ(Names(manager.GetAssignments()),
              (QStringList {"/", "GLOBALHOMESCREEN/SAVELOAD", "GLOBALHOMESCREEN/OTHER", "CAMERA/CAMERA_0"}));
    const TMMIFunctionAssignment saveLoad = manager.GetAssignments().at(1);
    EXPECT_EQ(saveLoad.m_Text, QStringLiteral("Global Home"));
    EXPECT_EQ(saveLoad.m_IconName, QStringLiteral("GlobalHomeScreenMode"));
    EXPECT_TRUE(saveLoad.m_Enabled);
    EXPECT_FALSE(saveLoad.m_Selectable);
}

TEST(TMMIFunctionManagerTest, AFunctionBelongsToItsFirstOwner)
{
    TMMIFunctionManager manager;
    SOwner first;
    SOwner second;
    ASSERT_TRUE(manager.AddFunction("M", "f", "First", "F", "IconA", &first, true, true));
    QSignalSpy added(&manager, &TMMIFunctionManager::MMIFunctionAssignmentAdded);

    EXPECT_FALSE(manager.AddFunction("M", "f", "Second", "S", "IconB", &second, false, false));
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(manager.GetAssignments().at(1).m_Text, QStringLiteral("First"));

    // The owner itself may change its function, and the same name in another module is
    // another function.
    EXPECT_TRUE(manager.AddFunction("M", "f", "Renamed", "R", "IconC", &first, false, true));
    EXPECT_TRUE(manager.AddFunction("N", "f", "Second", "S", "IconB", &second, true, true));
    EXPECT_EQ(added.count(), 2);
    const QVector<TMMIFunctionAssignment> assignments = manager.GetAssignments();
    ASSERT_EQ(assignments.size(), 3);
    EXPECT_EQ(assignments.at(1).m_Text, QStringLiteral("Renamed"));
    EXPECT_FALSE(assignments.at(1).m_Enabled);
    EXPECT_EQ(assignments.at(2).m_ModuleName, QStringLiteral("N"));
}
