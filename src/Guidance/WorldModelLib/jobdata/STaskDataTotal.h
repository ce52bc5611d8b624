#ifndef STASKDATATOTAL_H
#define STASKDATATOTAL_H

#include <QString>

#include <map>
#include <vector>

// One logged total of a task's device: its data dictionary identifier, its label and its
// value in ISO units. The task data reads them, the job report lays them out.
struct STaskDataTotal
{
    quint16 ddi = 0;
    QString label;
    qint32 value = 0;
};

struct SLocaleAwareLess
{
    bool operator()(const QString &first, const QString &second) const
    {
        return QString::localeAwareCompare(first, second) < 0;
    }
};

// Per device designator (in the language's order), per DDI (ascending) the totals, as the
// job report lays them out.
using TDeviceTotals = std::map<QString, std::map<quint16, std::vector<STaskDataTotal>>, SLocaleAwareLess>;

#endif
