/*
 * Checks the registry of functions that console keys can run, and the helper that enables them
 * along with a toolbar. Owners register functions under a module and a name; the manager keeps
 * them in a list, announces changes by signals and forwards key events to the owner of the
 * function configured for that key. The key tests therefore need ConfigManager set, while the
 * registry tests work without it. The helper tests drive show, hide, enable and disable, and watch
 * what the manager announces.
 */
#include "TConfigManager.h"
#include "TMMIFunctionManager.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace mmi_function_manager_test {

namespace {

// Logs each callback with the names it received, so one list shows which events arrived, for which
// function and in what order.
struct SOwner : TMMIFunctionKey
{
    void OnMMIFunctionPress(const QString &m, const QString &f) override { calls << "press " + m + "/" + f; }
    void OnMMIFunctionRelease(const QString &m, const QString &f) override { calls << "release " + m + "/" + f; }
    void OnMMIFunctionDoubleClick(const QString &m, const QString &f) override { calls << "double " + m + "/" + f; }
    void OnMMIFunctionDoubleClickTimeout(const QString &m, const QString &f) override
    {
        calls << "double-timeout " + m + "/" + f;
    }
    void OnMMIFunctionHold(const QString &m, const QString &f) override { calls << "hold " + m + "/" + f; }
    void OnMMIFunctionHoldTimeout(const QString &m, const QString &f) override { calls << "hold-timeout " + m + "/" + f; }
    QStringList calls;
};

// Hard key 0 to 3 configured with a module and function.
struct TMMIFunctionKeysTest : ::testing::Test
{
    void SetUp() override { ConfigManager = &config; }
    void TearDown() override { ConfigManager = nullptr; }
    // Key n reads its module from parameter 14472 + n and its function from 14476 + n. With four
    // keys the two ranges end at 14475 and 14479 and do not overlap.
    void Assign(int key, const QString &module, const QString &function)
    {
        config.SetParam(EParamID(14472 + key), module, false);
        config.SetParam(EParamID(14476 + key), function, false);
    }

    TConfigManager config;
    TMMIFunctionManager manager;
    SOwner owner;
};

// Joins module and function with a slash, so the unassigned entry, whose names are both empty,
// appears as "/".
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
    // The manager registers this entry itself, so registered functions start at index 1 in the
    // other tests.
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
    // The list is grouped by module: OTHER was added last but stands before the camera function,
    // because its module was registered first.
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

    // A different owner is refused, and the refusal changes nothing: no signal, and the text stays
    // "First".
    EXPECT_FALSE(manager.AddFunction("M", "f", "Second", "S", "IconB", &second, false, false));
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(manager.GetAssignments().at(1).m_Text, QStringLiteral("First"));

    // The owner itself may change its function, and the same name in another module is
    // another function.
    EXPECT_TRUE(manager.AddFunction("M", "f", "Renamed", "R", "IconC", &first, false, true));
    EXPECT_TRUE(manager.AddFunction("N", "f", "Second", "S", "IconB", &second, true, true));
    // One signal for the owner's own change and one for the new module N; adding an existing
    // function again announces it like a new one.
    EXPECT_EQ(added.count(), 2);
    const QVector<TMMIFunctionAssignment> assignments = manager.GetAssignments();
    ASSERT_EQ(assignments.size(), 3);
    // The owner's change replaced the entry in place, so it is still at index 1.
    EXPECT_EQ(assignments.at(1).m_Text, QStringLiteral("Renamed"));
    EXPECT_FALSE(assignments.at(1).m_Enabled);
    EXPECT_EQ(assignments.at(2).m_ModuleName, QStringLiteral("N"));
}

TEST(TMMIFunctionManagerTest, WithdrawnFunctionsLeaveTheListAndMayBeTakenOver)
{
    TMMIFunctionManager manager;
    SOwner first;
    SOwner second;
    manager.AddFunction("M", "f", "Text", "T", "Icon", &first, true, true);
    QSignalSpy removed(&manager, &TMMIFunctionManager::MMIFunctionAssignmentRemoved);
    // A name that was never registered gives false and no signal, so the count below is 1.
    EXPECT_FALSE(manager.RemoveFunction("M", "g"));
    EXPECT_TRUE(manager.RemoveFunction("M", "f"));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(Names(manager.GetAssignments()), QStringList({"/"}));
    // Without an owner nothing may be changed but the selectable flag.
    EXPECT_FALSE(manager.SetFunctionText("M", "f", "New", "N"));
    EXPECT_FALSE(manager.SetFunctionIcon("M", "f", "Other"));
    // Removal hides the function, but the manager still knows it. Setting a flag to the value it
    // already has returns false, as the next test shows, so true here means that the removal had
    // cleared it.
    EXPECT_TRUE(manager.SetFunctionSelectable("M", "f", true));

    // The withdrawn function has no owner, so a second one is accepted, and the function returns
    // to the list.
    EXPECT_TRUE(manager.AddFunction("M", "f", "Text", "T", "Icon", &second, true, true));
    EXPECT_EQ(Names(manager.GetAssignments()), QStringList({"/", "M/f"}));
}

