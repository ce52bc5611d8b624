#ifndef TSTEVRAMINSCALIBRATION2_H
#define TSTEVRAMINSCALIBRATION2_H

#include "TStevraGenericCalibration.h"

// The hydraulic minimum calibration as the steering controller runs it: the vehicle
// turns left and right by itself while the controller finds the valves' minimums.
class TStevraMINSCalibration2 : public TStevraGenericCalibration
{
    Q_OBJECT

public:
    explicit TStevraMINSCalibration2(QWidget *parent);

protected:
    QVector<int> GetItemStates() override;
    QString GetInitialisingText() override;
    QString GetInstructionText() override;
    bool IsCancelConfirmationNeeded() override { return GetStage() != 0; }
    int GetStage() override;
    bool IsFirstStage() override;
    bool IsFinished() override;
    void OnFinished() override;
};

#endif
