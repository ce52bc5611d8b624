// The setup contents: the table of contents and the menus below it, their items, which
// of them the operator is offered, and what outside libraries add to them.
#include "TSetupManager.h"

#include "ScreenGlobals.h"
#include "TAlarmSetup.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TFeatureManager.h"
#include "TInlineEdit.h"
#include "TLabel.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupPixmapManager.h"
#include "TStackableWidget.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QThread>

#include <algorithm>
#include <iterator>

namespace {

constexpr EParamID LastSetupScreenParam = EParamID(12827);
constexpr EParamID ImplementControllerTypeParam = EParamID(6565);
constexpr EParamID ImplementKindParam = EParamID(6564);
constexpr int FirstOtherMakerController = 4;
constexpr int LastOtherMakerController = 13;
constexpr int SprayerKind = 0;
constexpr int SpreaderKind = 1;
constexpr int SeederKind = 4;
constexpr int ImplementAlarmsScreenId = 143;

// The pages whose items have rules of their own, and what the rules ask.
constexpr int UserControlsScreen = 79;
constexpr int SerialPortsScreen = 73;
constexpr int FlagPointsScreen = 141;
constexpr int UtilitiesScreen = 88;
constexpr int ConsoleFeaturesScreen = 89;
constexpr int GuidanceFeaturesScreen = 90;
constexpr int ImplementFeaturesScreen = 91;
constexpr int QuickStartScreen = 155;
constexpr int SelectVehicleScreen = 104;
constexpr int NewVehicleScreen = 106;
constexpr int VehicleGeometryScreen = 71;
constexpr int SteeringScreen = 80;
constexpr int UserControlsFeature = 101;
constexpr int QuickStartFeature = 29;
constexpr int NoControl = -1;
constexpr int SystemControl = 113;
constexpr int FeaturesControl = 116;
constexpr int SerialPortsControl = 124;
constexpr int AlarmsControl = 125;
constexpr int FlagPointsControl = 127;
constexpr int UtilitiesControl = 130;
constexpr int VehicleProfileControl = 138;
constexpr int VehicleSetupControl = 139;
constexpr int NoFeature = -1;
constexpr int ImplementControlFeature = 2;
constexpr int SprayerFeature = 5;
constexpr int SpreaderFeature = 6;
constexpr int SeederFeature = 8;
constexpr int UpOverlayHeight = 130;

// The handles of the contents items that other code asks for; -1 while not created.
int UserItem = -1;
int SystemItem = -1;
int VehicleItem = -1;
int ImplementItem = -1;
int ProductItem = -1;
int AlarmsItem = -1;
int ImplementGeometryItem = -1;
int ImplementECUItem = -1;
int SwitchBoxItem = -1;
int FeaturesItem = -1;
int ImplementAlarmsItem = -1;
int SprayerAlarmsItem = -1;
int SpreaderAlarmsItem = -1;
int SeederAlarmsItem = -1;
int HarvesterAlarmsItem = -1;

// The menus of the contents by what they are.
enum EMenu
{
    RootMenu,
    UserMenu,
    RegionMenu,
    SystemMenu,
    FeaturesMenu,
    GPSMenu,
    AlarmsMenu,
    ISOBUSMenu,
    VehicleMenu,
    ImplementMenu,
    OperatorInputsMenu,
    SprayerMenu,
    SpreaderMenu,
    SeederMenu,
    SeederGranularMenu,
    SeederLiquidMenu,
    SeederNH3Menu,
    MenuCount
};

// One item: the menu it is in, caption (also its key), icon, the screen it opens or the
// menu it opens, and the feature it needs to be created.
struct SItem
{
    EMenu menu;
    const char *caption;
    int icon;
    int screenId;
    EMenu subMenu;
    int feature;
    int *handle;
    // The item's key where it differs from its caption.
    const char *key = nullptr;
};

constexpr EMenu NoMenu = MenuCount;
constexpr int MasterSwitchIcon = 109;

// The makers' Zephon seeder ECU (controller type 3, model 1).
bool IsZephonSystem()
{
    return ConfigManager && ConfigManager->GetParam(EParamID(6565)).toInt() == 3
        && ConfigManager->GetParam(EParamID(6568)).toInt() == 1;
}

// The contents in the order they are built, menu by menu.
const SItem Items[] = {
    {RootMenu, QT_TRANSLATE_NOOP("TSetupManager", "User"), 72, -1, UserMenu, NoFeature, &UserItem},
    {RootMenu, QT_TRANSLATE_NOOP("TSetupManager", "System"), 67, -1, SystemMenu, NoFeature, &SystemItem},
    {RootMenu, QT_TRANSLATE_NOOP("TSetupManager", "Vehicle"), 74, -1, VehicleMenu, ImplementControlFeature,
     &VehicleItem},
    {RootMenu, QT_TRANSLATE_NOOP("TSetupManager", "Implement"), 32, -1, ImplementMenu, ImplementControlFeature,
     &ImplementItem},
    {UserMenu, QT_TRANSLATE_NOOP("TSetupManager", "Region"), 45, -1, RegionMenu, NoFeature, nullptr},
    {UserMenu, QT_TRANSLATE_NOOP("TSetupManager", "Lightbar"), 39, 75, NoMenu, 65, nullptr},
    {UserMenu, QT_TRANSLATE_NOOP("TSetupManager", "Environment"), 58, 76, NoMenu, NoFeature, nullptr},
    {UserMenu, QT_TRANSLATE_NOOP("TSetupManager", "Map"), 40, 107, NoMenu, 0, nullptr},
    {UserMenu, QT_TRANSLATE_NOOP("TSetupManager", "Access Level"), 0, 78, NoMenu, 1, nullptr},
    {UserMenu, QT_TRANSLATE_NOOP("TSetupManager", "User Controls"), 73, 79, NoMenu, 1, nullptr},
    {RegionMenu, QT_TRANSLATE_NOOP("TSetupManager", "Language"), 38, 74, NoMenu, NoFeature, nullptr},
    {RegionMenu, QT_TRANSLATE_NOOP("TSetupManager", "Time/Date"), 69, 81, NoMenu, NoFeature, nullptr},
    {RegionMenu, QT_TRANSLATE_NOOP("TSetupManager", "Units"), 46, 82, NoMenu, NoFeature, nullptr},
    {SystemMenu, QT_TRANSLATE_NOOP("TSetupManager", "Features"), 23, -1, FeaturesMenu, NoFeature, &FeaturesItem},
    {SystemMenu, QT_TRANSLATE_NOOP("TSetupManager", "GPS"), 27, -1, GPSMenu, 0, nullptr},
    {SystemMenu, QT_TRANSLATE_NOOP("TSetupManager", "Serial Ports"), 4, 73, NoMenu, 20, nullptr},
    {SystemMenu, QT_TRANSLATE_NOOP("TSetupManager", "Alarms"), 2, -1, AlarmsMenu, NoFeature, &AlarmsItem},
    {SystemMenu, QT_TRANSLATE_NOOP("TSetupManager", "Flag Points"), 24, 141, NoMenu, 88, nullptr},
    {SystemMenu, QT_TRANSLATE_NOOP("TSetupManager", "ISOBUS"), 106, -1, ISOBUSMenu, NoFeature, nullptr},
    {SystemMenu, QT_TRANSLATE_NOOP("TSetupManager", "Utilities"), 105, 88, NoMenu, NoFeature, nullptr},
    {FeaturesMenu, QT_TRANSLATE_NOOP("TSetupManager", "Console"), 67, 89, NoMenu, NoFeature, nullptr},
    {FeaturesMenu, QT_TRANSLATE_NOOP("TSetupManager", "Guidance"), 40, 90, NoMenu, 0, nullptr},
    {FeaturesMenu, QT_TRANSLATE_NOOP("TSetupManager", "Implement"), 32, 91, NoMenu, ImplementControlFeature, nullptr},
    {FeaturesMenu, QT_TRANSLATE_NOOP("TSetupManager", "Wireless"), 13, 94, NoMenu, 57, nullptr},
    {FeaturesMenu, QT_TRANSLATE_NOOP("TSetupManager", "Quick Start"), 110, 155, NoMenu, 29, nullptr},
    {GPSMenu, QT_TRANSLATE_NOOP("TSetupManager", "Receiver"), 30, 83, NoMenu, NoFeature, nullptr},
    {GPSMenu, QT_TRANSLATE_NOOP("TSetupManager", "Advanced Configuration"), 31, 84, NoMenu, NoFeature, nullptr},
    {GPSMenu, QT_TRANSLATE_NOOP("TSetupManager", "Correction"), 28, 85, NoMenu, NoFeature, nullptr},
    {GPSMenu, QT_TRANSLATE_NOOP("TSetupManager", "NTRIP"), 26, 86, NoMenu, NoFeature, nullptr},
    {GPSMenu, QT_TRANSLATE_NOOP("TSetupManager", "RTK"), 26, 87, NoMenu, NoFeature, nullptr},
    {GPSMenu, QT_TRANSLATE_NOOP("TSetupManager", "Output"), 29, 69, NoMenu, 19, nullptr},
    {GPSMenu, QT_TRANSLATE_NOOP("TSetupManager", "Radar"), 44, 72, NoMenu, 22, nullptr},
    {VehicleMenu, QT_TRANSLATE_NOOP("TSetupManager", "Select"), 57, 104, NoMenu, 0, nullptr},
    {VehicleMenu, QT_TRANSLATE_NOOP("TSetupManager", "New"), 76, 106, NoMenu, 0, nullptr},
    {VehicleMenu, QT_TRANSLATE_NOOP("TSetupManager", "Geometry"), 75, 71, NoMenu, 0, nullptr},
    {VehicleMenu, QT_TRANSLATE_NOOP("TSetupManager", "Steering"), 3, 80, NoMenu, 0, nullptr},
    {VehicleMenu, QT_TRANSLATE_NOOP("TSetupManager", "Antenna"), 21, 148, NoMenu, 0, nullptr},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Select"), 57, 105, NoMenu, ImplementControlFeature, nullptr},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Geometry"), 35, 70, NoMenu, ImplementControlFeature,
     &ImplementGeometryItem},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "ECU"), 17, 130, NoMenu, ImplementControlFeature,
     &ImplementECUItem},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Sections"), 51, 95, NoMenu, ImplementControlFeature, nullptr},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Timing"), 53, 96, NoMenu, ImplementControlFeature, nullptr},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Section Switch"), 66, 111, NoMenu, ImplementControlFeature,
     nullptr},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Operator Inputs"), 111, -1, OperatorInputsMenu,
     ImplementControlFeature, nullptr},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Sprayer"), 60, -1, SprayerMenu, SprayerFeature, nullptr},
    {ISOBUSMenu, QT_TRANSLATE_NOOP("TSetupManager", "TC"), 108, 154, NoMenu, ImplementControlFeature, nullptr,
     "Task Controller"},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Spreader"), 61, -1, SpreaderMenu, SpreaderFeature, nullptr},
    {ImplementMenu, QT_TRANSLATE_NOOP("TSetupManager", "Seeder"), 62, -1, SeederMenu, SeederFeature, nullptr},
    {SpreaderMenu, QT_TRANSLATE_NOOP("TSetupManager", "Bin Control Valve"), 15, 137, NoMenu, SpreaderFeature, nullptr},
    {SpreaderMenu, QT_TRANSLATE_NOOP("TSetupManager", "Spinner Control Valve"), 16, 138, NoMenu, SpreaderFeature,
     nullptr},
    {AlarmsMenu, QT_TRANSLATE_NOOP("TSetupManager", "General"), 67, 142, NoMenu, NoFeature, nullptr},
    {AlarmsMenu, QT_TRANSLATE_NOOP("TSetupManager", "Implement"), 32, 143, NoMenu, ImplementControlFeature,
     &ImplementAlarmsItem},
    {AlarmsMenu, QT_TRANSLATE_NOOP("TSetupManager", "Sprayer"), 60, 144, NoMenu, 5, &SprayerAlarmsItem},
    {AlarmsMenu, QT_TRANSLATE_NOOP("TSetupManager", "Spreader"), 61, 145, NoMenu, 6, &SpreaderAlarmsItem},
    {AlarmsMenu, QT_TRANSLATE_NOOP("TSetupManager", "Seeder"), 62, 146, NoMenu, 8, &SeederAlarmsItem},
    {AlarmsMenu, QT_TRANSLATE_NOOP("TSetupManager", "Harvester"), 64, 147, NoMenu, 43, &HarvesterAlarmsItem},
    {OperatorInputsMenu, QT_TRANSLATE_NOOP("TSetupManager", "Switch Box"), 66, 109, NoMenu, ImplementControlFeature,
     &SwitchBoxItem},
    {SprayerMenu, QT_TRANSLATE_NOOP("TSetupManager", "Tank"), 68, 120, NoMenu, SprayerFeature, nullptr},
    {SprayerMenu, QT_TRANSLATE_NOOP("TSetupManager", "Flow"), 25, 115, NoMenu, SprayerFeature, nullptr},
    {SprayerMenu, QT_TRANSLATE_NOOP("TSetupManager", "Control Valve"), 14, 118, NoMenu, SprayerFeature, nullptr},
    {SprayerMenu, QT_TRANSLATE_NOOP("TSetupManager", "Speed Source"), 77, 112, NoMenu, SprayerFeature, nullptr},
    {SeederMenu, QT_TRANSLATE_NOOP("TSetupManager", "Granular"), 91, -1, SeederGranularMenu, SeederFeature, nullptr},
    {SeederMenu, QT_TRANSLATE_NOOP("TSetupManager", "Liquid"), 92, -1, SeederLiquidMenu, SeederFeature, nullptr},
    {SeederMenu, QT_TRANSLATE_NOOP("TSetupManager", "NH3"), 93, -1, SeederNH3Menu, SeederFeature, nullptr},
    {SeederGranularMenu, QT_TRANSLATE_NOOP("TSetupManager", "Tank"), 94, 129, NoMenu, SeederFeature, nullptr},
    {SeederLiquidMenu, QT_TRANSLATE_NOOP("TSetupManager", "Tank"), 68, 121, NoMenu, SeederFeature, nullptr},
    {SeederLiquidMenu, QT_TRANSLATE_NOOP("TSetupManager", "Flow"), 25, 122, NoMenu, SeederFeature, nullptr},
    {SeederNH3Menu, QT_TRANSLATE_NOOP("TSetupManager", "Tank"), 100, 125, NoMenu, SeederFeature, nullptr},
    {SeederNH3Menu, QT_TRANSLATE_NOOP("TSetupManager", "Flow"), 25, 126, NoMenu, SeederFeature, nullptr},
};

