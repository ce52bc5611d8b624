#ifndef TECUDISCOVERSTATE_H
#define TECUDISCOVERSTATE_H

#include <QObject>
#include <QSharedPointer>
#include <QVector>

class TManageECUWizard;
class TECUDiscoverState;

using TECUDiscoverStates = QVector<QSharedPointer<TECUDiscoverState>>;

// One page of an ECU discovery wizard. The generic states below know where Next and
// Previous lead; each wizard fills the page of a state with a leaf of its own.
class TECUDiscoverState : public QObject
{
    Q_OBJECT

public:
    // Positions of the generic states in a wizard's state vector.
    enum EPosition
    {
        ConnectPosition = 0,
        DetectingPosition = 1,
        DetectedPosition = 2,
        DetectFailedPosition = 3,
        WrongTypeDetectedPosition = 4,
        MultipleDetectedPosition = 5,
        SummaryPosition = 6,
        StateCount = 7,
    };

    TECUDiscoverState() = default;

    virtual void Show(TManageECUWizard *wizard) = 0;
    virtual void Next(TECUDiscoverStates &states, TManageECUWizard *wizard) = 0;
    virtual void Previous(TECUDiscoverStates &states, TManageECUWizard *wizard) = 0;

protected:
    // Hands the wizard the state at the position, or no state for a negative one.
    static void Select(TECUDiscoverStates &states, TManageECUWizard *wizard, int position);
};

class TECUConnectState : public TECUDiscoverState
{
    Q_OBJECT

public:
    void Next(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
    void Previous(TECUDiscoverStates &states, TManageECUWizard *wizard) override;

signals:
    void StartECUDetection();
};

class TECUDetectingState : public TECUDiscoverState
{
public:
    void Next(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
    void Previous(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
};

class TECUDetectedState : public TECUDiscoverState
{
public:
    void Next(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
    void Previous(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
};

// The end states of a detection lead nowhere by Next or Previous: their own buttons do.
class TECUDeadEndState : public TECUDiscoverState
{
public:
    void Next(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
    void Previous(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
};

class TECUDetectFailedState : public TECUDeadEndState
{
};

class TECUWrongTypeDetectedState : public TECUDeadEndState
{
};

class TECUMultipleDetected : public TECUDeadEndState
{
};

class TECUSummaryState : public TECUDiscoverState
{
public:
    void Next(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
    void Previous(TECUDiscoverStates &states, TManageECUWizard *wizard) override;
};

#endif
