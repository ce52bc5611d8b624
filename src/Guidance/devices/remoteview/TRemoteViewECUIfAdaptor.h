#ifndef TREMOTEVIEWECUIFADAPTOR_H
#define TREMOTEVIEWECUIFADAPTOR_H

#include <QDBusAbstractAdaptor>

// Exports the remote-view ECU manager on the system bus as interface "com.belvor.RemoteViewECU"; created with that
// manager as its parent.
class TRemoteViewECUIfAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.belvor.RemoteViewECU")

public:
    explicit TRemoteViewECUIfAdaptor(QObject *manager);
};

#endif
