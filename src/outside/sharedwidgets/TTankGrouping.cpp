/*
 * Turns grouping text into lists of tank indexes and back, and edits those lists. A tank's role
 * follows from its position alone: the first of a group is metered, the rest are not. Parsing and
 * editing both keep each tank in at most one group and each group at two tanks or more, which the
 * lookups rely on when they call first().
 */
#include "TTankGrouping.h"

#include <QStringList>

TTankGrouping::TTankGrouping(const QString &text, int tankCount)
    : m_TankCount(std::max(0, tankCount))
{
    QVector<bool> used(m_TankCount, false);
    for (const QString &part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QVector<int> group;
        for (const QString &number : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int tank = number.toInt(&ok) - 1;
            // With three tanks, "1 2/2 3/" gives the group {0, 1}; the second part loses the
            // repeated 2, is left with {2} alone and is dropped.
            if (ok && IsTank(tank) && !used[tank]) {
                used[tank] = true;
                group << tank;
            }
        }
        if (group.size() >= 2)
            m_Groups << group;
    }
}

QString TTankGrouping::ToText() const
{
    QString text;
    for (const QVector<int> &group : m_Groups) {
        QStringList numbers;
        for (const int tank : group)
            numbers << QString::number(tank + 1);
        text += numbers.join(QLatin1Char(' ')) + QLatin1Char('/');
    }
    return text;
}

TTankGrouping::EStatus TTankGrouping::GetTankGroupingStatus(int tank) const
{
    const int group = GetTankGroupId(tank);
    if (group < 0)
        return NotGrouped;
    return m_Groups[group].first() == tank ? Metered : NonMetered;
}

int TTankGrouping::GetTankGroupId(int tank) const
{
    for (int group = 0; group < m_Groups.size(); ++group) {
        if (m_Groups[group].contains(tank))
            return group;
    }
    return -1;
}

int TTankGrouping::GetMeteredTankId(int group) const
{
    return group >= 0 && group < m_Groups.size() ? m_Groups[group].first() : -1;
}

int TTankGrouping::GetNonMeteredTankId(int group, int position) const
{
    // Position 0 is the tank right after the metered one, hence the offset of one.
    if (group < 0 || group >= m_Groups.size() || position < 0 || position + 1 >= m_Groups[group].size())
        return -1;
    return m_Groups[group][position + 1];
}

int TTankGrouping::GetNumberOfNonMeteredTanksInGroup(int group) const
{
    return group >= 0 && group < m_Groups.size() ? m_Groups[group].size() - 1 : 0;
}

void TTankGrouping::GroupTankWithTank(int tank, int target)
{
    if (!IsTank(tank) || !IsTank(target) || tank == target)
        return;
    // Leaving comes before the lookup of the target's group, because a dissolved group shifts the
    // later indexes. With {0, 1} and {2, 3}, moving tank 0 to tank 2 makes the target's group 0
    // instead of 1.
    UngroupTank(tank);
    const int group = GetTankGroupId(target);
    if (group < 0)
        m_Groups << QVector<int> {target, tank};
    else
        m_Groups[group] << tank;
}

void TTankGrouping::UngroupTank(int tank)
{
    const int group = GetTankGroupId(tank);
    if (group < 0)
        return;
    m_Groups[group].removeOne(tank);
    if (m_Groups[group].size() < 2)
        m_Groups.remove(group);
}

void TTankGrouping::UngroupAllTanks()
{
    m_Groups.clear();
}
