#include "TDataLoader.h"

const QString TDataLoader::QueueName = QStringLiteral("DataLoader");

TDataLoader::TDataLoader() = default;

QString TDataLoader::GetQueueName() const
{
    return QueueName;
}

void TDataLoader::HandleMessage(const quint16 *message, int length)
{
    TCoordinator::HandleMessage(message, length);
}

void TDataLoader::LoadJobBasedMaps()
{
}

void TDataLoader::AddPerPointDataToJobBasedMaps(const SPerPointDataRead *, TFieldValueMap *, const TGeographicPoint &)
{
}

void TDataLoader::LoadPerPointDataIntoMap(const QString &, TFieldValueMap *, const TGeographicPoint &)
{
}
