/*
 * Exercises TMMIGuidanceFunctions, which offers toolbar commands under GUIDANCE_PT and menu
 * elements under GUIDANCE_TT to a TMMIFunctionManager and carries out those that come back as key
 * presses. The fixture fills two menus with elements that differ in one property or another; a
 * test builds the object with Make and connects it to canvas and toolbar with Attach. Input comes
 * through the manager's key methods or straight through OnMMIFunctionPress. Results are read from
 * the manager's assignment list, the calls logged by the toolbar and the signals of the menu
 * manager.
 */
#include "TAppUserLevels.h"
#include "TCanvas.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMenuManager.h"
#include "TMenuState.h"
#include "TPermanentToolBar.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Replaces three toolbar commands with overrides that only log, so a test sees which ones ran and
// in what order. None of them calls the base version.
class TRecordingToolBar : public TPermanentToolBar
{
public:
    TRecordingToolBar()
        : TPermanentToolBar(nullptr)
    {
    }
    void OnMasterSwitch() override { calls << "master"; }
    void OnDoubleClickEngage() override { calls << "double-click engage"; }
    void OnExternalEngage() override { calls << "external engage"; }
    QStringList calls;
};

// Sets the inherited pointer, so that menus added to this canvas reach the fixture's menuManager,
// whose signals the tests watch.
class TMenuCanvas : public TCanvas
{
public:
    explicit TMenuCanvas(TMenuManager *manager) { m_MenuManager = manager; }
};

// Only 61 is in the fixture's TFixedFeatures. A control whose parent feature is 60 therefore
// counts as locked, while one under 61 can be used.
constexpr int UnavailableFeature = 60;
constexpr int AvailableFeature = 61;
// Character 7 stands between the group part and the element part of a function name, as in GUIDE,
// separator, FREE.
const QString Sep(QChar(7));

// The default TActivationConfig makes an element that opens no menu. The name ends the function
// path, and the id is also the control number that the user levels look up, so Action(11,
// "LOCKED") falls under the parent set for EControl(11).
TElementState Action(int id, const QString &name, bool visible = true, bool enabled = true)
{
    return TElementState(TMMIDef("Guidance", "GUIDE") + TMMIDef(name + " text", name), TActivationConfig(),
                         name, "Icon" + name, id, visible, enabled, false);
}

struct TMMIGuidanceFunctionsTest : ::testing::Test
{
    void SetUp() override
    {
        ConfigManager = &config;
        levels.SetControlFeatureParent(EControl(11), UnavailableFeature);
        levels.SetControlFeatureParent(EControl(12), AvailableFeature);
        levels.SetControlFeatureParent(EControl(13), TAppUserLevels::NoParentFeature);
        root.AddElement(Action(1, "A"));
        root.AddElement(Action(11, "LOCKED"));
        root.AddElement(Action(12, "FEATURED"));
        root.AddElement(Action(13, "FREE"));
        // The activation configuration names menu 5, which makes this an element that opens a menu
        // and keeps it out of the offer.
        root.AddElement(TElementState(TMMIDef("Open", "OPEN"), TActivationConfig(5, ElementHideNone), "Open", "Icon",
                                      14, true, true, false));
        root.AddElement(TElementState(TMMIDef(QString(), QString()), TActivationConfig(), "Bare", "Icon", 15, true,
                                      true, false));
        // Hidden and disabled elements are offered all the same. Their state counts when the key
        // is pressed, not when the list is built.
        root.AddElement(Action(16, "HIDDEN", false, true));
        root.AddElement(Action(17, "DISABLED", true, false));
        other.AddElement(Action(21, "A")); // the same path as root's element 1
        // The order decides a later test: other is added after root, so its element with the
        // shared path is the one offered last.
        rootID = canvas.AddMenu(&root);
        otherID = canvas.AddMenu(&other);
        // Both widgets have to be shown, since the toolbar's functions follow its visibility and
        // the menu functions follow the canvas.
        toolBar.show();
        canvas.show();
    }
    // Members are destroyed after this runs, so their destructors find ConfigManager null and not
    // pointing at a config that is going away.
    void TearDown() override { ConfigManager = nullptr; }

    // Only registers with the manager; canvas and toolbar stay unknown until the test calls Attach
    // on the returned reference.
    TMMIGuidanceFunctions &Make(bool steering = true)
    {
        functions = std::make_unique<TMMIGuidanceFunctions>(&manager, steering, &levels, &features);
        return *functions;
    }
    // A key keeps its module in parameter 14472 + key and its function in 14476 + key, so key 1
    // uses 14473 and 14477. The two ranges lie four apart, which leaves room for keys 0 to 3
    // before they overlap.
    void Assign(int key, const QString &module, const QString &function)
    {
        config.SetParam(EParamID(14472 + key), module, false);
        config.SetParam(EParamID(14476 + key), function, false);
    }
    // Keeps the manager's order, so a comparison with a list checks the order of the offer as well
    // as its content.
    QStringList Functions(const QString &module) const
    {
        QStringList names;
        for (const TMMIFunctionAssignment &a : manager.GetAssignments())
            if (a.m_ModuleName == module)
                names << a.m_FunctionName;
        return names;
    }

