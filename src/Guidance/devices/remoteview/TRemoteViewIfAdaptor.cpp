#include "TRemoteViewIfAdaptor.h"

TRemoteViewIfAdaptor::TRemoteViewIfAdaptor(QObject *manager)
    : QDBusAbstractAdaptor(manager)
{
}
