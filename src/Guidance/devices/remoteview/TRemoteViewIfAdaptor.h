#ifndef TREMOTEVIEWIFADAPTOR_H
#define TREMOTEVIEWIFADAPTOR_H

#include <QDBusAbstractAdaptor>

// Exports the remote-view manager on the system bus as interface "com.belvor.RemoteView"; created with that
// manager as its parent.
class TRemoteViewIfAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.belvor.RemoteView")

public:
    explicit TRemoteViewIfAdaptor(QObject *manager);
};

#endif
