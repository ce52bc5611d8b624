#ifndef TREMOTEVIEWCAMERAIFADAPTOR_H
#define TREMOTEVIEWCAMERAIFADAPTOR_H

#include <QDBusAbstractAdaptor>

// Exports the remote-view camera manager on the system bus as interface "com.belvor.RemoteViewCamera"; created with that
// manager as its parent.
class TRemoteViewCameraIfAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.belvor.RemoteViewCamera")

public:
    explicit TRemoteViewCameraIfAdaptor(QObject *manager);
};

#endif
