/*
 * Moves an ECU discovery wizard between its pages. A state's Next and Previous name a position in
 * the wizard's state vector, and Select hands the wizard the state found there. The forward path
 * runs from connect through detecting and detected to summary, while a negative position leaves
 * the wizard without a state.
 */
#include "TECUDiscoverState.h"

#include "TManageECUWizard.h"

void TECUDiscoverState::Select(TECUDiscoverStates &states, TManageECUWizard *wizard, int position)
{
    // QVector::value() gives a null pointer past the end, so a vector that is too short also ends
    // in no state.
    wizard->SetState(position >= 0 ? states.value(position) : QSharedPointer<TECUDiscoverState>());
}

void TECUConnectState::Next(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    // Emitted before the move, so directly connected slots run ahead of the detecting page.
    emit StartECUDetection();
    Select(states, wizard, DetectingPosition);
}

void TECUConnectState::Previous(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, -1);
}

void TECUDetectingState::Next(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, DetectedPosition);
}

void TECUDetectingState::Previous(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, -1);
}

void TECUDetectedState::Next(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, SummaryPosition);
}

void TECUDetectedState::Previous(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, ConnectPosition);
}

void TECUDeadEndState::Next(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, -1);
}

void TECUDeadEndState::Previous(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, -1);
}

void TECUSummaryState::Next(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, -1);
}

void TECUSummaryState::Previous(TECUDiscoverStates &states, TManageECUWizard *wizard)
{
    Select(states, wizard, DetectedPosition);
}
