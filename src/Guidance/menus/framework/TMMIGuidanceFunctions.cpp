/*
 * Offers the guidance toolbar's controls and the map menus' action elements as key functions, and
 * carries out the key actions on them. The constructor registers the toolbar functions; Attach
 * connects to the menu manager, sets up the two watchers and reads the menus for the first time.
 * From then on the menu signals keep two tables in step: m_MenuRecords lists the functions per
 * menu, m_FunctionMap leads from a function name to its menu and element. A press on a menu
 * function goes through that map and out as the menu manager's signal.
 */
#include "TMMIGuidanceFunctions.h"

#include "SMenuElements.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TCanvas.h"
#include "TElementState.h"
#include "TGuidelineController.h"
#include "TMenuManager.h"
#include "TMenuState.h"

#include <algorithm>
#include <set>

// DispatchKey looks functions up by the module and function names stored in the configuration, so
// a key already assigned loses its function if one of these strings changes.
const QString TMMIGuidanceFunctions::ToolBarModule = QStringLiteral("GUIDANCE_PT");
const QString TMMIGuidanceFunctions::MenuModule = QStringLiteral("GUIDANCE_TT");
const QString TMMIGuidanceFunctions::MasterSwitchFunction = QStringLiteral("MASTER_SWITCH");
const QString TMMIGuidanceFunctions::SteeringEngageFunction = QStringLiteral("STEERING_ENGAGE");
const QString TMMIGuidanceFunctions::ToggleGuidanceModeFunction = QStringLiteral("TOGGLE_GUIDANCE_MODE");

namespace {

// Separates the levels of a menu path, in the function names and in their texts.
constexpr char PathSeparator = '\x07';
// Watched states: shown (1) and enabled (4).
constexpr int ShownAndEnabled = 5;

} // namespace

TMMIGuidanceFunctions::TMMIGuidanceFunctions(TMMIFunctionManager *functionManager, bool integratedSteering,
                                             TAppUserLevels *userLevels, TAppFeatures *features)
    : m_FunctionManager(functionManager)
    , m_UserLevels(userLevels)
    , m_Features(features)
{
    if (!m_FunctionManager)
        return;
    m_FunctionManager->AddFunction(ToolBarModule, MasterSwitchFunction, tr("Master Switch"), tr("Master"),
                                   QStringLiteral("SwitchOn"), this, true, true);
    if (integratedSteering)
        m_FunctionManager->AddFunction(ToolBarModule, SteeringEngageFunction, tr("Steering Engage"),
                                       tr("Steering Engage"), QStringLiteral("Steering"), this, true, true);
    m_FunctionManager->AddFunction(ToolBarModule, ToggleGuidanceModeFunction, tr("Toggle Guidance Mode"),
                                   tr("Guidance Mode"), QStringLiteral("GuidanceMode"), this, true, true);
}

void TMMIGuidanceFunctions::Attach(TCanvas *canvas, TGuidanceToolBar *toolBar,
                                   TGuidelineController *guidelineController)
{
    m_MapCanvas = canvas;
    m_MenuManager = canvas ? canvas->GetMenuManager() : nullptr;
    m_ToolBar = toolBar;
    m_GuidelineController = guidelineController;
    // Qt::UniqueConnection keeps a second Attach to the same objects from connecting the slots
    // twice.
    if (m_MenuManager) {
        connect(m_MenuManager, &TMenuManager::MenuListChanged, this, &TMMIGuidanceFunctions::OnMenuListChanged,
                Qt::UniqueConnection);
        connect(m_MenuManager, &TMenuManager::ElementListChanged, this, &TMMIGuidanceFunctions::OnElementListChanged,
                Qt::UniqueConnection);
        connect(m_MenuManager, &TMenuManager::ElementStateChanged, this,
                &TMMIGuidanceFunctions::OnElementStateChanged, Qt::UniqueConnection);
    }
    if (m_FunctionManager && m_ToolBar) {
        m_ToolBarWatcher.SetFunction(m_FunctionManager, ToolBarModule, QString());
        m_ToolBarWatcher.Watch(m_ToolBar->GetToolBarWidget(), ShownAndEnabled);
        m_MenuWatcher.SetFunction(m_FunctionManager, MenuModule, QString());
        // The menus are not watched through a widget, so this watcher's widget side stays at mask
        // 0 and state 0, and the outside bits alone decide. A visible canvas gives 1 and enabled
        // menus give 4; only the sum 5 matches the mask. The connections below keep both bits
        // current.
        const int state = (canvas && canvas->isVisible() ? 1 : 0)
                          | (m_MenuManager && m_MenuManager->GetMenusEnabled() ? 4 : 0);
        m_MenuWatcher.SetExternalState(ShownAndEnabled, state);
        if (m_MenuManager)
            connect(m_MenuManager, &TMenuManager::EnabledChanged, &m_MenuWatcher,
                    qOverload<bool>(&TMMIEnableHelper::OnEnable), Qt::UniqueConnection);
        if (canvas) {
            connect(canvas, &TCanvas::OnHide, &m_MenuWatcher, &TMMIEnableHelper::OnHide, Qt::UniqueConnection);
            connect(canvas, &TCanvas::OnShow, &m_MenuWatcher, qOverload<>(&TMMIEnableHelper::OnShow),
                    Qt::UniqueConnection);
        }
    }
    // Menus that existed before the signals were connected have not been announced to this object,
    // so the list is read once by hand.
    OnMenuListChanged();
    m_Active = true;
}

