#ifndef TYIELDMONITORCONTROLLERMINIVIEW_H
#define TYIELDMONITORCONTROLLERMINIVIEW_H

#include "TMiniWindow.h"

#include <QString>

#include <array>

class TAppUserLevels;
class TTabBar;
class TYieldMonitorTankTab;

// The yield monitor's window: the figures of one of five tabs (current values, job totals,
// three sub totals), chosen with a tab bar. While shown, the chosen tab follows every
// engine update.
class TYieldMonitorControllerMiniView : public TMiniWindow
{
    Q_OBJECT

public:
    static constexpr int TabCount = 5;

    TYieldMonitorControllerMiniView(QWidget *parent, const TAppUserLevels &userLevels);
    ~TYieldMonitorControllerMiniView() override;

    void Setup() override;
    bool IsAvailable() const override;

    int GetCurrentTab() const { return m_CurrentTab; }
    TTabBar *GetTabBar() const { return m_TabBar; }
    TYieldMonitorTankTab *GetTab(int tab) const { return m_Tabs.at(tab); }

public slots:
    void OnTabButtonClicked(int tabId);
    void UpdateButtonsState();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TTabBar *m_TabBar = nullptr;
    int m_CurrentTab = -1;
    std::array<TYieldMonitorTankTab *, TabCount> m_Tabs {};
    std::array<QString, TabCount> m_Titles;
    std::array<QString, TabCount> m_IconNames;
    const TAppUserLevels &m_UserLevels;
};

#endif
