#include "TLoggingCoordinator.h"

TLoggingCoordinator::TLoggingCoordinator() : TThreadedObject(QStringLiteral("LoggingCoordinator"))
{
}

void TLoggingCoordinator::Stop()
{
    m_StopRequested = true;
    TThreadedObject::Stop();
}

void TLoggingCoordinator::Initialise()
{
}

void TLoggingCoordinator::Finalise()
{
}

void TLoggingCoordinator::OnReferencePointSet()
{
}

void TLoggingCoordinator::HandleMessage(int, int)
{
}