const char *const MenuNames[MenuCount] = {"",           "UserMenu",  "RegionMenu", "SystemMenu", "FeatureMenu",
                                          "GPSMenu",    "AlarmsMenu", "ISOBUSMenu", "VehicleMenu", "ImplementMenu",
                                          "OperatorInputsMenu", "SprayerMenu", "SpreaderMenu",
                                          "SeederMenu", "SeederGranularMenu", "SeederLiquidMenu", "SeederNH3Menu"};

} // namespace

void TSetupManager::BuildSetupContents()
{
    m_ContentsArea = new QWidget(this);
    m_ContentsArea->move(0, 0);
    m_ContentsArea->resize(width(), height());
    if (TWO_SCREEN_SETUP_MANAGER) {
        m_SecondScreenLabel = new TLabel(m_ContentsArea);
        m_SecondScreenLabel->setGeometry(0, 0, width(), height());
    }
    if (!PERSPECTIVE_TABLE_OF_CONTENTS) {
        m_MenuStack = new TStackableWidget(m_ContentsArea, MIN_MENU_HEIGHT, MAX_MENU_HEIGHT, false);
        m_MenuStack->SetLevelOffset(MAX_MENU_HEIGHT - LEVEL_SPACER);
    }
    m_ContentsArea->setObjectName(QStringLiteral("Setup Table Buttons"));
    m_ContentsArea->show();

    m_UpOverlayButton->setEnabled(true);
    m_UpOverlayButton->setParent(m_ContentsArea);
    m_UpOverlayButton->setFixedSize(SCREEN_WIDTH - 2 * NAVIGATION_BUTTON_WIDTH, UpOverlayHeight);
    m_UpOverlayButton->SetBackgroundSelected(QStringLiteral("UpButtonOverlay"));
    m_UpOverlayButton->SetIcon(QString(), QSize(-1, -1), true);
    m_UpOverlayButton->move(NAVIGATION_BUTTON_WIDTH, SETUP_AREA_HEIGHT);
    m_UpOverlayButton->SetToolTip(tr("Up to the previous menu", "ToolTip"));
    m_UpOverlayButton->setVisible(PERSPECTIVE_TABLE_OF_CONTENTS);
    if (PERSPECTIVE_TABLE_OF_CONTENTS)
        connect(m_UpOverlayButton, &QPushButton::clicked, this, &TSetupManager::OnUp);
    for (TPushButton *button : {m_ReturnButton, m_ExitButton, m_UpButton, m_NextButton, m_PreviousButton})
        button->raise();

    m_RootMenu = new TConfigMenu(m_ContentsArea, false, 0, QString());
    BuildMenuItems();
    if (m_MenuStack) {
        m_RootMenu->SetLayoutHint(SCREEN_WIDTH / 2);
        m_MenuStack->ShowLevel(0, m_RootMenu);
    }
    m_RootMenu->show();
    m_HintLabel->show();
    if (ConfigManager) {
        const QVariant last = ConfigManager->GetParam(LastSetupScreenParam);
        m_ScreenToRestore = last.isValid() ? last.toInt() : -1;
    }
    m_Active = true;
    ShowContents(true);
    LayOutControls();
}

