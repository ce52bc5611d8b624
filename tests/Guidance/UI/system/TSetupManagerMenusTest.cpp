// The setup contents: which menus and items the console builds, and which of them the
// operator is offered for the features, controls, profiles and implement in force.
#include "TSetupManager.h"

#include "TAppUserLevels.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TEditProperty.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TGPSAPI.h"
#include "TIdleSteeringLink.h"
#include "TInlineEdit.h"
#include "TRemoteViewCameraManager.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <set>
#include <vector>

namespace setup_manager_menus_test {

namespace {

// A page with one row shown, as the feature and utility pages need to be offered.
class TOneRowPage : public TInlineEdit
{
public:
    explicit TOneRowPage(QWidget *parent)
        : TInlineEdit(parent, false)
    {
        m_Row.Label = QStringLiteral("row");
        // The base class is constructed before m_Row, so the row can only be handed over here in
        // the body, once its label is set.
        setProperties(&m_Row, 1);
    }

private:
    TEditProperty m_Row;
};

// Answers yes to the simulation question and ignores correction settings, so a case can put a
// simulator behind the controller by pointing m_gpsAPI at it.
class TSimulatingReceiver : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    bool IsSimulationAvailable() override { return true; }
};

// Every page any item opens, so that the rules alone decide.
const int Pages[] = {69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,
                     87,  92,  93,  94,  95,  96,  97,  98,  99,  100, 104, 105, 106, 107, 109, 110, 111, 112,
                     113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130,
                     131, 132, 133, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
                     150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167,
                     168, 169, 172, 173, 174, 175, 176, 177, 191, 192, 194};
// These ids are left out of Pages, so Build registers each id once, here with a page that has a
// row to show.
const int RowPages[] = {88, 89, 90, 91};

// What a case sets up before the contents are built.
struct SConsole
{
    std::set<int> features {0, 2, 5, 6, 8, 20, 26, 27};
    // Having a feature and having it switched on are separate: the default console has 26 and 27,
    // but only 26 is on. With this set empty the Cameras item is built but not offered.
    std::set<int> enabled {26};
    // Control ids locked in the user levels before the setup manager exists. A control not listed
    // here is left as TAppUserLevels starts it.
    std::vector<int> locked;
    // Written in order after Build has put 12827 to -1, so a case may override that as well. A
    // parameter that is not listed is not reset.
    std::vector<std::pair<int, QVariant>> params;
    QString vehicle = QStringLiteral("Tractor");
    QString implement = QStringLiteral("Sprayer");
};

class TSetupManagerMenusTest : public ::testing::Test
{
protected:
    void SetUp() override { ConfigManager = &m_Config; }
    // Runs after each test and also at the start of every Build, so it has to cope with a fixture
    // that holds no manager yet. The screens are unregistered while their pages still exist,
    // because resetting the manager deletes the pages.
    void TearDown() override
    {
        // The pages go with the setup manager, their parent.
        for (int id : m_Registered)
            TScreenNavigator::RemoveScreen(id);
        m_Registered.clear();
        m_Manager.reset();
        // Build fills in two of these pointers and the tests set the others after it. The remote
        // view camera manager is not cleared here, so the test that uses it can set it before
        // Build and must take it back itself.
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_gpsAPI = nullptr;
        m_Controller.m_steeringAPI = nullptr;
        m_Controller.m_steeringLinked = false;
        m_Controller.m_features = nullptr;
        // The levels were constructed with a pointer to the features, so they are destroyed first.
        m_Levels.reset();
        m_Features.reset();
        TSystemSettingsProxy().SetActiveVehicle(QString());
        TSystemSettingsProxy().SetActiveImplement(QString());
        ConfigManager = nullptr;
    }

