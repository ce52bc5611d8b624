/*
 * Turns key presses and window requests into saving, restoring, deleting and toggling of home
 * screens. A key event first passes IsFeatureUsable, then ends in Save, which opens the managing
 * window, or in Load, which restores directly or opens the loading window, depending on the mode
 * parameter. The slots that do the work share m_List, which maps a list index to a slot number,
 * and m_States, keyed by slot number and not by index. Changes to either are written out at once,
 * the list to its file and the states to the configuration parameters. The constructor reads both
 * back through LoadList.
 */
#include "TGlobalHomeScreenManager.h"

#include "ConsoleNumbers.h"
#include "ConsoleApplicationAccess.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TApplicationServices.h"
#include "TConfigManager.h"
#include "TLocalTime.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TTaskWindowGlobalHomeScreen.h"
#include "TWindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPixmap>

namespace {

constexpr int InventoryManagerScreenId = 103;
// The home screen mode in which a short press toggles through the active screens.
constexpr int ToggleMode = 1;
// A hold of this long or longer saves instead of restoring.
constexpr qint64 HoldMs = 1000;

bool IsShown(const QWidget *widget)
{
    return widget && widget->isVisible();
}

QString Translate(const char *text)
{
    return QCoreApplication::translate("TGlobalHomeScreenManager", text);
}

// The manager of a program without the console application (tools, tests).
TGlobalHomeScreenManager *StandaloneManager = nullptr;

// Without a configuration manager the mode is 0, which differs from ToggleMode, so Load then opens
// the window instead of stepping through the screens.
int ModeParam()
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(GlobalHomeScreenModeParam)).toInt() : 0;
}

} // namespace

TGlobalHomeScreenManager::TGlobalHomeScreenManager()
    : m_MessageDialog(new TMessageDialog(MainScreen, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap()))
    , m_TaskWindow(new TTaskWindowGlobalHomeScreen(MainScreen))
    , m_Clock(&TLocalTime::getCurrentTime)
{
    m_MessageDialog->Setup();
    LoadList();
    if (!StandaloneManager)
        StandaloneManager = this;
}

TGlobalHomeScreenManager::~TGlobalHomeScreenManager()
{
    // Only the manager that registered itself clears the pointer, so destroying a second one
    // leaves the first reachable through GetGlobalHomeScreenManager.
    if (StandaloneManager == this)
        StandaloneManager = nullptr;
    // Without a main screen the windows have no parent to take them.
    if (!m_MessageDialog->parent())
        delete m_MessageDialog;
    if (!m_TaskWindow->parent())
        delete m_TaskWindow;
}

bool TGlobalHomeScreenManager::IsWindowShown() const
{
    return m_TaskWindow->isVisible() || m_MessageDialog->isVisible();
}

// The checks run from the visible screens to the quick start, and one hit is enough to refuse. A
// missing screen, application or main screen does not refuse, so the feature also works in a
// program that has none of them.
bool TGlobalHomeScreenManager::IsFeatureUsable() const
{
    if (IsShown(TScreenNavigator::GetScreen(InventoryManagerScreenId)))
        return false;
    TApplicationServices *application = ConsoleApplication();
    if (application && IsShown(application->GetSetupManager()))
        return false;
    // While the screen takes no input, nothing may be saved or restored.
    if (MainScreen && MainScreen->IsTaskSaving())
        return false;
    return !(application && IsFeatureEnabled(EFeature(QuickStartFeature)) && application->IsQuickStartActive());
}

void TGlobalHomeScreenManager::OnMMIFunctionPress(const QString &, const QString &)
{
    // The press itself only reports a refusal; the work waits for the hold or the hold timeout.
    // Those two handlers stay silent when the feature is unusable, so one key stroke does not
    // bring the message twice.
    if (!IsFeatureUsable())
        ShowNotUsableMessage();
}

void TGlobalHomeScreenManager::OnMMIFunctionHold(const QString &, const QString &)
{
    if (IsFeatureUsable())
        Save();
}

void TGlobalHomeScreenManager::OnMMIFunctionHoldTimeout(const QString &, const QString &)
{
    if (IsFeatureUsable())
        Load();
}