void TSetupManager::BuildMenuItems()
{
    TConfigMenu *menus[MenuCount] = {m_RootMenu};
    for (int menu = UserMenu; menu < MenuCount; ++menu)
        menus[menu] = CreateSetupMenu(QString::fromLatin1(MenuNames[menu]));
    ConnectSetupMenu(m_RootMenu);
    // A setup manager built again keeps no handle of the one before.
    for (const SItem &item : Items) {
        if (item.handle)
            *item.handle = -1;
    }
    for (const SItem &item : Items) {
        if (item.feature != NoFeature && !(m_Features && m_Features->IsAvailable(EFeature(item.feature))))
            continue;
        TConfigMenu *subMenu = item.subMenu == NoMenu ? nullptr : menus[item.subMenu];
        const char *key = item.key ? item.key : item.caption;
        const char *shown = item.caption;
        int icon = item.icon;
        // A Zephon seeder's switch box is its master switch.
        if (item.handle == &SwitchBoxItem && IsZephonSystem()) {
            key = shown = QT_TRANSLATE_NOOP("TSetupManager", "Master Switch");
            icon = MasterSwitchIcon;
        }
        const QString caption = tr(shown);
        const int handle = menus[item.menu]->AddItem(icon, caption, QString::fromLatin1(key), item.screenId, subMenu);
        if (item.handle)
            *item.handle = handle;
    }
    m_RootMenu->SetMinimumMenuHeight(MIN_MENU_HEIGHT);
    m_RootMenu->SetMaximumMenuHeight(MAX_MENU_HEIGHT);
    m_RootMenu->show();
}

