/*
 * Shows one of five yield pages at a time below a tab bar. Setup builds the bar and the pages; a
 * click or the window's opening then decides which page is visible. The tab number is the index
 * for titles, icons and pages alike, and -1 means that no tab is chosen. The engine's refresh
 * signal is connected only while the window is shown, so a hidden window spends nothing on
 * updates.
 */
#include "TYieldMonitorControllerMiniView.h"

#include "TAppUserLevels.h"
#include "ScreenGlobals.h"
#include "TFeatureManager.h"
#include "TTabBar.h"

#include <QPushButton>
#include "TYieldMonitorEngine.h"
#include "TYieldMonitorTankTab.h"

namespace {

constexpr EControl YieldMonitorControl = EControl(166);

} // namespace

// The user levels are kept by reference, so the caller's object must outlive this window.
TYieldMonitorControllerMiniView::TYieldMonitorControllerMiniView(QWidget *parent, const TAppUserLevels &userLevels)
    : TMiniWindow(parent)
    , m_Titles {tr("Current"), tr("Job Totals"), tr("Sub Totals 1"), tr("Sub Totals 2"), tr("Sub Totals 3")}
    , m_IconNames {QStringLiteral("HarvestValues"), QStringLiteral("HarvestTotals"),
                   QStringLiteral("HarvestSubTotals1"), QStringLiteral("HarvestSubTotals2"),
                   QStringLiteral("HarvestSubTotals3")}
    , m_UserLevels(userLevels)
{
}

TYieldMonitorControllerMiniView::~TYieldMonitorControllerMiniView()
{
    delete m_TabBar;
}

void TYieldMonitorControllerMiniView::Setup()
{
    TMiniWindow::Setup();
    m_TabBar = new TTabBar(this, false, true);
    m_TabBar->move(12, 25);
    for (int tab = 0; tab < TabCount; ++tab) {
        m_TabBar->AddTab(tab, m_IconNames[tab], QString(), QString());
        m_TabBar->GetTabButton(tab)->setObjectName(m_IconNames[tab]);
        auto *page = new TYieldMonitorTankTab(this, ETYieldMonitoringTab(tab));
        page->setFixedSize(250, 175);
        page->move(15, 77);
        // The pages lie on top of one another at the same place, so no more than one may be
        // visible; OnTabButtonClicked and showEvent keep to that.
        page->hide();
        m_Tabs[tab] = page;
    }
    // The pages are laid out for more room than a standard mini view gives: the window
    // asks for all of it, so that the buttons at the pages' right can be reached.
    QRect content(m_TabBar->pos(), m_TabBar->sizeHint());
    for (const TYieldMonitorTankTab *page : m_Tabs)
        content |= page->geometry();
    // QRect's right and bottom are the last pixels inside, hence the added 1. The pages alone, 250
    // by 175 at (15, 77), give 264 and 251, so 265 by 252 before the shadow.
    setMinimumSize(content.right() + 1 + MINI_WINDOW_SHADOW, content.bottom() + 1 + MINI_WINDOW_SHADOW);
    connect(m_TabBar, &TTabBar::TabClicked, this, &TYieldMonitorControllerMiniView::OnTabButtonClicked);
}

void TYieldMonitorControllerMiniView::OnTabButtonClicked(int tabId)
{
    if (tabId < 0 || tabId >= TabCount)
        return;
    const int previous = m_CurrentTab;
    m_CurrentTab = tabId;
    SetTitle(m_Titles[tabId]);
    // Hiding comes before showing, so a click on the tab already chosen still ends with its page
    // visible.
    if (previous >= 0 && m_Tabs[previous] != nullptr)
        m_Tabs[previous]->hide();
    if (m_Tabs[tabId] != nullptr)
        m_Tabs[tabId]->show();
    update();
}

void TYieldMonitorControllerMiniView::showEvent(QShowEvent *event)
{
    // A window opened before any tab was chosen opens on the first tab it may show,
    // rather than empty; so does one whose tab is no longer allowed.
    if (m_TabBar != nullptr && (m_CurrentTab < 0 || !m_TabBar->IsTabSelectable(m_CurrentTab))) {
        const int previous = m_CurrentTab;
        // Stays at -1 when no tab may be selected; the window then opens with no page and its
        // title unchanged.
        m_CurrentTab = -1;
        for (int tab = 0; tab < TabCount && m_CurrentTab < 0; ++tab) {
            if (m_TabBar->IsTabSelectable(tab))
                m_CurrentTab = tab;
        }
        // The window must not go on showing the figures of the tab it left.
        if (previous >= 0 && m_Tabs[previous] != nullptr)
            m_Tabs[previous]->hide();
        if (m_CurrentTab >= 0 && m_Tabs[m_CurrentTab] != nullptr)
            m_Tabs[m_CurrentTab]->show();
    }
    if (m_CurrentTab >= 0) {
        SetTitle(m_Titles[m_CurrentTab]);
        if (m_TabBar != nullptr)
            m_TabBar->SetActiveTab(m_CurrentTab);
    }
    // A show event can arrive again without a hide event between; the unique connection keeps the
    // page from being refreshed twice per update.
    if (YieldMonitorEngine != nullptr)
        connect(YieldMonitorEngine, &TSectionAndRateControlEngine::RefreshView, this,
                &TYieldMonitorControllerMiniView::UpdateButtonsState, Qt::UniqueConnection);
    TMiniWindow::showEvent(event);
}

void TYieldMonitorControllerMiniView::hideEvent(QHideEvent *event)
{
    if (YieldMonitorEngine != nullptr)
        disconnect(YieldMonitorEngine, &TSectionAndRateControlEngine::RefreshView, this,
                   &TYieldMonitorControllerMiniView::UpdateButtonsState);
    TMiniWindow::hideEvent(event);
}

void TYieldMonitorControllerMiniView::UpdateButtonsState()
{
    if (m_CurrentTab >= 0 && m_Tabs[m_CurrentTab] != nullptr)
        m_Tabs[m_CurrentTab]->Refresh();
}

// The feature manager can only rule the window out. Where it does not, or there is no engine or
// manager, the operator's user level decides.
bool TYieldMonitorControllerMiniView::IsAvailable() const
{
    if (YieldMonitorEngine != nullptr) {
        if (TFeatureManager *features = YieldMonitorEngine->GetFeatureManager()) {
            if (!features->UsesYieldMonitorPanel())
                return false;
        }
    }
    return m_UserLevels.IsControlAccessible(YieldMonitorControl);
}