    // The declaration order matters: levels takes the address of features and canvas that of
    // menuManager, so each follows what it points to. The functions pointer is last and is
    // destroyed first, while everything it was given still exists.
    TConfigManager config;
    TFixedFeatures features {{AvailableFeature}};
    TAppUserLevels levels {&features};
    TMMIFunctionManager manager;
    TRecordingToolBar toolBar;
    TMenuManager menuManager;
    TMenuCanvas canvas {&menuManager};
    TMenuState root {"Root"};
    TMenuState other {"Other"};
    int rootID = -1;
    int otherID = -1;
    std::unique_ptr<TMMIGuidanceFunctions> functions;
};

} // namespace

TEST_F(TMMIGuidanceFunctionsTest, OffersSteeringEngageOnlyWithIntegratedSteering)
{
    Make(false);
    EXPECT_EQ(Functions("GUIDANCE_PT"), QStringList({"MASTER_SWITCH", "TOGGLE_GUIDANCE_MODE"}));
    functions.reset();
    // A manager of its own keeps the second list free of entries from the first object.
    TMMIFunctionManager fresh;
    TMMIGuidanceFunctions steering(&fresh, true, &levels, &features);
    const QVector<TMMIFunctionAssignment> all = fresh.GetAssignments();
    // Master Switch stands at index 1 and Steering Engage at 2. Other tests rely on these
    // positions and expect the first menu function at index 4.
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[2].m_FunctionName, QStringLiteral("STEERING_ENGAGE"));
    EXPECT_EQ(QStringList({all[1].m_Text, all[1].m_ShortText, all[1].m_IconName}),
              QStringList({"Master Switch", "Master", "SwitchOn"}));
}

// The same key sequence has a different effect on each function. STEERING_ENGAGE waits until the
// double click is decided: press, press, double click gives one double-click engage, and a press
// followed by the timeout gives one external engage. MASTER_SWITCH acts on each press and ignores
// the double click, hence two calls.
TEST_F(TMMIGuidanceFunctionsTest, KeysWorkTheToolBarAsTheirTimingAsks)
{
    Make().Attach(&canvas, &toolBar, nullptr);
    Assign(0, "GUIDANCE_PT", "STEERING_ENGAGE");
    Assign(1, "GUIDANCE_PT", "MASTER_SWITCH");
    // A double click: press, press and double click; the window does not expire.
    manager.OnKeyPress(0);
    manager.OnKeyPress(0);
    manager.OnKeyDoubleClick(0);
    EXPECT_EQ(toolBar.calls, QStringList({"double-click engage"}));
    toolBar.calls.clear();
    manager.OnKeyPress(0);
    manager.OnKeyDoubleClickTimeout(0);
    EXPECT_EQ(toolBar.calls, QStringList({"external engage"}));
    toolBar.calls.clear();
    manager.OnKeyPress(1);
    manager.OnKeyPress(1);
    manager.OnKeyDoubleClick(1);
    EXPECT_EQ(toolBar.calls, QStringList({"master", "master"}));
}

TEST_F(TMMIGuidanceFunctionsTest, AHiddenToolBarOrADetachedObjectDoesNothing)
{
    // The presses below bypass the manager, so it is the object's own check that has to stop them,
    // not the disabled assignment.
    Make().Attach(&canvas, &toolBar, nullptr);
    QSignalSpy hidden(&menuManager, &TMenuManager::MenuStateChanged);
    toolBar.hide();
    EXPECT_FALSE(manager.GetAssignments().at(1).m_Enabled); // the toolbar's functions follow it
    functions->OnMMIFunctionPress("GUIDANCE_PT", "TOGGLE_GUIDANCE_MODE");
    functions->OnMMIFunctionPress("GUIDANCE_PT", "MASTER_SWITCH");
    EXPECT_EQ(hidden.count(), 0); // the menus were not closed
    toolBar.show();
    EXPECT_TRUE(manager.GetAssignments().at(1).m_Enabled);
    functions->OnMMIFunctionPress("GUIDANCE_PT", "TOGGLE_GUIDANCE_MODE");
    EXPECT_EQ(hidden.count(), 1);
    // The toolbar is visible again here, so only the detaching can stop this press. The log is not
    // cleared in this test, so the final check also covers the press made while the toolbar was
    // hidden.
    functions->Detach();
    functions->OnMMIFunctionPress("GUIDANCE_PT", "MASTER_SWITCH");
    EXPECT_TRUE(toolBar.calls.isEmpty());
}