TConfigMenu *TSetupManager::CreateSetupMenu(const QString &title)
{
    auto *menu = new TConfigMenu(m_ContentsArea, true, 0, title);
    menu->moveToThread(thread());
    ConnectSetupMenu(menu);
    menu->SetMinimumMenuHeight(MIN_MENU_HEIGHT);
    menu->SetMaximumMenuHeight(MAX_MENU_HEIGHT);
    menu->hide();
    return menu;
}

void TSetupManager::ConnectSetupMenu(TConfigMenu *menu)
{
    connect(menu, &TConfigMenu::ShowSetupScreen, this, &TSetupManager::OnShowSetupScreen);
    connect(menu, &TConfigMenu::ShowSetupMenu, this, &TSetupManager::OnShowSetupMenu);
    connect(menu, &TConfigMenu::ConfigMenuItemClicked, this, &TSetupManager::OnConfigMenuItemClicked);
    connect(menu, &TConfigMenu::LevelTransition, this, &TSetupManager::OnLevelTransition);
    connect(menu, &TConfigMenu::SelectionChanged, this, &TSetupManager::OnSelectionChanged);
    connect(menu, &TConfigMenu::MenuSizeChanged, this, &TSetupManager::OnMenuSizeChanged);
}

TConfigMenu *TSetupManager::GetMenu(int handle) const
{
    if (handle == 0)
        return m_RootMenu;
    if (handle == -1 || !m_RootMenu)
        return nullptr;
    return m_RootMenu->GetSubMenu(handle);
}