    // Rebuilds everything but m_Config, m_Controller and m_FeatureManager. Parameters from an
    // earlier Build or Set in the same test therefore stay in force unless the new console writes
    // them again.
    void Build(const SConsole &console)
    {
        TearDown();
        SetUp();
        // With -1 there is no page to re-open, so a case does not start on one left by an earlier
        // setup.
        m_Config.SetParam(EParamID(12827), -1, false);
        for (const auto &param : console.params)
            m_Config.SetParam(EParamID(param.first), param.second, false);
        // The profiles have to be in force before the manager is created, since the contents and
        // their first states are worked out from here on.
        TSystemSettingsProxy().SetActiveVehicle(console.vehicle);
        TSystemSettingsProxy().SetActiveImplement(console.implement);
        // Creation goes from the features to the levels to the manager, as each takes pointers to
        // the ones before it. Locks are applied in between, so the manager never sees the controls
        // unlocked.
        m_Features = std::make_unique<TFixedFeatures>(console.features, console.enabled);
        m_Levels = std::make_unique<TAppUserLevels>(m_Features.get());
        for (int control : console.locked)
            m_Levels->SetControlLocked(EControl(control), true);
        m_Controller.m_featureManager = &m_FeatureManager;
        m_Controller.m_features = m_Features.get();
        m_Manager = std::make_unique<TSetupManager>(nullptr, m_Levels.get(), m_Features.get());
        // Setup builds the menus and items. The pages come afterwards because the manager is their
        // parent, and the closing UpdateMenus is what lets the items take the registered pages
        // into account.
        m_Manager->Setup();
        for (int id : Pages) {
            TScreenNavigator::AddScreen<TWindow>(id, m_Manager.get());
            m_Registered.push_back(id);
        }
        for (int id : RowPages) {
            TScreenNavigator::AddScreen<TOneRowPage>(id, m_Manager.get());
            m_Registered.push_back(id);
        }
        m_Manager->UpdateMenus();
    }
    // Changes one parameter on contents that are already built. Items change their state, text or
    // icon, but none is added or removed; that takes a new Build.
    void Set(int id, const QVariant &value)
    {
        m_Config.SetParam(EParamID(id), value, false);
        m_Manager->UpdateMenus();
    }

    // The item at the end of the path of keys, from the table of contents.
    const TConfigMenuElement *Find(const QString &path) const
    {
        const TConfigMenu *menu = m_Manager->GetRootMenu();
        const TConfigMenuElement *found = nullptr;
        // Goes down one menu for each key: "Implement>Seeder>Accessories" looks up Implement in
        // the root menu, Seeder in its submenu and Accessories in that one. An empty path splits
        // into a single empty key, which matches no item, so the result is null.
        for (const QString &key : path.split(QLatin1Char('>'))) {
            // The item before had no submenu although the path goes on, so there is nothing to
            // find.
            if (!menu)
                return nullptr;
            found = nullptr;
            for (const TConfigMenuElement *element : menu->GetItems()) {
                // Matched by key and not by the text on show, because the text can change with the
                // parameters: "Tank Grouping" may read "Bin Grouping". If two items share a key,
                // such as the two Timing items, the first is returned.
                if (element->GetKey() == key) {
                    found = element;
                    break;
                }
            }
            if (!found)
                return nullptr;
            // This may be null for an item that opens a page. That matters only if another key
            // follows; after the last key the item itself is returned.
            menu = found->GetSubMenu();
        }
        return found;
    }
    // Tells whether the item was built, hidden or not. Offered is false both for a hidden item and
    // for one that was not built, so use this where the difference counts.
    bool Exists(const QString &path) const { return Find(path) != nullptr; }
    // The item and every menu on its way are offered.
    bool Offered(const QString &path) const
    {
        QStringList keys = path.split(QLatin1Char('>'));
        // Checks each prefix of the path in turn: for "System>GPS>Output" first "System", then
        // "System>GPS", then the whole. An item that is visible inside a hidden menu therefore
        // does not count as offered.
        for (int length = 1; length <= keys.size(); ++length) {
            const TConfigMenuElement *element = Find(QStringList(keys.mid(0, length)).join(QLatin1Char('>')));
            if (!element || !element->IsItemVisible())
                return false;
        }
        return true;
    }
    QStringList Keys(const QString &path) const
    {
        const TConfigMenuElement *element = Find(path);
        // A path that is not found gives the keys of the root menu, which is how an empty path
        // lists the top level. A path that is found must name an item with a submenu, as the menu
        // is used without a check.
        const TConfigMenu *menu = element ? element->GetSubMenu() : m_Manager->GetRootMenu();
        QStringList keys;
        for (const TConfigMenuElement *item : menu->GetItems())
            keys << item->GetKey();
        return keys;
    }
    // Gives -1 for an item that was not built, so a wrong path fails a comparison with a real icon
    // id instead of crashing.
    int Icon(const QString &path) const { return Find(path) ? Find(path)->GetPixmapId() : -1; }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    // Takes the address of m_Config, which is declared above it and so is constructed earlier and
    // destroyed later.
    TFeatureManager m_FeatureManager {&m_Config, nullptr, nullptr, nullptr};
    std::unique_ptr<TFixedFeatures> m_Features;
    std::unique_ptr<TAppUserLevels> m_Levels;
    std::unique_ptr<TSetupManager> m_Manager;
    std::vector<int> m_Registered;
};

} // namespace

