#ifndef TTABBAR_H
#define TTABBAR_H

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

// A row of tab buttons over a mini view's pages; a click is announced with the page
// number the tab was added under.
class TTabBar : public QWidget
{
    Q_OBJECT

public:
    // vertical lays the tabs out top to bottom; icons shows their icons.
    TTabBar(QWidget *parent, bool vertical, bool icons);

    // A tab for the page, with an icon of the console's image resources by name, and
    // the title its tool tip gives.
    void AddTab(int page, const QString &iconName, const QString &text);
    void AddTab(int page, const QString &iconName, const QString &text, const QString &title);
    // Takes every tab away, and makes room for that many tabs to come.
    void RemoveAllTabs();
    void ReserveTabs(int count) { m_Pages.reserve(count); }
    // At most that many tabs show at a time, the first ones; 0 shows them all.
    void SetMaxNumberOfVisibleButtons(int count);
    int GetMaxNumberOfVisibleButtons() const { return m_MaxVisible; }
    int GetTabCount() const { return m_Pages.size(); }
    // The page of the tab in that place; -1 outside the tabs.
    int GetTabPage(int place) const { return m_Pages.value(place, -1); }
    QPushButton *GetTabButton(int place) const { return m_Buttons.value(place); }
    // Whether the page's tab may be chosen: it exists and its button is enabled.
    bool IsTabSelectable(int page) const;
    // Marks the page's tab as the chosen one; other pages' tabs lose the mark.
    void SetActiveTab(int page);
    int GetActiveTab() const { return m_ActiveTab; }

signals:
    void TabClicked(int page);

private:
    void ShowVisibleButtons();

    int m_MaxVisible = 0;
    int m_ActiveTab = -1;
    bool m_Vertical;
    bool m_Icons;
    QList<int> m_Pages;
    QList<QPushButton *> m_Buttons;
};

#endif
