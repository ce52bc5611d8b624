#ifndef TSMARTREFILLBLOCK_H
#define TSMARTREFILLBLOCK_H

#include "TDashboardBlock.h"

#include <QString>

// The "Smart Refill" block of the dashboard: the remaining swaths, the current swath and
// the next swath, as the smart refill controller reports them. Swath numbers are shown
// negated, as the operator knows them.
class TSmartRefillBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    enum ESection : int
    {
        RemainingSection = 0,
        CurrentSection = 1,
        NextSection = 2
    };

    // Follows the central controller's smart refill controller, when it has one.
    TSmartRefillBlock();

public slots:
    void SetRemainingSwaths(float count);
    void SetCurrentSwath(int swath);
    void SetNextSwath(int swath);
    void ResetFields();
    void SetShowPartialSwaths(bool showPartialSwaths);

private:
    void Show(int section, const QString &text);

    bool m_showPartialSwaths = false;
    float m_remainingSwaths = -1.0f;
    QString m_noValueText;
};

#endif