TEST(TMMIFunctionManagerTest, AnnouncesChangesOfTextIconAndSelectable)
{
    TMMIFunctionManager manager;
    SOwner owner;
    manager.AddFunction("M", "f", "Text", "T", "Icon", &owner, true, true);
    // Both signals write to one list, which also fixes their order: changed comes before altered.
    QStringList log;
    QObject::connect(&manager, &TMMIFunctionManager::MMIFunctionAssignmentChanged, [&log] { log << "changed"; });
    QObject::connect(&manager, &TMMIFunctionManager::MMIFunctionAssignmentAltered, [&log] { log << "altered"; });

    EXPECT_TRUE(manager.SetFunctionText("M", "f", "New", "N"));
    EXPECT_TRUE(manager.SetFunctionIcon("M", "f", "Icon")); // the same icon: nothing to tell
    EXPECT_TRUE(manager.SetFunctionIcon("M", "f", "Other"));
    // Returns false because the flag is already true. SetFunctionIcon differs: it returns true for
    // an icon that is already set.
    EXPECT_FALSE(manager.SetFunctionSelectable("M", "f", true));
    EXPECT_TRUE(manager.SetFunctionSelectable("M", "f", false));
    EXPECT_FALSE(manager.SetFunctionText("X", "f", "New", "N"));
    // The new text and the new icon give a pair each, and the selectable flag gives changed alone.
    // The calls that changed nothing or named an unknown module left no trace.
    EXPECT_EQ(log, QStringList({"changed", "altered", "changed", "altered", "changed"}));

    const TMMIFunctionAssignment f = manager.GetAssignments().at(1);
    EXPECT_EQ(QStringList({f.m_Text, f.m_ShortText, f.m_IconName}), QStringList({"New", "N", "Other"}));
    EXPECT_FALSE(f.m_Selectable);
}

TEST(TMMIFunctionManagerTest, EnablingAModuleAnnouncesEachOwnedFunctionThatChanges)
{
    TMMIFunctionManager manager;
    SOwner owner;
    for (const char *name : {"a", "b", "c", "d"})
        manager.AddFunction("M", name, name, name, "Icon", &owner, true, true);
    // Function d stays known but has no owner, so enabling the module must pass over it.
    manager.RemoveFunction("M", "d");
    QSignalSpy enabled(&manager, &TMMIFunctionManager::MMIFunctionAssignmentEnabled);
    QSignalSpy changed(&manager, &TMMIFunctionManager::MMIFunctionAssignmentChanged);

    // An empty function name addresses the whole module. The result is false even though three
    // functions change, so it does not tell whether anything changed.
    EXPECT_FALSE(manager.SetFunctionsEnabled("M", QString(), false));
    ASSERT_EQ(enabled.count(), 3);
    // The signal repeats the name given in the call, here the empty one, and not the name of the
    // function that changed.
    for (const QList<QVariant> &call : enabled)
        EXPECT_EQ(call, QList<QVariant>({"M", QString(), false}));
    // However many functions change, one call gives one changed signal.
    EXPECT_EQ(changed.count(), 1);

    EXPECT_FALSE(manager.SetFunctionsEnabled("M", QString(), false)); // nothing changes
    EXPECT_FALSE(manager.SetFunctionsEnabled("M", "b", true));
    // The repeated call added nothing, so the fourth signal comes from enabling b alone.
    EXPECT_EQ(enabled.count(), 4);
    EXPECT_EQ(enabled.last(), QList<QVariant>({"M", "b", true}));
    EXPECT_EQ(changed.count(), 2);
    // Index 2 is b, after the unassigned entry and a.
    EXPECT_EQ(manager.GetAssignments().at(2).m_Enabled, true);
}