TEST_F(TSetupManagerMenusTest, TheContentsAreBuiltInTheirOrderWithTheConsolesMenus)
{
    // The empty braces give an SConsole with its default members: a tractor, a sprayer and the
    // eight default features.
    Build({});
    EXPECT_EQ(Keys(QString()), (QStringList {"User", "System", "Vehicle", "Implement"}))
        << "no product menu without its feature";
    EXPECT_EQ(Keys("System"), (QStringList {"Features", "GPS", "Serial Ports", "Alarms", "Cameras", "ISOBUS",
                                            "Utilities"}));
    EXPECT_EQ(Keys("Implement"), (QStringList {"Select", "New", "ECU", "Geometry", "Section Control", "Master Switch",
                                               "Operator Inputs", "Sprayer", "Spreader", "Seeder", "Speed"}));
    EXPECT_EQ(Find("Implement>New")->GetScreenId(), 99) << "the implement type page without factory templates";
    EXPECT_EQ(Keys("Implement>ECU"), (QStringList {"ECU Setup", "ECU Simulation"}));
    // Timing is listed twice on purpose: one item is for sections and the other for the spreader.
    // Both are built, and the rules decide which is offered.
    EXPECT_EQ(Keys("Implement>Section Control"),
              (QStringList {"Sections", "Timing", "Timing", "Section Switch", "General"}));
    EXPECT_EQ(Keys("Implement>Sprayer"), (QStringList {"Tank", "Flow", "Pressure", "Pressure Control",
                                                       "Control Valve", "Pump Speed", "Speed Source"}));
    EXPECT_EQ(Keys("Implement>Seeder>Accessories"),
              (QStringList {"Sensor Setup", "Blocked Head Monitor", "Granular Section Monitor", "General Inputs",
                            "Encoder Setup", "General Outputs", "Drill Fold Setup"}));
    // The text on show is not the key: the item is found as "Sensor Setup" but reads "Sensors".
    EXPECT_EQ(Find("Implement>Seeder>Accessories>Sensor Setup")->GetText(1), QStringLiteral("Sensors"));
    EXPECT_EQ(Keys("System>ISOBUS"), (QStringList {"Virtual Terminal", "Task Controller"}));
    EXPECT_EQ(Find("System>ISOBUS>Task Controller")->GetText(1), QStringLiteral("TC"));
    // The advanced camera pages with their feature, and the defaults with the network icon.
    EXPECT_EQ(Keys("System>Cameras"), (QStringList {"General", "Colour", "Enhance", "Options", "Triggers",
                                                    "Defaults"}));
    EXPECT_EQ(Icon("System>Cameras>Defaults"), 10);

    // Leaves out 27, so Cameras loses Colour, Enhance and Options and Defaults changes its icon
    // from 10 to 67. It also leaves out 2, and with it Vehicle and Implement go from the top
    // level.
    SConsole plain;
    plain.features = {0, 26, 66};
    Build(plain);
    EXPECT_EQ(Keys(QString()), (QStringList {"User", "System"})) << "no implement control";
    EXPECT_EQ(m_Manager->GetTopLevelMenuHandle(5), -1) << "the product menu exists but no item opens it";
    EXPECT_EQ(Keys("System>Cameras"), (QStringList {"General", "Triggers", "Defaults"}));
    EXPECT_EQ(Icon("System>Cameras>Defaults"), 67);

    // Has 66 like the console before, but here Product does reach the top level, so 66 alone is
    // not enough. The controller parameters and 93 also bring the two extra ECU items and the
    // Keypad.
    SConsole zephon;
    zephon.features = {0, 2, 8, 66, 93};
    zephon.params = {{6565, 3}, {6568, 1}};
    Build(zephon);
    EXPECT_EQ(Keys(QString()), (QStringList {"User", "System", "Vehicle", "Implement", "Product"}));
    EXPECT_EQ(Keys("Product"), (QStringList {"Liquid", "Granular", "NH3"}));
    EXPECT_EQ(Keys("Implement>ECU"), (QStringList {"ECU Setup", "Add/Replace ECU", "Upgrade ECU", "ECU Simulation"}));
    EXPECT_EQ(Keys("Implement>Operator Inputs"), (QStringList {"Master Switch", "Keypad"}));
    // Here the master switch sits inside Operator Inputs, and the manager's special handle 2 has
    // to point at that item and not at one directly under Implement.
    EXPECT_EQ(Find("Implement>Operator Inputs>Master Switch")->GetHandle(), m_Manager->GetSpecialMenuHandle(2));
}

