// The open levels of the setup contents. Stacked, each menu is shown or hidden at once;
// in perspective the current level sits large and low, the levels it was opened from
// recede smaller and higher, and each change of level is animated frame by frame.
#include "TSetupManager.h"

#include "ScreenGlobals.h"
#include "TConfigMenu.h"
#include "TLabel.h"
#include "TPushButton.h"
#include "TStackableWidget.h"

#include <QTimer>

#include <algorithm>

namespace {

// ReplayQueue copies a queued direction straight into m_NextState, so these two values must equal
// OpeningTransition and ClosingTransition.
constexpr int OpenDirection = 1;
constexpr int CloseDirection = 2;

} // namespace

// An out-of-range level is ignored. Callers store the new menu in m_Levels before calling,
// otherwise the cast below finds nothing to mark as current. The old menu is unmarked first, so
// passing the level that is already current leaves it marked.
void TSetupManager::SetCurrentLevel(int level)
{
    if (level < 0 || level >= LevelCount)
        return;
    m_UpButton->setEnabled(level != 0);
    m_UpOverlayButton->setEnabled(level != 0);
    if (auto *old = qobject_cast<TConfigMenu *>(m_Levels[m_CurrentLevel].menu))
        old->SetCurrent(false);
    if (auto *menu = qobject_cast<TConfigMenu *>(m_Levels[level].menu)) {
        menu->SetCurrent(true);
        m_UpOverlayButton->stackUnder(menu);
    }
    m_CurrentLevel = level;
}

// A frame outside the tables has no place: the level stays at the nearest end.
void TSetupManager::MoveLevel(int level, int delta)
{
    m_Levels[level].frame = std::clamp(m_Levels[level].frame + delta, 0, FrameCount - 1);
    PositionLevel(level);
}

// Frame 0 is the nearest position, where a level starts opening and ends closing; higher frames
// lie further back.
void TSetupManager::PositionLevel(int level)
{
    QWidget *menu = m_Levels[level].menu;
    if (!menu)
        return;
    const int frame = std::clamp(m_Levels[level].frame, 0, FrameCount - 1);
    // The size is set before the move because centring uses the resulting width. A menu wider than
    // the screen gets a negative x: 1100 on 1024 gives -38.
    if (auto *configMenu = qobject_cast<TConfigMenu *>(menu))
        configMenu->SetMenuSize(m_SizeTable[frame]);
    menu->move((SCREEN_WIDTH - menu->width()) / 2, m_YTable[frame]);
}

void TSetupManager::PushLevelsBack(bool current, bool lower)
{
    if (current && m_Levels[m_CurrentLevel].menu)
        MoveLevel(m_CurrentLevel, 1);
    for (int level = m_CurrentLevel - 1; lower && level >= 0; --level) {
        if (m_Levels[level].menu)
            MoveLevel(level, 1);
    }
}

void TSetupManager::BringLevelsForward(bool current, bool lower)
{
    if (current && m_Levels[m_CurrentLevel].menu)
        MoveLevel(m_CurrentLevel, -1);
    for (int level = m_CurrentLevel - 1; lower && level >= 0; --level) {
        if (m_Levels[level].menu)
            MoveLevel(level, -1);
    }
}

// When opening, level is the menu's own level; when closing, it is the level that becomes current,
// one below the closing menu in OnUp. In perspective this only starts or queues the change, and
// OnNextFrame carries it out.
void TSetupManager::OnLevelTransition(QWidget *menu, bool opening, int level)
{
    if (!PERSPECTIVE_TABLE_OF_CONTENTS) {
        if (menu)
            menu->setVisible(opening);
        return;
    }
    if (!menu || level < 0 || level >= LevelCount)
        return;
    // A level re-opened right behind its own closing moves alone until it has settled.
    if (level == m_LastTransitionLevel + 1 && m_LastTransitionLevel == m_CurrentLevel && !m_LastTransitionShown
        && opening && m_TransitionState == ClosingTransition) {
        // Example: level 2 is closing, so the current and last levels are both 1, and level 2 is
        // asked for again. OnNextFrame then passes over the other levels until level 2 has
        // settled.
        m_Skip = true;
        m_SkipLevel = level;
    }
    m_LastTransitionLevel = level;
    m_LastTransitionShown = opening;
    if (m_TransitionState == OpeningTransition || m_TransitionState == ClosingTransition) {
        // The two lists are parallel and must grow and shrink together. The level number is not
        // kept: on replay a change goes one level up or down from whatever is current by then.
        m_QueuedMenus.append(menu);
        m_QueuedDirections.append(opening ? OpenDirection : CloseDirection);
    } else if (opening) {
        m_Levels[level].menu = menu;
        if (level > m_CurrentLevel) {
            // A level no deeper than the current one only has its menu stored, without animation.
            m_Levels[level].frame = 0;
            m_Levels[level].settle = 4;
            m_TransitionState = OpeningTransition;
            SetCurrentLevel(level);
        }
    } else if (level < m_CurrentLevel) {
        m_TransitionState = ClosingTransition;
        SetCurrentLevel(level);
    }
    if (m_FinishTransitionsAtOnce)
        OnNextFrame();
}

