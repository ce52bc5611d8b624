#include "TRemoteViewECUIfAdaptor.h"

TRemoteViewECUIfAdaptor::TRemoteViewECUIfAdaptor(QObject *manager)
    : QDBusAbstractAdaptor(manager)
{
}
