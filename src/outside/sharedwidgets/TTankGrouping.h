#ifndef TTANKGROUPING_H
#define TTANKGROUPING_H

#include <QString>
#include <QVector>

// How the tanks of an implement are grouped: each group has one metered tank and the
// non-metered tanks that feed it. As text, groups are separated by "/" (empty parts are
// ignored) and the 1-based tank numbers of a group by blanks, the metered tank first:
// "1 2 3/4 5/". Tanks are numbered from 0 here; a tank in no group, or alone in one, is
// not grouped.
class TTankGrouping
{
public:
    enum EStatus
    {
        NotGrouped = 0,
        Metered = 1,
        NonMetered = 2,
    };

    TTankGrouping() = default;
    // Numbers outside 1 to tankCount, and repeats of a tank, are left out.
    TTankGrouping(const QString &text, int tankCount);

    QString ToText() const;
    int GetTankCount() const { return m_TankCount; }
    int GetGroupCount() const { return m_Groups.size(); }

    EStatus GetTankGroupingStatus(int tank) const;
    // -1 for a tank in no group.
    int GetTankGroupId(int tank) const;
    // -1 outside the groups.
    int GetMeteredTankId(int group) const;
    int GetNonMeteredTankId(int group, int position) const;
    int GetNumberOfNonMeteredTanksInGroup(int group) const;
    // The tank joins the target's group as its last non-metered tank; an ungrouped
    // target becomes the metered tank of a new group. A tank in a group leaves it first.
    void GroupTankWithTank(int tank, int target);
    // A metered tank leaving hands the group to its first non-metered tank; a group left
    // with one tank is no group.
    void UngroupTank(int tank);
    void UngroupAllTanks();

private:
    bool IsTank(int tank) const { return tank >= 0 && tank < m_TankCount; }

    int m_TankCount = 0;
    // Each group: its metered tank, then its non-metered tanks.
    QVector<QVector<int>> m_Groups;
};

#endif