// A handle of an item that was not built, and a menu that was not built, change nothing.
TEST_F(TSetupManagerMenusTest, RulesOfItemsThatWereNotBuiltAreNoOps)
{
    SConsole console;
    console.features = {0, 2};
    Build(console);
    // -1 stands for the handle of something that was not built. The lookups below have to answer
    // it with null or -1, and setting a state has to ignore it.
    EXPECT_EQ(m_Manager->GetMenu(-1), nullptr);
    EXPECT_FALSE(Exists("Implement>Sprayer"));
    EXPECT_FALSE(Exists("System>Cameras"));
    m_Manager->SetItemState(-1, false);
    EXPECT_EQ(m_Manager->GetItemScreenId(-1), -1);
    // Runs all the rules again over contents without sprayer or cameras. Geometry still being
    // offered shows that the missing items did not disturb the rest.
    m_Manager->UpdateMenus();
    EXPECT_TRUE(Offered("Implement>Geometry"));
}

TEST_F(TSetupManagerMenusTest, TheSystemSideFollowsTheReceiverTheControlsAndTheProfile)
{
    const struct
    {
        const char *name;
        int receiver;
        int source;
        // The rows lock 133 alone, 132 and 133 together, or 119 and 120. With both 132 and 133
        // locked, Advanced Configuration is offered only if a simulator is available, while
        // Correction stays.
        std::vector<int> locked;
        bool simulator;
        bool advanced;
        // Follows the receiver and its own controls: it is missing for receiver 3, and for
        // receiver 2 once 119 and 120 are locked.
        bool correction;
        bool ntrip;
        bool rtk;
    } cases[] = {
        {"Sable-3", 2, 16, {}, false, true, true, true, false},
        {"another maker's receiver", 3, 14, {}, false, false, false, false, true},
        {"another maker's receiver with a simulator", 3, 14, {}, true, true, false, false, true},
        {"RX-9 with RTK", 6, 14, {}, false, true, true, false, false},
        {"only control 132, Quillon", 4, 0, {133}, false, true, true, false, false},
        {"only control 132, RX-9", 6, 0, {133}, false, false, true, false, false},
        {"neither control, simulator", 6, 0, {132, 133}, true, true, true, false, false},
        {"neither control", 2, 0, {132, 133}, false, false, true, false, false},
        {"correction locked", 2, 21, {119, 120}, false, true, false, false, false},
    };
    TSimulatingReceiver receiver;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SConsole console;
        console.params = {{12570, c.receiver}, {12571, c.source}};
        console.locked = c.locked;
        Build(console);
        // Set after Build, because Build clears the pointer through TearDown. The states worked
        // out in Build did not know of the simulator, hence the second UpdateMenus.
        m_Controller.m_gpsAPI = c.simulator ? &receiver : nullptr;
        m_Manager->UpdateMenus();
        EXPECT_EQ(Offered("System>GPS>Advanced Configuration"), c.advanced);
        EXPECT_EQ(Offered("System>GPS>Correction"), c.correction);
        EXPECT_EQ(Offered("System>GPS>NTRIP"), c.ntrip);
        EXPECT_EQ(Offered("System>GPS>RTK"), c.rtk);
        // Holds in every row, so the GPS menu itself is offered and a false result above comes
        // from the item and not from its parent.
        EXPECT_TRUE(Offered("System>GPS>Receiver"));
    }
}

TEST_F(TSetupManagerMenusTest, EmptyMenusHideTheirItems)
{
    SConsole console;
    // Between them these locks take away every item of the GPS and Vehicle menus, and a menu with
    // nothing to offer hides the item that opens it. System keeps other items and so stays.
    console.locked = {118, 132, 133, 119, 120, 121, 122, 123, 115, 138, 139, 110, 111};
    console.params = {{12570, 3}};
    Build(console);
    EXPECT_FALSE(Offered("System>GPS"));
    EXPECT_FALSE(Offered("System>ISOBUS")) << "no task data and no task controller";
    EXPECT_FALSE(Offered("Vehicle"));
    EXPECT_TRUE(Offered("System"));

    // With task data on and a brand other than 3 the task controller stays without an
    // ISO manager.
    console.enabled = {26, 61};
    Build(console);
    EXPECT_TRUE(Offered("System>ISOBUS>Task Controller"));
    // Feature 66 is not in this console, so the Product item does not exist and Offered is false
    // for that reason.
    EXPECT_FALSE(Offered("Product"));
}