void TGlobalHomeScreenManager::OnMultiFunctionKey(bool pressed, bool autoRepeat)
{
    if (!IsFeatureUsable()) {
        ShowNotUsableMessage();
        return;
    }
    const qint64 now = m_Clock();
    if (pressed) {
        // Auto-repeat sends further presses while the key is down. Only the first one sets the
        // time, otherwise the measured hold would start again with each repeat and never reach
        // HoldMs.
        if (!m_KeyHeld) {
            m_PressTime = now;
            m_KeyHeld = true;
        }
        return;
    }
    if (!m_KeyHeld)
        return;
    // For a press at 5000, an auto-repeated release at 5400 changes nothing, a real release at
    // 5400 restores, and a release of either sort at 6000 saves, since 1000 ms already counts as a
    // hold. Clearing m_KeyHeld first makes a later release without a new press do nothing.
    if (now - m_PressTime >= HoldMs) {
        m_KeyHeld = false;
        Save();
    } else if (!autoRepeat) {
        m_KeyHeld = false;
        Load();
    }
}

int TGlobalHomeScreenManager::GetActiveState(int index) const
{
    if (index < 0 || index >= m_List.size())
        return -1;
    return m_States.value(m_List.at(index), -1);
}

int TGlobalHomeScreenManager::SlotForIndex(int index) const
{
    if (index >= 0 && index < m_List.size())
        return m_List.at(index);
    if (m_List.size() >= GetMaxScreens())
        return -1;
    // The lowest free number is taken, so gaps left by deletions are filled first. With the list
    // {2, 0}, index 0 gives slot 2 and index 5 gives slot 1.
    for (int slot = 0; slot < GetMaxScreens(); ++slot) {
        if (!IsListed(slot))
            return slot;
    }
    return -1;
}

int TGlobalHomeScreenManager::NextActiveIndex(int start, int step)
{
    const int count = m_List.size();
    if (count == 0)
        return -1;
    int index = start;
    for (int tried = 0; tried < count; ++tried) {
        // Kept non-negative for any start and step the callers pass.
        index = ((index + step) % count + count) % count;
        const int slot = m_List.at(index);
        // A listed slot without a state is entered as inactive here, which is why this search is
        // not const. From then on OnGlobalHomeScreenToggled accepts that slot.
        if (!m_States.contains(slot))
            m_States.insert(slot, 0);
        if (m_States.value(slot) == 1)
            return index;
    }
    return -1;
}

void TGlobalHomeScreenManager::SelectNextActive()
{
    // The search begins after the current screen and comes back to it last, so a single active
    // screen is selected again. With three screens and the middle one inactive, index 0 leads to 2
    // and 2 leads to 0. The start value -1 makes the first search begin at index 0.
    m_CurrentIndex = NextActiveIndex(m_CurrentIndex, 1);
    m_CyclePosition = m_CurrentIndex;
}

void TGlobalHomeScreenManager::Save()
{
    m_TaskWindow->SetMode(GHS_WINDOW_MANAGE);
    m_TaskWindow->ShowWindow(true);
}

void TGlobalHomeScreenManager::Load()
{
    // A key press while one of the windows is open must not restore a screen underneath it or
    // replace the message being shown.
    if (IsWindowShown())
        return;
    const bool tallScreen = SCREEN_HEIGHT == 600;
    if (m_List.isEmpty()) {
        const QString hint = tallScreen
                                 ? Translate("Save a new home screen from the Global Home Screen Manager")
                                 : Translate("To save one hold the button down for at least %1 second").arg(1);
        ShowMessage(Translate("Global Home Feature"),
                    Translate("No saved Global Home Screens available.") + QStringLiteral("\n\n") + hint);
        return;
    }
    // Starting one before the cycle position makes that position the first one tried. Only the
    // existence of an active screen matters here; the index found is not used.
    if (NextActiveIndex(m_CyclePosition - 1, 1) == -1) {
        const QString hint = tallScreen
                                 ? Translate("Activate a home screen from the Global Home Screen Manager")
                                 : Translate("To activate one, hold the button down for at least %1 second").arg(1);
        ShowMessage(Translate("Global Home Feature"),
                    Translate("No active Global Home Screens.") + QStringLiteral("\n\n") + hint);
        return;
    }
    if (ModeParam() == ToggleMode) {
        // Both positions move on before the load is tried. When the layout is refused they stay
        // there, so the next press goes on to the following screen instead of failing on the same
        // one again.
        SelectNextActive();
        OnLoadGlobalHomeScreen(m_CurrentIndex);
    } else {
        m_TaskWindow->SetMode(GHS_WINDOW_LOAD);
        m_TaskWindow->ShowWindow(true);
    }
}

