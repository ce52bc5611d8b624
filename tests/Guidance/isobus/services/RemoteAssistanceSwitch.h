#ifndef REMOTEASSISTANCESWITCH_H
#define REMOTEASSISTANCESWITCH_H

#include "TRemoteAssistanceManager.h"

// Remote assistance as a test switches it.
class TRemoteAssistanceSwitch : public TRemoteAssistanceManager
{
public:
    bool IsRemoteAssistanceRunning() override { return running; }
    bool running = false;
};

#endif