TEST_F(TSetupManagerMenusTest, TheDefaultVehicleHidesItsSetup)
{
    SConsole console;
    console.params = {{12570, 5}};
    Build(console);
    EXPECT_TRUE(Offered("Vehicle>Geometry"));
    EXPECT_TRUE(Offered("Vehicle>Antenna"));
    // Build leaves m_steeringAPI null and m_steeringLinked false, so Steering stays hidden even
    // for receiver 5, which offers it once linked.
    EXPECT_FALSE(Offered("Vehicle>Steering")) << "no integrated steering controller";
    console.vehicle = TSystemSettings::DefaultVehicleProfile;
    Build(console);
    EXPECT_FALSE(Offered("Vehicle>Geometry"));
    EXPECT_FALSE(Offered("Vehicle>Antenna"));
    // Select has to remain, as it is the way from the default profile to a vehicle of one's own.
    // It also keeps the Vehicle menu from being empty.
    EXPECT_TRUE(Offered("Vehicle>Select"));
}

// Geometry, Steering and Antenna are the set-up of one's own vehicle; Steering needs the
// receiver's own steering controller set up and linked, Antenna a receiver whose
// antenna can be placed apart from it.
TEST_F(TSetupManagerMenusTest, TheVehicleSetupFollowsTheReceiverAndItsSteeringLink)
{
    const struct
    {
        const char *name;
        int receiver;
        // Steering needs this and the link together. Two rows drop one of them each, and both lose
        // Steering but keep Geometry and Antenna.
        bool steeringInterface;
        bool linked;
        bool locked139;
        bool defaultVehicle;
        bool geometry;
        bool steering;
        bool antenna;
    } cases[] = {
        {"Sable-3, linked", 2, true, true, false, false, true, true, true},
        {"Sable-4, linked", 5, true, true, false, false, true, true, true},
        {"Sable-4, its steering set-up failed", 5, true, false, false, false, true, false, true},
        {"linked, but no steering interface", 2, false, true, false, false, true, false, true},
        {"Quillon", 4, true, false, false, false, true, false, false},
        {"another maker's receiver", 3, true, false, false, false, true, false, false},
        {"RX-9", 6, true, false, false, false, true, false, false},
        {"vehicle set-up locked", 2, true, true, true, false, false, false, false},
        {"the default vehicle", 5, true, true, false, true, false, false, false},
    };
    // Lives outside the loop because the controller keeps a plain pointer to it until the next
    // Build clears it.
    TIdleSteeringLink link;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SConsole console;
        console.params = {{12570, c.receiver}};
        if (c.locked139)
            console.locked = {139};
        if (c.defaultVehicle)
            console.vehicle = TSystemSettings::DefaultVehicleProfile;
        Build(console);
        // Both values have to be set after Build, which resets them, and they take effect with the
        // UpdateMenus below.
        m_Controller.m_steeringAPI = c.steeringInterface ? &link : nullptr;
        m_Controller.m_steeringLinked = c.linked;
        m_Manager->UpdateMenus();
        EXPECT_EQ(Offered("Vehicle>Geometry"), c.geometry);
        EXPECT_EQ(Offered("Vehicle>Steering"), c.steering);
        EXPECT_EQ(Offered("Vehicle>Antenna"), c.antenna);
        EXPECT_TRUE(Offered("Vehicle>Select"));
        EXPECT_TRUE(Offered("Vehicle>New"));
    }
}