// An item is offered only while the page it opens exists, and an item that opens a menu
// only while that menu offers an item. The alarm pages follow the implement as well;
// the other groups' own rules are not built yet.
void TSetupManager::UpdateMenus()
{
    if (!m_Active || !m_RootMenu)
        return;
    UpdateAlarmsMenu();
    UpdateItemsOf(m_RootMenu);
    m_RootMenu->UpdateLayout(true, 0, 0);
}

void TSetupManager::UpdateItemsOf(TConfigMenu *menu)
{
    const bool ruled = menu == GetMenu(AlarmsItem);
    for (TConfigMenuElement *element : menu->GetItems()) {
        if (TConfigMenu *sub = element->GetSubMenu()) {
            UpdateItemsOf(sub);
            UpdateSubMenuItem(menu, element->GetHandle());
            if (!IsControlOpen(SubMenuControl(element->GetHandle())))
                menu->SetItemVisible(element->GetHandle(), false, false);
        } else if (!ruled) {
            menu->SetItemVisible(element->GetHandle(),
                                 TScreenNavigator::GetScreen(element->GetScreenId()) && IsPageApplicable(element->GetScreenId()),
                                 false);
        }
    }
    menu->UpdateLayout(false, 0, 0);
}

bool TSetupManager::IsControlOpen(int control) const
{
    return control == NoControl || !m_UserLevels || m_UserLevels->IsControlAccessible(EControl(control));
}

