#ifndef TIDLESTEERINGLINK_H
#define TIDLESTEERINGLINK_H

#include "TSteeringAPI.h"

#include <QString>

// A steering link that implements only the operations every link must provide, as an
// idle link answers them: not available, not engaged, no codes. Tests derive from it and
// override what they need.
class TIdleSteeringLink : public TSteeringAPI
{
public:
    bool IsSteeringLinkAvailable() const override { return false; }
    void SetControllerValue(int, float, bool) override {}
    void LoadControllerSettings(void *, int) override {}
    void ApplyConfiguration() override {}
    double GetControllerReading(int) const override { return 0.0; }
    void Engage() override {}
    void Disengage() override {}
    bool IsEngaged() const override { return false; }
    bool ReportsOwnEngageState() const override { return false; }
    int GetReasonCodeA() const override { return 0; }
    int GetReasonCodeB() const override { return 0; }
    QString GetEngageStatusText(int) const override { return QString(); }
    double GetLinkValueZero() const override { return 0.0; }
};

#endif
