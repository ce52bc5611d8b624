#ifndef TGUIDANCEINFOPROXY_H
#define TGUIDANCEINFOPROXY_H

#include <QMutex>

// Stack object through which any thread reaches the guidance part of the information
// object. Its class-wide mutex is separate from the GPS mutex and not recursive.
class TGuidanceInfoProxy
{
public:
    static QMutex Mutex;
};

#endif
