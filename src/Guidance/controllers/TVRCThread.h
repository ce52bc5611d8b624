#ifndef TVRCTHREAD_H
#define TVRCTHREAD_H

#include "TThreadedObject.h"

class TShapeFile;

// The prescription-map thread: it holds the prescription of each of the nine rate
// channels and looks up the rate at the implement's position. Until a prescription is
// loaded every channel is empty.
class TVRCThread : public TThreadedObject
{
    Q_OBJECT

public:
    TVRCThread();

    // The channel's prescription map (channel 0 to 8); null when it has none.
    TShapeFile *GetChannelShapeFile(int channel) const;
    bool IsAnyChannelLoaded() const;
    bool IsAnyChannelReady() const;
    bool IsChannelReady(int channel) const;

signals:
    void VRCThreadConnected();

protected:
    void Initialise() override;
    void Finalise() override;
};

#endif
