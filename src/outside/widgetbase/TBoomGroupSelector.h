#ifndef TBOOMGROUPSELECTOR_H
#define TBOOMGROUPSELECTOR_H

#include "TEditItem.h"

#include <QList>
#include <QStringList>
#include <QWidget>

// Lets the operator choose which of the implement's boom groups section control works
// on. The choice is offered once the legal notice is acknowledged; each list of groups
// comes with the token of the configuration it belongs to, and the choice is answered
// with that token.
class TBoomGroupSelector : public QWidget
{
    Q_OBJECT

public:
    TBoomGroupSelector(QWidget *parent, const TEditItem &item);

    const TEditItem &GetEditItem() const { return m_Item; }
    QStringList GetBoomGroups() const { return m_BoomGroups; }
    uint GetToken() const { return m_Token; }
    bool IsLegalAcknowledged() const { return m_LegalAcknowledged; }

    // The operator's choice, by index into the offered groups; indices outside the list
    // are dropped. Nothing is answered before the legal notice or while no groups are
    // offered.
    void SelectBoomGroups(const QList<uint> &indices);

signals:
    void BoomGroupsForSectionControlChanged(QList<uint> boomGroups, uint token);

public slots:
    void OnLegalAcknowledged();
    void SetBoomGroups(QStringList boomGroups, uint token);

private:
    TEditItem m_Item;
    QStringList m_BoomGroups;
    uint m_Token = 0;
    bool m_LegalAcknowledged = false;
};

#endif
