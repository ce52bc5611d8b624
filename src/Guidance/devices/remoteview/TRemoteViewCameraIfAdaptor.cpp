#include "TRemoteViewCameraIfAdaptor.h"

TRemoteViewCameraIfAdaptor::TRemoteViewCameraIfAdaptor(QObject *manager)
    : QDBusAbstractAdaptor(manager)
{
}