// The running step has ended: the next queued change, if any, decides the next state.
// Returns whether a queued level was opened.
bool TSetupManager::ReplayQueue()
{
    if (m_QueuedDirections.isEmpty()) {
        m_NextState = IdleTransition;
        return false;
    }
    const int direction = m_QueuedDirections.takeFirst();
    QWidget *menu = m_QueuedMenus.takeFirst();
    // Only m_NextState is set here; OnNextFrame adopts it after its pass over the levels, so one
    // pass runs under a single state.
    m_NextState = direction;
    if (direction == CloseDirection) {
        SetCurrentLevel(m_CurrentLevel - 1);
        return false;
    }
    const int above = m_CurrentLevel + 1;
    if (above >= LevelCount) {
        m_NextState = IdleTransition;
        return false;
    }
    // Same start as a direct opening: frame 0, settle 4.
    m_Levels[above] = {0, 4, menu};
    SetCurrentLevel(above);
    return true;
}

void TSetupManager::OnNextFrame()
{
    do {
        bool changed = false;
        for (int i = 0; i < LevelCount; ++i) {
            SLevel &entry = m_Levels[i];
            if (!entry.menu || (m_Skip && i != m_SkipLevel))
                continue;
            if (m_TransitionState == OpeningTransition) {
                if (entry.menu->isHidden()) {
                    entry.menu->show();
                    UpdateStatusLine();
                }
                const int current = m_CurrentLevel;
                // Levels behind wait while the opening one is more than four frames nearer. With
                // the level below at 10, they hold at 5 and move again from 6.
                if (i != current && current >= 1
                    && m_Levels[current].frame < m_Levels[current - 1].frame - 4)
                    continue;
                MoveLevel(i, 1);
                // The opening ends at the first frame past 3 where the menu is narrower than the
                // screen. That frame is kept as the place to return to: fitting at 6 gives settle
                // 6.
                if (i == current && entry.menu->width() < SCREEN_WIDTH && entry.frame > 3) {
                    entry.settle = std::max(entry.settle, entry.frame);
                    m_Skip = false;
                    changed = true;
                    // After a replayed opening the pass stops, so the new level takes its first
                    // step in the next one.
                    if (ReplayQueue())
                        break;
                }
            } else if (m_TransitionState == ClosingTransition) {
                // The closing level always comes forward, while the uncovered level and those
                // behind it stop once the uncovered one is back at its settle frame.
                if (i > m_CurrentLevel || m_Levels[m_CurrentLevel].frame > m_Levels[m_CurrentLevel].settle)
                    MoveLevel(i, -1);
                if (i == m_CurrentLevel + 1 && entry.frame <= 0) {
                    if (auto *menu = qobject_cast<TConfigMenu *>(entry.menu))
                        menu->ClearSelection();
                    entry.menu->hide();
                    // The slot must be emptied before ReplayQueue, which may put a re-opened menu
                    // into this same slot.
                    entry.menu = nullptr;
                    changed = true;
                    ReplayQueue();
                }
            }
        }
        const int current = m_CurrentLevel;
        if (m_TransitionState == OpeningTransition) {
            // An extra step back restores the gap of four: from 3 and 0 the pass gives 4 and 1,
            // and this makes it 5 and 1.
            if (current > 0 && m_Levels[current].frame >= m_Levels[current - 1].frame - 3)
                PushLevelsBack(false, true);
        } else if (m_TransitionState == ClosingTransition) {
            // While still further back than frame 8, the remaining levels catch up at double
            // speed.
            if (current < LevelCount - 1 && m_Levels[current + 1].frame < m_Levels[current].frame - 4
                && m_Levels[current].frame > 8)
                BringLevelsForward(true, true);
        } else {
            if (m_Levels[current].menu && m_Levels[current].menu->width() > SCREEN_WIDTH)
                PushLevelsBack(true, true);
            // The timer stops only when idle, so a change under way still finishes after the
            // window is hidden.
            if (!isVisible())
                m_FrameTimer->stop();
        }
        if (changed)
            m_TransitionState = m_NextState;
    } while (m_FinishTransitionsAtOnce && m_TransitionState != IdleTransition);
}