// The user control that opens a sub-menu's item, none for those always offered.
int TSetupManager::SubMenuControl(int handle) const
{
    if (handle == SystemItem)
        return SystemControl;
    if (handle == FeaturesItem)
        return FeaturesControl;
    if (handle == AlarmsItem)
        return AlarmsControl;
    return NoControl;
}

// Whether a page that exists applies to this user and this console. The receiver-bound
// pages of the GPS menu and the antenna page keep the page rule alone for now.
bool TSetupManager::IsPageApplicable(int screenId) const
{
    const bool defaultVehicle = TSystemSettingsProxy().GetActiveVehicle() == TSystemSettings::DefaultVehicleProfile;
    switch (screenId) {
    case UserControlsScreen:
        return m_UserLevels && m_UserLevels->GetUserLevel() >= TAppUserLevels::Expert && m_Features
               && m_Features->IsEnabled(EFeature(UserControlsFeature));
    case SerialPortsScreen:
        return IsControlOpen(SerialPortsControl);
    case FlagPointsScreen:
        return IsControlOpen(FlagPointsControl);
    case UtilitiesScreen:
        return IsControlOpen(UtilitiesControl) && HasVisibleRow(screenId);
    case ConsoleFeaturesScreen:
    case GuidanceFeaturesScreen:
    case ImplementFeaturesScreen:
        return HasVisibleRow(screenId);
    case QuickStartScreen:
        return m_Features && m_Features->IsEnabled(EFeature(QuickStartFeature));
    case SelectVehicleScreen:
    case NewVehicleScreen:
        return IsControlOpen(VehicleProfileControl);
    case VehicleGeometryScreen:
    case SteeringScreen:
        return !defaultVehicle && IsControlOpen(VehicleSetupControl);
    default:
        return true;
    }
}

