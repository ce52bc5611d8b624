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

    // The console's mute switch of the loudspeaker, as the mixer holds it.
    virtual bool IsMuted() const { return m_Muted; }
    virtual void SetMuted(bool muted) { m_Muted = muted; }

private:
    bool m_Muted = false;
};

#endif
