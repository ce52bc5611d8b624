#ifndef TVRCTHREAD_H
#define TVRCTHREAD_H

#include "TThreadedObject.h"

// The prescription-map (variable-rate) worker, in its thread "VRCThread": for each
// rate channel 0 to 8 where its prescribed rate comes from, and whether that source is
// ready.
class TVRCThread : public TThreadedObject
{
    Q_OBJECT

public:
    TVRCThread();
    ~TVRCThread() override;

    // Whether the prescription source of any channel, or of one channel (0 to 8), is
    // ready: a loaded map, a task-controller prescription or a crop sensor.
    virtual bool IsAnyChannelReady() const;
    virtual bool IsChannelReady(int channel) const;

signals:
    void VRCThreadConnected();

public slots:
    // A new GPS epoch was published.
    void OnGPSDataAvailable();

protected:
    void Initialise() override;
    void Finalise() override;
};

#endif
