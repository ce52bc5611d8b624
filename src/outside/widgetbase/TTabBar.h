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

    // A tab for the page, with an icon of the console's image resources by name.
    void AddTab(int page, const QString &iconName, const QString &text);
    int GetTabCount() const { return m_Pages.size(); }
    // The page of the tab in that place; -1 outside the tabs.
    int GetTabPage(int place) const { return m_Pages.value(place, -1); }
    QPushButton *GetTabButton(int place) const { return m_Buttons.value(place); }

signals:
    void TabClicked(int page);

private:
    bool m_Vertical;
    bool m_Icons;
    QList<int> m_Pages;
    QList<QPushButton *> m_Buttons;
};

#endif
