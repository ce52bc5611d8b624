#include "TJobCoordinator.h"

const QString TJobCoordinator::QueueName = QStringLiteral("JobCoordinator");

TJobCoordinator::TJobCoordinator() = default;

QString TJobCoordinator::GetQueueName() const
{
    return QueueName;
}

void TJobCoordinator::HandlePosition(const TGPSUTMPosition &)
{
}

void TJobCoordinator::HandleGPSData(const TGPSDataEx &)
{
}

void TJobCoordinator::HandleSatelliteSummary(const TSatelliteSummary &)
{
}