// The GPS and Cameras items follow their menus, whatever the System group set from the
// operator's controls before; the GPS menu's own items follow their controls.
TEST_F(TSetupManagerMenusTest, TheGPSAndCamerasItemsFollowTheirMenusOverTheirControls)
{
    const struct
    {
        const char *name;
        // Locking 117 and 126, the controls of the two items themselves, changes nothing as long
        // as their menus have something to offer. GPS goes only when the controls of its pages are
        // locked as well, as in the fourth row.
        std::vector<int> locked;
        std::set<int> enabled;
        bool output;
        bool radar;
        bool gps;
        bool cameras;
    } cases[] = {
        {"everything open", {}, {26}, true, true, true, true},
        {"GPS and cameras locked", {117, 126}, {26}, true, true, true, true},
        {"output and radar locked", {122, 123}, {26}, false, false, true, true},
        {"every GPS page locked", {117, 118, 119, 120, 121, 122, 123, 132, 133}, {26}, false, false, false, true},
        {"cameras switched off", {}, {}, true, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SConsole console;
        console.features = {0, 2, 19, 22, 26, 27};
        console.enabled = c.enabled;
        console.locked = c.locked;
        console.params = {{12570, 3}, {12571, 0}};
        Build(console);
        EXPECT_EQ(Offered("System>GPS>Output"), c.output);
        EXPECT_EQ(Offered("System>GPS>Radar"), c.radar);
        EXPECT_EQ(Offered("System>GPS"), c.gps);
        EXPECT_EQ(Offered("System>Cameras"), c.cameras);
    }
}

TEST_F(TSetupManagerMenusTest, TheDefaultImplementOffersOnlyWhatMakesAnImplement)
{
    SConsole console;
    // Offers the default implement as much as possible, with sprayer, spreader and seeder features
    // present, so that what is hidden below is hidden by the profile.
    console.features = {0, 2, 5, 6, 8, 31, 93, 106};
    console.implement = TSystemSettings::DefaultImplementProfile;
    console.params = {{6565, 15}};
    Build(console);
    for (const char *hidden : {"Implement>ECU", "Implement>Geometry", "Implement>Section Control", "Implement>Bin",
                               "Implement>Tank", "Implement>Sprayer", "Implement>Spreader", "Implement>Seeder",
                               "Implement>Operator Inputs"})
        EXPECT_FALSE(Offered(hidden)) << hidden;
    EXPECT_TRUE(Offered("Implement>Select"));
    EXPECT_TRUE(Offered("Implement>New"));
    EXPECT_TRUE(Offered("Implement>Speed"));
    EXPECT_TRUE(Offered("Implement>ECU Map Coverage")) << "keeps its last state";

    // Without the speed output and the controls to select or make one, nothing is left.
    console.features = {0, 2};
    // Select and New are locked here and Speed went with feature 106. With no item left to offer,
    // the Implement menu hides itself.
    console.locked = {140, 141};
    Build(console);
    EXPECT_FALSE(Offered("Implement"));
}

TEST_F(TSetupManagerMenusTest, SelectAndNewFollowTheBrandAndTheVehicleType)
{
    SConsole console;
    Build(console);
    EXPECT_TRUE(Offered("Implement>Select"));
    // Vehicle type 4 takes effect on the built contents at once, without a new Build.
    Set(12917, 4);
    EXPECT_FALSE(Offered("Implement>Select")) << "a self-propelled sprayer";
    EXPECT_FALSE(Offered("Implement>New"));
    console.implement = TSystemSettings::DefaultImplementProfile;
    console.params = {{12917, 4}};
    Build(console);
    EXPECT_TRUE(Offered("Implement>Select")) << "the vehicle type counts only for a real implement";

    TBrandSpecifics brand(0, 0, 0);
    brand.SetSupportedNewVehicleTypes({4});
    console.implement = QStringLiteral("Sprayer");
    console.params = {};
    Build(console);
    // Has to follow Build, which creates a new m_Features and would lose the brand.
    m_Features->SetBrand(&brand);
    m_Manager->UpdateMenus();
    EXPECT_FALSE(Offered("Implement>Select"));
    EXPECT_FALSE(Offered("Implement>New"));
    // The brand is a local of this test while m_Features lives on until TearDown, so the pointer
    // is taken back before the brand goes out of scope.
    m_Features->SetBrand(nullptr);
}

TEST_F(TSetupManagerMenusTest, TheSpreaderOffersItsActuatorOrItsBinValve)
{
    SConsole console;
    console.params = {{6565, 0}, {6564, 1}, {12281, true}};
    Build(console);
    EXPECT_TRUE(Offered("Implement>Spreader>Actuator"));
    EXPECT_FALSE(Offered("Implement>Spreader>Bin Control Valve"));
    EXPECT_TRUE(Offered("Implement>Spreader>Spinner Control Valve"));
    EXPECT_FALSE(Offered("Implement>Sprayer"));
    // Only 12281 changes, and the two pages swap: true offers the Actuator, false the Bin Control
    // Valve.
    Set(12281, false);
    EXPECT_FALSE(Offered("Implement>Spreader>Actuator"));
    EXPECT_TRUE(Offered("Implement>Spreader>Bin Control Valve"));
}

// The section control menu by the first case that fits: its icons and which timing page.
TEST_F(TSetupManagerMenusTest, TheSectionControlCaseSetsItsPagesAndIcons)
{
    const struct
    {
        const char *name;
        // A parameter that a row leaves out keeps its value from the row before, as m_Config
        // outlives each Build. The fourth row, for instance, does not name 9129 and runs with the
        // true set by the third. Mind this when adding or moving rows.
        std::vector<std::pair<int, QVariant>> params;
        bool sectionControl;
        int sectionControlIcon;
        int timingIcon;
        // Sections is about more than having sections: with one boom (6572 is 1) of one section
        // (6439 is 1) it is hidden while Timing stays.
        bool sections;
        bool timing;
        bool spreaderTiming;
        bool masterSwitch;
    } cases[] = {
        {"a spreader with the gate actuator", {{6565, 0}, {6564, 1}, {9129, true}, {12281, true}}, true, 48, 71, false,
         false, true, true},
        {"a spreader with valves", {{6565, 0}, {6564, 1}, {9129, true}, {12281, false}}, true, 48, 70, false, false,
         true, true},
        {"another maker's spreader", {{6565, 8}, {6564, 1}, {9129, true}, {12281, true}}, true, 47, 53, false, false,
         true, true},
        {"Raven sprayer", {{6565, 4}, {6564, 0}}, true, 47, 53, true, true, false, true},
        {"a sprayer with sections", {{6565, 2}, {6564, 0}, {9129, true}, {6572, 3}}, true, 47, 53, true, true, false,
         true},
        {"one boom of one section", {{6565, 2}, {6564, 0}, {9129, true}, {6572, 1}, {6439, 1}}, true, 47, 53, false,
         true, false, true},
        {"no section table", {{6565, 2}, {6564, 0}, {9129, false}}, false, 47, 53, false, false, false, true},
        {"a seeder without seeding booms", {{6565, 3}, {6564, 4}, {9129, true}, {6572, 1}, {6433, 0}}, false, 49, 54,
         true, true, false, false},
        {"a seeder with a granular boom", {{6565, 3}, {6564, 4}, {9129, true}, {6572, 1}, {6433, 1}}, true, 49, 54,
         true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SConsole console;
        console.params = c.params;
        Build(console);
        EXPECT_EQ(Offered("Implement>Section Control"), c.sectionControl);
        EXPECT_EQ(Icon("Implement>Section Control"), c.sectionControlIcon);
        // The items are taken by position because both timing items have the key "Timing" and Find
        // would return the first for either.
        const TConfigMenu *menu = m_Manager->GetMenu(Find("Implement>Section Control")->GetHandle());
        ASSERT_NE(menu, nullptr);
        const QVector<TConfigMenuElement *> items = menu->GetItems();
        // Asks the item itself and not Offered, since an item may be visible while its menu is
        // not: the seeder without seeding booms hides Section Control, yet its Sections and Timing
        // items are on.
        EXPECT_EQ(items[0]->IsItemVisible(), c.sections) << "Sections";
        EXPECT_EQ(items[1]->IsItemVisible(), c.timing) << "Timing";
        EXPECT_EQ(items[2]->IsItemVisible(), c.spreaderTiming) << "spreader timing";
        EXPECT_EQ(items[1]->GetPixmapId(), c.timingIcon);
        // Both timing items get the same icon, whichever of them is offered.
        EXPECT_EQ(items[2]->GetPixmapId(), c.timingIcon);
        EXPECT_EQ(Offered("Implement>Master Switch"), c.masterSwitch);
    }
}

TEST_F(TSetupManagerMenusTest, TheSeedersGranularMenuFollowsItsChannels)
{
    SConsole console;
    console.params = {{6565, 3}, {6568, 1}, {6564, 4}, {9182, 1}, {6816, 6}, {9186, 1}, {12147, true},
                      {6852, 0},  {7343, 1}};
    Build(console);
    EXPECT_TRUE(Offered("Implement>Seeder>Granular>Tank"));
    EXPECT_EQ(Find("Implement>Seeder>Granular>Tank")->GetText(1), QStringLiteral("Bin"));
    EXPECT_FALSE(Offered("Implement>Seeder>Granular>Tank Grouping")) << "one granular channel";
    EXPECT_TRUE(Offered("Implement>Seeder>Granular>Control Setup"));
    EXPECT_TRUE(Offered("Implement>Seeder>Drill Control>Drill Control")) << "a Zephon system's lift and lower";
    EXPECT_TRUE(Offered("Implement>Operator Inputs>Keypad"));

    // Tank Grouping needs two granular channels. Raising 9182 to 2 and giving 6817 the same 6 that
    // 6816 has makes the second one.
    Set(9182, 2);
    Set(6817, 6);
    EXPECT_TRUE(Offered("Implement>Seeder>Granular>Tank Grouping"));
    EXPECT_EQ(Find("Implement>Seeder>Granular>Tank Grouping")->GetText(1), QStringLiteral("Bin Grouping"));
    // The text went from Tank to Bin, but the key keeps its name, so paths stay valid whatever
    // 12147 says.
    EXPECT_EQ(Find("Implement>Seeder>Granular>Tank Grouping")->GetKey(), QStringLiteral("Tank Grouping"));
    Set(12147, false);
    EXPECT_EQ(Find("Implement>Seeder>Granular>Tank")->GetText(1), QStringLiteral("Tank"));
    // Both channels have to stop being granular before the menu empties and its item hides.
    Set(6816, 0);
    Set(6817, 0);
    EXPECT_FALSE(Offered("Implement>Seeder>Granular")) << "no granular channel";
}

// Chosen when the contents are built: a later change of the controller type keeps it.
TEST_F(TSetupManagerMenusTest, TheRemoteViewECUHasItsCoveragePageInsteadOfTheMasterSwitch)
{
    SConsole console;
    console.features = {0, 2, 93};
    console.params = {{6565, 15}};
    Build(console);
    EXPECT_TRUE(Exists("Implement>ECU Map Coverage"));
    EXPECT_FALSE(Exists("Implement>Master Switch"));
    EXPECT_TRUE(Offered("Implement>ECU Map Coverage"));
    // Type 2 would have no coverage page if the contents were built now, but UpdateMenus changes
    // only the states of existing items.
    Set(6565, 2);
    EXPECT_TRUE(Exists("Implement>ECU Map Coverage"));
    EXPECT_FALSE(Exists("Implement>Master Switch"));
}

TEST_F(TSetupManagerMenusTest, TheTriggerPageIsOfferedOnceAnApplicationDefinedATrigger)
{
    TRemoteViewCameraManager triggers;
    // Set before Build so that the rules see the manager from the start, still without a trigger.
    // Build leaves this pointer alone.
    m_Controller.m_remoteViewCameraManager = &triggers;
    Build(SConsole());
    EXPECT_TRUE(Offered("System>Cameras>General"));
    EXPECT_FALSE(Offered("System>Cameras>Triggers"));
    triggers.AddCameraTrigger(QStringLiteral("Reverse"));
    // A new trigger shows in the menu only when the rules run again, so the update is asked for
    // here.
    m_Manager->UpdateMenus();
    EXPECT_TRUE(Offered("System>Cameras>Triggers"));
    EXPECT_EQ(Find("System>Cameras>Triggers")->GetScreenId(), 177);
    // The trigger manager is a local of this test, so the controller must not keep its address.
    m_Controller.m_remoteViewCameraManager = nullptr;
}

TEST_F(TSetupManagerMenusTest, TheSprayerMenuExistsWithTheSpreaderAloneButNothingOpensIt)
{
    SConsole console;
    console.features = {0, 2, 6};
    Build(console);
    EXPECT_FALSE(Exists("Implement>Sprayer"));
    bool sprayerMenu = false;
    // Find follows submenus from the root and cannot reach a menu that no item opens, so the menu
    // is looked up among the manager's child objects by name.
    for (const TConfigMenu *menu : m_Manager->findChildren<TConfigMenu *>()) {
        if (menu->objectName() == QStringLiteral("SprayerMenu")) {
            sprayerMenu = true;
            QStringList keys;
            for (const TConfigMenuElement *item : menu->GetItems())
                keys << item->GetKey();
            // Of the seven sprayer items only these two are built when the spreader feature is
            // there without the sprayer's.
            EXPECT_EQ(keys, (QStringList {"Control Valve", "Speed Source"}));
        }
    }
    EXPECT_TRUE(sprayerMenu);
}

} // namespace setup_manager_menus_test
