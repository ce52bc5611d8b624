#ifndef TREMOTEDATAIFADAPTOR_H
#define TREMOTEDATAIFADAPTOR_H

#include <QDBusAbstractAdaptor>

// Exports the remote-data manager on the system bus as interface "com.belvor.RemoteData"; created with that
// manager as its parent.
class TRemoteDataIfAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.belvor.RemoteData")

public:
    explicit TRemoteDataIfAdaptor(QObject *manager);
};

#endif