// The menu manager and its connections are kept, so the function list goes on following the menus
// while m_Active holds back the key actions.
void TMMIGuidanceFunctions::Detach()
{
    m_ToolBar = nullptr;
    m_GuidelineController = nullptr;
    m_Active = false;
}

bool TMMIGuidanceFunctions::ToolBarUsable() const
{
    return m_ToolBar && m_ToolBar->GetToolBarWidget()->isVisible() && m_ToolBar->GetToolBarWidget()->isEnabled();
}

void TMMIGuidanceFunctions::OnMMIFunctionPress(const QString &module, const QString &function)
{
    if (!m_Active)
        return;
    if (module == MenuModule) {
        // A key may still be assigned to an element whose menu has gone; the map then has no entry
        // and the press does nothing.
        const auto found = m_FunctionMap.find(function);
        if (found == m_FunctionMap.end() || !m_MenuManager)
            return;
        // A copy, so that it stays usable even if refreshing the menu leads to a change of
        // m_FunctionMap.
        const SElementRef ref = found->second;
        TMenuState *menu = m_MenuManager->GetMenu(ref.menuID);
        if (!menu)
            return;
        menu->RefreshMenu();
        // A key may do no more than a touch: the element must be there, shown and usable
        // (the user's access level hides what the user may not run).
        const TElementState *element = menu->GetElementState(ref.elementID);
        if (!element || !element->IsVisible() || !element->IsEnabled() || !menu->IsMenuEnabled())
            return;
        emit m_MenuManager->ElementActivated(ref.menuID, ref.elementID);
        return;
    }
    if (module != ToolBarModule || !ToolBarUsable())
        return;
    // Steering engage matches neither branch: a press does nothing for it, and the double-click
    // handlers below serve it.
    if (function == MasterSwitchFunction) {
        m_ToolBar->OnMasterSwitch();
    } else if (function == ToggleGuidanceModeFunction) {
        if (GuidelineControllerPtr)
            GuidelineControllerPtr->SelectNextGuidanceMode();
        if (m_MenuManager)
            m_MenuManager->HideAllMenus();
    }
}

void TMMIGuidanceFunctions::OnMMIFunctionDoubleClick(const QString &module, const QString &function)
{
    if (m_Active && module == ToolBarModule && function == SteeringEngageFunction && ToolBarUsable())
        m_ToolBar->OnDoubleClickEngage();
}

void TMMIGuidanceFunctions::OnMMIFunctionDoubleClickTimeout(const QString &module, const QString &function)
{
    if (m_Active && module == ToolBarModule && function == SteeringEngageFunction && ToolBarUsable())
        m_ToolBar->OnExternalEngage();
}

bool TMMIGuidanceFunctions::IsOffered(const TElementState &element) const
{
    if (element.GetMMIDef().IsEmpty())
        return false;
    // An element without a control (-1), or a missing m_UserLevels, skips the feature test. A
    // control with a parent feature needs that feature to be available, and without m_Features it
    // counts as unavailable.
    if (element.GetControlID() != -1 && m_UserLevels) {
        const int parent = m_UserLevels->GetControlFeatureParent(EControl(element.GetControlID()));
        if (parent != TAppUserLevels::NoParentFeature && !(m_Features && m_Features->IsAvailable(EFeature(parent))))
            return false;
    }
    // Only elements that act; one that opens a menu is walked, not run.
    return element.GetActivationConfig().GetSubMenuID() == -1;
}

void TMMIGuidanceFunctions::AddMenuElementFunction(const TElementState &element, SMenuRecord &record)
{
    if (!IsOffered(element))
        return;
    const int elementID = element.GetID();
    // Elements already recorded are skipped, so OnElementListChanged can pass the whole element
    // list each time.
    if (std::any_of(record.entries.begin(), record.entries.end(),
                    [elementID](const SMenuEntry &entry) { return entry.elementID == elementID; }))
        return;
    const QString fullPath = element.GetMMIDef().ToPath(true, PathSeparator);
    // The name is the key in m_FunctionMap and in the manager. OnElementStateChanged builds it
    // with the same arguments and would miss the function if the two differed.
    const QString functionName = element.GetMMIDef().ToPath(false, PathSeparator);
    if (m_FunctionMap.find(functionName) == m_FunctionMap.end())
        record.entries.push_back({elementID, functionName});
    // For an element that returns after its menu was gone, this updates the entry the manager
    // still holds.
    if (m_FunctionManager)
        m_FunctionManager->AddFunction(MenuModule, functionName, fullPath, fullPath, element.GetIconName(), this,
                                       true, true);
    // The same path twice ends on the element offered last.
    m_FunctionMap[functionName] = {record.menuID, elementID};
}

