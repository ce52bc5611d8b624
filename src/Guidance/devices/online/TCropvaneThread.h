#ifndef TCROPVANETHREAD_H
#define TCROPVANETHREAD_H

#include "TThreadedObject.h"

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
};

#endif