bool TSetupManager::HasVisibleRow(int screenId)
{
    const auto *page = qobject_cast<TInlineEdit *>(TScreenNavigator::GetScreen(screenId));
    if (!page)
        return false;
    for (int row = 0; row < page->GetPropertyCount(); ++row) {
        if (page->GetProperty(row)->Shown)
            return true;
    }
    return false;
}

// The implement's own alarm page where its controller has one: the console's own
// controllers by their implement kind, another maker's (types 4 to 13) by the kind alone;
// the general implement page for the console's own controller otherwise.
void TSetupManager::UpdateAlarmsMenu()
{
    TConfigMenu *menu = GetMenu(AlarmsItem);
    if (!menu)
        return;
    const int type = ConfigManager ? ConfigManager->GetParam(ImplementControllerTypeParam).toInt() : -1;
    const int kind = ConfigManager ? ConfigManager->GetParam(ImplementKindParam).toInt() : -1;
    const bool otherMaker = type >= FirstOtherMakerController && type <= LastOtherMakerController;
    bool sprayer = false;
    bool spreader = false;
    bool seeder = false;
    bool harvester = false;
    if (TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr) {
        sprayer = features->UsesSprayerPanel() || (otherMaker && kind == SprayerKind);
        spreader = features->UsesSpreaderPanel() || (otherMaker && kind == SpreaderKind);
        seeder = features->UsesSeederPanel() || (otherMaker && kind == SeederKind);
        harvester = features->IsHarvesterController();
    }
    const struct
    {
        int handle;
        bool shown;
    } rules[] = {{ImplementAlarmsItem, type == 0 && !sprayer && !spreader && !seeder},
                 {SprayerAlarmsItem, sprayer},
                 {SpreaderAlarmsItem, spreader},
                 {SeederAlarmsItem, seeder},
                 {HarvesterAlarmsItem, harvester}};
    for (TConfigMenuElement *element : menu->GetItems()) {
        bool shown = TScreenNavigator::GetScreen(element->GetScreenId()) != nullptr;
        for (const auto &rule : rules) {
            if (rule.handle == element->GetHandle())
                shown = shown && rule.shown;
        }
        menu->SetItemVisible(element->GetHandle(), shown, false);
    }
}

void TSetupManager::OnAlarmSetupScreen(int id)
{
    TConfigMenu *menu = GetMenu(AlarmsItem);
    if (!menu)
        return;
    UpdateMenus();
    const int implementPages[] = {SprayerAlarmsItem, SpreaderAlarmsItem, SeederAlarmsItem, HarvesterAlarmsItem};
    for (const TConfigMenuElement *element : menu->GetItems()) {
        auto *page = qobject_cast<TAlarmSetup *>(TScreenNavigator::GetScreen(element->GetScreenId()));
        if (!page || !page->ContainsElementWithParamId(EParamID(id)))
            continue;
        // An implement's own alarm page that does not apply now leads to the general
        // implement page, with no alarm chosen.
        const int handle = element->GetHandle();
        if (std::find(std::begin(implementPages), std::end(implementPages), handle) != std::end(implementPages)
            && !menu->IsItemVisible(handle)) {
            OnShowScreen(ImplementAlarmsScreenId);
            return;
        }
        OnShowScreen(element->GetScreenId());
        page->SelectAlarmWithParamId(EParamID(id));
        return;
    }
}

void TSetupManager::UpdateSubMenuItem(TConfigMenu *parent, int handle)
{
    TConfigMenu *sub = parent->GetSubMenu(handle);
    parent->SetItemVisible(handle, sub && sub->GetVisibleItemCount() > 0, false);
}

