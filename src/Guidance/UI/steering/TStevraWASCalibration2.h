#ifndef TSTEVRAWASCALIBRATION2_H
#define TSTEVRAWASCALIBRATION2_H

#include "TStevraGenericCalibration.h"

#include <QSet>

// The wheel angle sensor calibration as the steering controller runs it, manual or
// automatic. Conditions that block it before the start fail it once it runs.
class TStevraWASCalibration2 : public TStevraGenericCalibration
{
    Q_OBJECT

public:
    enum EStatus
    {
        CheckingStatus = 0,
        RunningStatus = 1,
        SavingStatus = 2,
        SucceededStatus = 3,
        FailedStatus = 4,
    };

    // The controller stays at its last stage this long before the result counts.
    static constexpr int SavingTime = 5000;

    explicit TStevraWASCalibration2(QWidget *parent);

    int GetStatus() const { return m_status; }

protected:
    void RefreshData() override;
    void OnStart() override;
    bool IsReady() override { return m_status != CheckingStatus || m_conditions.isEmpty(); }
    bool HasFailed() override { return m_status == FailedStatus; }
    void OnFinished() override;
    QVector<int> GetItemStates() override;
    QString GetInitialisingText() override;
    QString GetInstructionText() override;
    bool IsCancelConfirmationNeeded() override;
    int GetStage() override { return m_displayedStage; }
    bool IsFirstStage() override;
    bool IsFinished() override { return m_status == SucceededStatus || m_status == FailedStatus; }

private:
    QString ConditionText(int condition) const;
    QString StageText(int stage) const;

    int m_previousStage = 0;
    int m_displayedStage = 0;
    int m_status = CheckingStatus;
    QSet<int> m_conditions;
    // When the controller reported its result saved, by the wizard's clock; -1 before.
    qint64 m_savingStart = -1;
};

#endif