// The name must not refer to a string inside record.entries: that entry is erased before the name
// is used once more for the map.
void TMMIGuidanceFunctions::RemoveMenuElementFunction(const QString &functionName, SMenuRecord &record)
{
    if (m_FunctionManager)
        m_FunctionManager->RemoveFunction(MenuModule, functionName);
    const auto entry = std::find_if(record.entries.begin(), record.entries.end(),
                                    [&](const SMenuEntry &candidate) { return candidate.functionName == functionName; });
    if (entry != record.entries.end())
        record.entries.erase(entry);
    m_FunctionMap.erase(functionName);
}

// The pointer leads into m_MenuRecords and holds only until a record is added or removed.
TMMIGuidanceFunctions::SMenuRecord *TMMIGuidanceFunctions::FindRecord(int menuID)
{
    const auto record = std::find_if(m_MenuRecords.begin(), m_MenuRecords.end(),
                                     [menuID](const SMenuRecord &candidate) { return candidate.menuID == menuID; });
    return record == m_MenuRecords.end() ? nullptr : &*record;
}

void TMMIGuidanceFunctions::OnMenuListChanged()
{
    if (!m_MenuManager)
        return;
    // Starts with all known menus and loses each one still reported; what remains has gone. With 3
    // and 7 known and 7 and 9 reported, 9 is added and 3 removed.
    std::set<int> gone;
    for (const SMenuRecord &record : m_MenuRecords)
        gone.insert(record.menuID);
    for (const SMenuElements &menu : m_MenuManager->GetAllMenuElements()) {
        if (!FindRecord(menu.menuID)) {
            SMenuRecord record {menu.menuID, menu.name, {}};
            for (const TElementState &element : menu.elements)
                AddMenuElementFunction(element, record);
            m_MenuRecords.push_back(std::move(record));
        }
        gone.erase(menu.menuID);
    }
    // The functions of a menu that went stay registered; their keys find no element.
    for (int menuID : gone) {
        m_MenuRecords.erase(std::remove_if(m_MenuRecords.begin(), m_MenuRecords.end(),
                                           [menuID](const SMenuRecord &record) { return record.menuID == menuID; }),
                            m_MenuRecords.end());
        // Goes by menu ID rather than by the record's names, so a name that an element of another
        // menu has taken over keeps its mapping.
        for (auto it = m_FunctionMap.begin(); it != m_FunctionMap.end();)
            it = it->second.menuID == menuID ? m_FunctionMap.erase(it) : std::next(it);
    }
}

void TMMIGuidanceFunctions::OnElementListChanged(int menuID)
{
    SMenuRecord *record = FindRecord(menuID);
    if (!record || !m_MenuManager)
        return;
    const SMenuElements menu = m_MenuManager->GetMenuElements(menuID);
    std::set<int> present;
    for (const TElementState &element : menu.elements) {
        AddMenuElementFunction(element, *record);
        present.insert(element.GetID());
    }
    // The names are copied out first, because RemoveMenuElementFunction erases from the vector
    // walked here and needs a name that outlives the entry.
    std::vector<QString> withdrawn;
    for (const SMenuEntry &entry : record->entries) {
        if (present.count(entry.elementID) == 0)
            withdrawn.push_back(entry.functionName);
    }
    for (const QString &functionName : withdrawn)
        RemoveMenuElementFunction(functionName, *record);
}

void TMMIGuidanceFunctions::OnElementStateChanged(int menuID)
{
    if (!m_MenuManager || !m_FunctionManager)
        return;
    const SMenuElements menu = m_MenuManager->GetMenuElements(menuID);
    for (const TElementState &element : menu.elements) {
        if (element.GetMMIDef().IsEmpty())
            continue;
        const QString functionName = element.GetMMIDef().ToPath(false, PathSeparator);
        // An element may gain a submenu later; it then opens a menu instead of acting, and its
        // function is withdrawn. For the others the icon is passed on, and the manager ignores
        // names it does not know.
        if (element.GetActivationConfig().GetSubMenuID() == -1) {
            m_FunctionManager->SetFunctionIcon(MenuModule, functionName, element.GetIconName());
        } else if (SMenuRecord *record = FindRecord(menuID)) {
            RemoveMenuElementFunction(functionName, *record);
        }
    }
}