int TSetupManager::GetTopLevelMenuHandle(int kind)
{
    switch (kind) {
    case 0:
        return 0;
    case 1:
        return UserItem;
    case 2:
        return SystemItem;
    case 3:
        return VehicleItem;
    case 4:
        return ImplementItem;
    case 5:
        return ProductItem;
    default:
        return -1;
    }
}

int TSetupManager::GetSpecialMenuHandle(int kind)
{
    switch (kind) {
    case 0:
        return ImplementGeometryItem;
    case 1:
        return ImplementECUItem;
    case 2:
        return SwitchBoxItem;
    case 3:
        return AlarmsItem;
    default:
        return -1;
    }
}

int TSetupManager::AddSubMenu(int parentHandle, const QString &icon, const QString &caption, const QString &key)
{
    return AddSubMenu(GetMenu(parentHandle), icon, caption, key);
}

int TSetupManager::AddSubMenu(TConfigMenu *parent, const QString &icon, const QString &caption, const QString &key)
{
    if (!parent)
        return -1;
    TConfigMenu *sub = CreateSetupMenu(key);
    const int handle = parent->AddItem(m_PixmapManager->AddPixmapCollection(icon), caption, key, -1, sub);
    parent->Refresh();
    return handle;
}

int TSetupManager::AddScreenItem(int parentHandle, const QString &icon, const QString &caption, const QString &key,
                                 TWindow *window)
{
    return AddScreenItem(GetMenu(parentHandle), icon, caption, key, window);
}

int TSetupManager::AddScreenItem(TConfigMenu *parent, const QString &icon, const QString &caption, const QString &key,
                                 TWindow *window)
{
    if (!parent || !window)
        return -1;
    // A window made in another thread is brought to the GUI thread before it is adopted.
    if (window->parent() != this || window->thread() != thread()) {
        window->moveToThread(thread());
        window->setParent(this);
    }
    window->hide();
    const int id = TScreenNavigator::AddDynamicScreen(window);
    const int handle = parent->AddItem(m_PixmapManager->AddPixmapCollection(icon), caption, key, id, nullptr);
    parent->Refresh();
    return handle;
}

int TSetupManager::AttachScreen(int handle, TWindow *window)
{
    if (handle == -1 || !window || !m_RootMenu)
        return 0;
    window->moveToThread(thread());
    window->setParent(this);
    window->hide();
    return m_RootMenu->SetItemScreen(handle, TScreenNavigator::AddDynamicScreen(window));
}

void TSetupManager::ContinueNavigation(int menuHandle, int itemIndex)
{
    const int pending = m_PendingAction;
    if (menuHandle == -1 && itemIndex == -1) {
        if (m_LastClickedMenu)
            m_LastClickedMenu->RestoreLastItemClicked();
    } else if (TConfigMenu *menu = GetMenu(menuHandle)) {
        menu->OnItemClicked(itemIndex);
    }
    if (pending == ExitAction)
        OnClose();
}

void TSetupManager::SetItemState(int handle, bool state)
{
    if (m_RootMenu)
        m_RootMenu->SetItemState(handle, state);
}

bool TSetupManager::RemoveItem(int handle)
{
    if (!m_RootMenu || !m_RootMenu->RemoveItem(handle))
        return false;
    m_RootMenu->Refresh();
    m_HintLabel->setVisible(m_CurrentScreenId == -1);
    return true;
}

void TSetupManager::RestoreScreen()
{
    if (m_ScreenToRestore != -1 && m_RootMenu && m_RootMenu->HasScreen(m_ScreenToRestore)) {
        OnShowScreen(m_ScreenToRestore);
        m_ScreenToRestore = -1;
    } else if (TWO_SCREEN_SETUP_MANAGER) {
        OnReturnToTOC();
    }
}

int TSetupManager::GetItemScreenId(int handle)
{
    const TConfigMenuElement *element = m_RootMenu ? m_RootMenu->FindItem(handle) : nullptr;
    return element ? element->GetScreenId() : -1;
}
