#ifndef TISO_MANAGER_CLIENT_H
#define TISO_MANAGER_CLIENT_H

#include <QObject>
#include <QString>
#include <QStringList>

class Iso_manager;
class QThread;
class TISO_Manager;
class TPort;

// A single-frame link of the ISO manager to one family of the makers' ECUs: one local
// NAME on one bus, the ECUs that match the family's pattern, and byte ports or
// discovery on top. A client lives in the thread that creates it, which must be the
// stack's, since the stack's events carry references that no queued call can take.
class TISO_Manager_client : public QObject
{
    Q_OBJECT

public:
    // Takes the manager's stack object as it is now; a null manager gives a client
    // without a stack, which claims nothing and hears nothing.
    explicit TISO_Manager_client(TISO_Manager *manager);
    ~TISO_Manager_client() override;

    virtual void Start(unsigned int busno) = 0;
    virtual TPort *CreatePort(const QString &ecuName, QThread *thread) = 0;
    virtual void DeletePort(const QString &ecuName) = 0;
    virtual void StartDiscovery(int ecuKind) = 0;
    virtual QStringList FinishDiscovery(int ecuKind) = 0;

signals:
    // Every time the stack reports an address for the client's local NAME.
    void local_name_claimed();

protected:
    Iso_manager *const m_isoManager;
};

#endif