TEST_F(TMMIFunctionKeysTest, KeysRunTheConfiguredFunctionOfTheirOwner)
{
    // The key is assigned before the function exists; the manager must find it when the key is
    // used.
    Assign(0, "M", "f");
    manager.AddFunction("M", "f", "Text", "T", "Icon", &owner, true, true); // a new module after the first lookup
    manager.OnKeyPress(0);
    manager.OnKeyDoubleClick(0);
    manager.OnKeyDoubleClickTimeout(0);
    manager.OnKeyHold(0);
    manager.OnKeyRelease(0);
    // Each event is forwarded by itself, so a hold timeout arrives even after the release.
    manager.OnKeyHoldTimeout(0);
    // Button type 6 leads to no callback, so the list below holds the six key events only.
    manager.OnFunctionButton("M", "f", TFunctionButtonType(6));
    EXPECT_EQ(owner.calls, QStringList({"press M/f", "double M/f", "double-timeout M/f", "hold M/f", "release M/f",
                                        "hold-timeout M/f"}));
}

TEST_F(TMMIFunctionKeysTest, KeysWithoutAFunctionThatCanActDoNothing)
{
    manager.AddFunction("M", "on", "Text", "T", "Icon", &owner, true, true);
    manager.AddFunction("M", "disabled", "Text", "T", "Icon", &owner, true, true);
    manager.AddFunction("M", "withdrawn", "Text", "T", "Icon", &owner, true, true);
    manager.SetFunctionsEnabled("M", "disabled", false);
    manager.RemoveFunction("M", "withdrawn");
    // Three ways to have no effect: a disabled function, one without an owner and one that was
    // never registered.
    Assign(0, "M", "disabled");
    Assign(1, "M", "withdrawn");
    Assign(2, "M", "nobody");
    for (int key = 0; key < 4; ++key) // key 3: unassigned, reaches the manager's own function
        manager.OnKeyPress(key);
    EXPECT_TRUE(owner.calls.isEmpty());

    Assign(2, "M", "on"); // read at each press
    manager.OnKeyPress(2);
    EXPECT_EQ(owner.calls, QStringList({"press M/on"}));
}

TEST(TMMIEnableHelperTest, FollowsAShownAndEnabledToolbar)
{
    TMMIFunctionManager manager;
    SOwner owner;
    manager.AddFunction("GUIDANCE_PT", "a", "A", "A", "Icon", &owner, true, true);
    manager.AddFunction("GUIDANCE_PT", "b", "B", "B", "Icon", &owner, true, true);
    QWidget toolbar;
    toolbar.show();
    // Declared after the manager and the toolbar, so it is destroyed while both still exist.
    TMMIEnableHelper helper;
    // The empty name makes the helper act on every function of the module.
    helper.SetFunction(&manager, "GUIDANCE_PT", QString());
    helper.Watch(&toolbar, 5);
    QStringList reports;
    QObject::connect(&manager, &TMMIFunctionManager::MMIFunctionAssignmentEnabled,
                     [&reports](const QString &, const QString &f, bool on) { reports << f + (on ? "+" : "-"); });
    QSignalSpy changed(&manager, &TMMIFunctionManager::MMIFunctionAssignmentChanged);

    toolbar.hide();
    // The widget is already hidden, so this call must not cause another round of reports.
    toolbar.hide();
    // The two entries come from a and b; both carry the empty name of the call, which leaves just
    // the sign.
    EXPECT_EQ(reports, QStringList({"-", "-"})); // both functions, one call
    EXPECT_EQ(changed.count(), 1);
    toolbar.show();
    EXPECT_EQ(changed.count(), 2);
    toolbar.setEnabled(false);
    toolbar.setEnabled(true);
    // Disabling and enabling the visible toolbar are two more changes, after one for hiding and
    // one for showing.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(manager.GetAssignments().at(1).m_Enabled);
}

TEST(TMMIEnableHelperTest, OutsideConditionsMustHoldToo)
{
    TMMIFunctionManager manager;
    SOwner owner;
    manager.AddFunction("GUIDANCE_TT", "x", "X", "X", "Icon", &owner, true, true);
    TMMIEnableHelper helper;
    helper.SetFunction(&manager, "GUIDANCE_TT", "x");
    // Sets an outside condition that must hold along with being shown and enabled before the
    // function is switched on.
    helper.SetExternalState(5, 1);
    QVector<bool> reports;
    QObject::connect(&manager, &TMMIFunctionManager::MMIFunctionAssignmentEnabled,
                     [&reports](const QString &, const QString &, bool on) { reports << on; });
    helper.OnEnable(); // 5 of 5: the condition holds, as last reported
    helper.OnHide();
    // Shown again, but with the outside condition reported as false, so the function stays off and
    // nothing is announced.
    helper.OnShow(false);
    helper.OnShow(true);
    helper.OnDisable();
    helper.OnEnable(true);
    // The first call changes nothing, as the function was registered enabled. Then hiding gives
    // false, showing with the condition met gives true, disabling gives false and enabling with
    // the condition met gives true.
    EXPECT_EQ(reports, QVector<bool>({false, true, false, true}));
}

} // namespace mmi_function_manager_test