void TSetupManager::OnUp()
{
    UpdateMenus();
    if (!MayLeave())
        return;
    const int level = m_CurrentLevel;
    if (level < 1 || !m_Levels[level].menu || !m_Levels[level - 1].menu)
        return;
    HideCurrentScreen();
    if (!TWO_SCREEN_SETUP_MANAGER)
        m_HintLabel->show();
    if (auto *below = qobject_cast<TConfigMenu *>(m_Levels[level - 1].menu))
        below->ClearSelection();
    OnLevelTransition(m_Levels[level].menu, false, level - 1);
}

void TSetupManager::OnShowSetupMenu(TConfigMenu *menu, bool show)
{
    if (!menu)
        return;
    const int level = menu->GetLevel();
    UpdateMenus();
    m_HintLabel->setVisible(show);
    if (PERSPECTIVE_TABLE_OF_CONTENTS || !m_MenuStack)
        return;
    // A menu's level is also its index in the stack, so removing down to that count takes out the
    // menu and everything deeper. With four open, hiding level 1 leaves only level 0.
    if (!show) {
        while (m_MenuStack->NumberOfWidgets() > level)
            m_MenuStack->RemoveWidget();
        menu->OnHideMenu();
        menu->hide();
    } else {
        menu->SetMenuSize(MAX_MENU_HEIGHT);
        // A menu opened from a menu that is not the deepest open one takes the place of
        // those below that one.
        while (m_MenuStack->NumberOfWidgets() > level)
            m_MenuStack->RemoveWidget();
        if (SCREEN_HEIGHT == 768 && level == 3) {
            // Four full levels do not fit the panel: the table of contents gives up room.
            const bool rootSmall = m_RootMenu && m_RootMenu->height() - 1 < (MAX_MENU_HEIGHT + MIN_MENU_HEIGHT) / 2;
            m_MenuStack->AddWidget(menu, rootSmall);
            m_MenuStack->SetMaximised(3, true);
            m_MenuStack->SetMaximised(0, false);
        } else {
            m_MenuStack->AddWidget(menu, true);
        }
        menu->OnShowMenu();
        menu->show();
        UpdateStatusLine();
    }
    if (SCREEN_HEIGHT == 768 && m_MenuStack->NumberOfWidgets() <= 3)
        m_MenuStack->SetMaximised(0, true);
}

// A height of exactly 768 changes nothing here, since OnShowSetupMenu resizes the stack for it.
void TSetupManager::AdjustMenuStack(const TConfigMenu *clicked)
{
    if (PERSPECTIVE_TABLE_OF_CONTENTS || !m_MenuStack || !clicked)
        return;
    if (SCREEN_HEIGHT > 768) {
        if (clicked->GetLevel() == 3) {
            m_MenuStack->SetMaximised(3, true);
            m_MenuStack->SetMaximised(0, false);
        }
        return;
    }
    if (SCREEN_HEIGHT != 600)
        return;
    // The deepest level open in full, the table of contents small once three levels are
    // open, every level above the deepest small at four.
    static const bool maximised[3][4] = {{true, true}, {false, true, true}, {false, false, false, true}};
    const int count = m_MenuStack->NumberOfWidgets();
    // The table has rows for two to four open levels only, so this check keeps count - 2 within
    // it. With three open, row 1 makes level 0 small and levels 1 and 2 full.
    if (count < 2 || count > 4)
        return;
    for (int level = count - 1; level >= 0; --level)
        m_MenuStack->SetMaximised(level, maximised[count - 2][level]);
}
