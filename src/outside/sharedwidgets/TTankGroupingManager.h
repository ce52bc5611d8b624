#ifndef TTANKGROUPINGMANAGER_H
#define TTANKGROUPINGMANAGER_H

#include "TTankGrouping.h"

#include <QPixmap>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <array>

class QGraphicsView;
class QTimeLine;
class QWidget;
class TGraphicsTankItem;
class TTankGroupingGraphicsScene;

// The engine of a tank grouping editor: the implement's factory and custom groupings,
// the one shown (or being edited) as a picture of the tanks in a row, and the selection
// configured for the implement.
//
// Kept in the configuration: factory grouping n's text in 9514 + n and its name in
// 9524 + n, custom grouping n's text in 9534 + n and its name in 9544 + n (at most ten
// of each; a list ends at its first empty text); whether the configured grouping is a
// custom one in 9554 and its 1-based number in its list in 9555; and, for the tank
// pages, each tank's grouping status in 9556 + k and the 1-based number of the tank
// that meters for it in 9565 + k.
//
// The tanks are laid out in the order of their places on the implement, 125 units wide
// with 60 between them; a group's non-metered tanks sit right beside its metered tank.
class TTankGroupingManager
{
public:
    static constexpr int MaxGroupings = 10;
    static constexpr int TankWidth = 125;
    static constexpr int TankGap = 60;
    // The images: 0 to 3 a tank joined to its neighbours (0 the left end of a group, 1 a
    // middle tank, 2 a right end pulled into a group, 3 the right end), 4 a tank on its
    // own and 5 the flex tank on its own.
    static constexpr int NormalImage = 4;
    static constexpr int FlexImage = 5;

    explicit TTankGroupingManager(QWidget *widget);
    virtual ~TTankGroupingManager();
    TTankGroupingManager(const TTankGroupingManager &) = delete;
    TTankGroupingManager &operator=(const TTankGroupingManager &) = delete;

    // Loads both lists, their counts and the configured selection.
    virtual void ReadTankGroupingFromConfig();
    // Shows the selected grouping (m_ShowingCustom, m_Index); animated moves the tanks
    // there along the time line.
    virtual void ApplySelectedGrouping(bool animated);
    // Lays the tanks out for m_Grouping, animated or at once, with the images their
    // places in it call for.
    virtual void PositionTanks(bool animated);
    // Builds the tank items of the mapped tanks again; withCapacity keeps their capacity
    // displays.
    virtual void InitTankGraphics(bool withCapacity);
    // Called for each new tank item, so that the window wires and trims it.
    virtual void InitTankItem(int tankIndex);

    void InitializeView();
    void ShowNextTankGrouping();
    void ShowPreviousTankGrouping();
    // m_Grouping becomes a new custom grouping of that name, the one shown; nothing with
    // ten custom groupings.
    void CreateTankGrouping(const QString &name);
    // The shown grouping leaves its list, the later ones moving down; the next one (or
    // the last) is shown, from the other list when its own is empty.
    void DeleteTankGrouping();
    // The shown grouping becomes the implement's configured one.
    void UpdateTankConfig();
    // The tank's x in the layout of the grouping.
    static int SlotX(int slot) { return TankGap + slot * (TankWidth + TankGap); }

    QStringList m_FactoryGroupings;
    QStringList m_FactoryNames;
    QStringList m_CustomGroupings;
    QStringList m_CustomNames;
    int m_FactoryCount = 0;
    int m_CustomCount = 0;
    int m_Index = 0;
    bool m_ShowingCustom = false;
    TTankGrouping m_Grouping;
    QVector<TGraphicsTankItem *> m_TankItems;
    std::array<QPixmap, 6> m_TankImages;
    TTankGroupingGraphicsScene *m_Scene;
    QGraphicsView *m_View;
    QTimeLine *m_TimeLine;
    // The tank indexes whose grouping the last UpdateTankConfig changed.
    QSet<int> m_MarkedTanks;

private:
    QString SelectedText() const;
    void WriteList(int textBase, int nameBase, const QStringList &texts, const QStringList &names) const;

    QVector<QPointF> m_From;
    QVector<QPointF> m_To;
};

#endif
