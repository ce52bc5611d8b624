#ifndef TCROPVANETHREAD_H
#define TCROPVANETHREAD_H

#include "TThreadedObject.h"

// The client of the online data-exchange service, in its own thread
// "CropvaneThread": logs in, lists the account's locations and uploads job data.
class TCropvaneThread : public TThreadedObject
{
    Q_OBJECT

public:
    TCropvaneThread();

protected:
    void Initialise() override;
    void Finalise() override;
};

#endif
