#ifndef TCROPVANETHREAD_H
#define TCROPVANETHREAD_H

#include "TThreadedObject.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>

// The client of the online data-exchange service, in its own thread
// "CropvaneThread": logs in, lists the account's locations and uploads job data.
class TCropvaneThread : public TThreadedObject
{
    Q_OBJECT

public:
    TCropvaneThread();

    // The client holds a session with the service.
    bool IsLoggedIn() const { return m_LoggedIn; }

protected:
    void Initialise() override;
    void Finalise() override;

private:
    friend class TCropvaneThreadTestAccess;

    // No session is opened yet: the client does not speak the service's protocol.
    std::atomic<bool> m_LoggedIn {false};

    // --- What the central controller forwards ---------------------------------------------
public:
    // The locations the account received at login; none before a login.
    int GetLocationCount() const;
    // The name of location index; empty outside 0 to count - 1.
    QString GetLocationName(int index) const;
    // The hardware address of the system's second network interface (in the system's
    // list order) without its colons; "FFFFFFFF" with fewer than two interfaces.
    QString GetLinkID() const;
    // While set, the thread's periodic work is skipped.
    void SetHold(bool hold);
    bool IsHeld() const;

private:
    mutable QMutex m_StateMutex;
    QStringList m_Locations;
    bool m_Hold = false;
};

#endif
