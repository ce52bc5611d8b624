#include "TRemoteDataIfAdaptor.h"

TRemoteDataIfAdaptor::TRemoteDataIfAdaptor(QObject *manager)
    : QDBusAbstractAdaptor(manager)
{
}
