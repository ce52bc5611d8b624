#include "TGuidanceCoordinator.h"

const QString TGuidanceCoordinator::QueueName = QStringLiteral("GuidanceCoordinator");

TGuidanceCoordinator::TGuidanceCoordinator() = default;

QString TGuidanceCoordinator::GetQueueName() const
{
    return QueueName;
}

void TGuidanceCoordinator::HandlePosition(const TGPSUTMPosition &)
{
}

void TGuidanceCoordinator::HandleSettingsChanged()
{
}
