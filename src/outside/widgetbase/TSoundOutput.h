#ifndef TSOUNDOUTPUT_H
#define TSOUNDOUTPUT_H

#include "ESoundType.h"

// The main screen's loudspeaker.
class TSoundOutput
{
public:
    TSoundOutput() = default;
    TSoundOutput(const TSoundOutput &) = delete;
    TSoundOutput &operator=(const TSoundOutput &) = delete;
    virtual ~TSoundOutput();

    // on selects the alarm channel (true) or the one-off sounds; volume in percent.
    virtual void Play(bool on, int volume, ESoundType type);
};

#endif
