#ifndef RECORDINGSTEERING_H
#define RECORDINGSTEERING_H

#include "TIdleSteeringLink.h"

#include <QList>

// A steering controller that records a path while the test says so, and keeps the
// recording flags it is handed.
class TRecordingSteering : public TIdleSteeringLink
{
public:
    bool IsRecording() const override { return m_recording; }
    void SetRecordingOption(bool option) override { m_flags.append(option); }

    bool m_recording = false;
    QList<bool> m_flags;
};

#endif
