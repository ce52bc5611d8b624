#ifndef TCPOOLLISTENER_H
#define TCPOOLLISTENER_H

#include <QObject>
#include <QPointer>

#include <atomic>

class TISO_Manager;
namespace Implement_control {
class ECU;
}

// Hears of the task controller's pools as the console's parts do: the last pool activated
// (null once a pool is closed) and how many were activated and closed. The manager's thread
// tells it directly, so it leaves the manager's list before it is taken apart, as the
// console's parts do: heard of between its own destructor and QObject's, it would be called
// as what it no longer is.
class TcPoolListener : public QObject
{
    Q_OBJECT

public:
    ~TcPoolListener() override;
    void Listen(TISO_Manager *manager);

    std::atomic<Implement_control::ECU *> ecu {nullptr};
    std::atomic<int> activated {0};
    std::atomic<int> closed {0};

public slots:
    void OnTCPoolActivated(Implement_control::ECU *pool);
    void OnTCPoolDeleted(Implement_control::ECU *pool);

private:
    QPointer<TISO_Manager> m_Manager;
};

#endif