// Path A occurs in both menus but is listed once, because a function is identified by its path and
// not by an element id.
TEST_F(TMMIGuidanceFunctionsTest, OffersTheActionElementsOfTheMenus)
{
    Make().Attach(&canvas, &toolBar, nullptr);
    const QString prefix = "GUIDE" + Sep;
    // Locked by an unavailable feature, opening a menu or without a definition: not offered.
    EXPECT_EQ(Functions("GUIDANCE_TT"), QStringList({prefix + "A", prefix + "FEATURED", prefix + "FREE",
                                                     prefix + "HIDDEN", prefix + "DISABLED"}));
    const TMMIFunctionAssignment a = manager.GetAssignments().at(4);
    EXPECT_EQ(a.m_Text, "Guidance" + Sep + "A text");
    EXPECT_EQ(a.m_IconName, QStringLiteral("IconA"));
}

TEST_F(TMMIGuidanceFunctionsTest, AKeyActivatesOnlyAShownAndUsableElement)
{
    Make().Attach(&canvas, &toolBar, nullptr);
    QSignalSpy activated(&menuManager, &TMenuManager::ElementActivated);
    const QString prefix = "GUIDE" + Sep;
    // Five presses give two activations: HIDDEN and DISABLED are offered but refused, and NOBODY
    // matches no element.
    for (const char *name : {"HIDDEN", "DISABLED", "NOBODY", "FREE", "A"})
        functions->OnMMIFunctionPress("GUIDANCE_TT", prefix + name);
    ASSERT_EQ(activated.count(), 2);
    // The signal carries the menu id and then the element id. FREE exists in root only.
    EXPECT_EQ(activated.at(0), QList<QVariant>({rootID, 13}));
    // The same path in two menus: the key acts on the element offered last.
    EXPECT_EQ(activated.at(1), QList<QVariant>({otherID, 21}));
}

TEST_F(TMMIGuidanceFunctionsTest, AMenuThatGoesLeavesItsFunctionsListedButInert)
{
    Make().Attach(&canvas, &toolBar, nullptr);
    QSignalSpy activated(&menuManager, &TMenuManager::ElementActivated);
    // The list stays as it was, so the press itself has to cope with a path whose menu is gone.
    menuManager.RemoveMenu(rootID);
    EXPECT_TRUE(Functions("GUIDANCE_TT").contains("GUIDE" + Sep + "FREE"));
    functions->OnMMIFunctionPress("GUIDANCE_TT", "GUIDE" + Sep + "FREE");
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(TMMIGuidanceFunctionsTest, FollowsElementsAddedTakenAndTurnedIntoSubMenus)
{
    Make().Attach(&canvas, &toolBar, nullptr);
    // The element is added first and announced second, so whoever handles the announcement already
    // finds it in the menu.
    other.AddElement(Action(22, "NEW"));
    menuManager.MenuElementsChanged(otherID);
    EXPECT_TRUE(Functions("GUIDANCE_TT").contains("GUIDE" + Sep + "NEW"));

    QSignalSpy removed(&manager, &TMMIFunctionManager::MMIFunctionAssignmentRemoved);
    // Same id and path as the element just offered, but it now opens root and no longer qualifies.
    TElementState opening = Action(22, "NEW");
    opening.SetActivationConfig(TActivationConfig(rootID, ElementHideNone));
    TMenuState replacement("Other");
    replacement.AddElement(Action(21, "A"));
    replacement.AddElement(opening);
    const int replacementID = canvas.AddMenu(&replacement);
    menuManager.RemoveMenu(otherID);
    // Called by hand with the new menu's id. This makes the object look at the elements again and
    // withdraw NEW.
    functions->OnElementStateChanged(replacementID);
    EXPECT_FALSE(Functions("GUIDANCE_TT").contains("GUIDE" + Sep + "NEW"));
    EXPECT_GE(removed.count(), 1);
}

TEST_F(TMMIGuidanceFunctionsTest, MenuFunctionsFollowTheCanvasAndTheMenusEnabled)
{
    Make().Attach(&canvas, &toolBar, nullptr);
    QSignalSpy enabled(&manager, &TMMIFunctionManager::MMIFunctionAssignmentEnabled);
    canvas.hide();
    canvas.show();
    menuManager.SetMenusEnabled(false, false);
    // One announcement per offered menu function (five) for each of the three changes.
    QVector<bool> changes;
    for (const QList<QVariant> &call : enabled) {
        EXPECT_EQ(call.mid(0, 2), QList<QVariant>({"GUIDANCE_TT", QString()}));
        // Keeps a value only where it differs from the one before. Runs of five false, five true
        // and five false shrink to three entries, while the total of 15 is checked separately.
        if (changes.isEmpty() || changes.last() != call.at(2).toBool())
            changes << call.at(2).toBool();
    }
    EXPECT_EQ(enabled.count(), 15);
    EXPECT_EQ(changes, QVector<bool>({false, true, false}));
}