void TGlobalHomeScreenManager::OnSaveGlobalHomeScreen(int index, QString strDescription)
{
    // The slot stays the one chosen here through every step, so the list and the files
    // always agree.
    const int slot = SlotForIndex(index);
    if (slot == -1)
        return;
    SaveScreenFiles(slot, strDescription);
    // Saving over a listed screen keeps its place, so the list file needs no rewrite, and makes
    // the screen active again. A new screen goes to the end of the list, and then both the states
    // and the list are stored.
    if (index >= 0 && index < m_List.size()) {
        if (m_States.contains(slot)) {
            m_States[slot] = 1;
            OnSaveActiveGlobalHomeScreenStates();
        }
    } else {
        m_List.append(slot);
        m_States[slot] = 1;
        OnSaveActiveGlobalHomeScreenStates();
        SaveList();
    }
    SaveLayoutXml(slot);
}

void TGlobalHomeScreenManager::OnLoadGlobalHomeScreen(int index)
{
    // An index past the end gets through while a slot is free. It restores nothing and shows no
    // message, but it does reset the loaded kinds to 0 and logs them.
    if (index < 0 || SlotForIndex(index) == -1)
        return;
    m_LastLoadedKinds = 0;
    if (index < m_List.size() && RestoreScreen(m_List.at(index))) {
        m_CurrentIndex = index;
        m_CyclePosition = index;
    } else if (index < m_List.size()) {
        ShowMessage(Translate("Global Home Feature"),
                    Translate("Global Home Screen not loaded due to different implement type"));
    }
    // 63 is the sum of the six data type bits, 1 + 2 + 4 + 8 + 16 + 32, so anything else means
    // that at least one kind was not restored.
    if (m_LastLoadedKinds != 63)
        qDebug().noquote() << LoadDiagnostic(m_LastLoadedKinds);
}

void TGlobalHomeScreenManager::OnDeleteGlobalHomeScreen(int index)
{
    if (index < 0 || index >= m_List.size())
        return;
    // The state goes first because its key is the slot number, which can no longer be looked up
    // once the entry has left the list. Later screens then move down by one index, and the freed
    // slot's parameter is stored as -1.
    m_States.remove(m_List.at(index));
    m_List.removeAt(index);
    OnSaveActiveGlobalHomeScreenStates();
    SaveList();
    emit GlobalHomeScreenDeletedSignal(index);
}

void TGlobalHomeScreenManager::OnGlobalHomeScreenToggled(int index)
{
    const int slot = SlotForIndex(index);
    if (slot == -1 || !m_States.contains(slot))
        return;
    // Any stored value other than 1 counts as inactive and becomes 1. Only this slot's parameter
    // is written, since the others have not changed.
    const int state = m_States.value(slot) == 1 ? 0 : 1;
    m_States[slot] = state;
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(FirstActiveStateParam + slot), state, true);
    emit GlobalHomeScreenToggledSignal(index, state);
}

void TGlobalHomeScreenManager::OnSaveActiveGlobalHomeScreenStates()
{
    if (!ConfigManager)
        return;
    // All 16 parameters are written, with -1 for slots without a state, so a deleted screen leaves
    // no old state behind.
    for (int slot = 0; slot < GetMaxScreens(); ++slot)
        ConfigManager->SetParam(EParamID(FirstActiveStateParam + slot), m_States.value(slot, -1), true);
}

void TGlobalHomeScreenManager::ShowNotUsableMessage()
{
    ShowMessage(Translate("Global Home Feature"), Translate("Global Home Feature is not available on this screen"));
}

void TGlobalHomeScreenManager::ShowMessage(const QString &title, const QString &text)
{
    m_MessageDialog->SetTitle(title);
    m_MessageDialog->SetMessage(text);
    m_MessageDialog->ShowWindow(true);
}

TGlobalHomeScreenManager *GetGlobalHomeScreenManager()
{
    TApplicationServices *application = ConsoleApplication();
    // When there is a console application its answer counts, even if it is null; the standalone
    // manager is used only without one.
    return application ? application->GetGlobalHomeScreenManager() : StandaloneManager;
}

int GetGlobalHomeThumbnailWidth()
{
    // Width and height form a box that the picture is fitted into with its proportions kept, not
    // its exact size. A grab of 800 by 600 becomes 180 by 135.
    return 180;
}

int GetGlobalHomeThumbnailHeight()
{
    return 148;
}
