#ifndef TVRCTHREAD_H
#define TVRCTHREAD_H

#include "TThreadedObject.h"

#include <QPair>

class TDbfFileProxy;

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

    // Where the prescription of channel 0 to 8 comes from: 0 none, 1 a shapefile with
    // its DBF table, 2 the ISO XML task; 0 beyond channel 8.
    int GetChannelSourceType(int channel) const;
    // The DBF column holding the channel's rate; 0 beyond channel 8.
    int GetChannelRateColumn(int channel) const;
    // The channel's attribute table; null beyond channel 8 and without one.
    TDbfFileProxy *GetChannelDbfProxy(int channel) const;
    // The lowest and highest rate of the channel's ISO XML prescription; (0, 0) while
    // no task prescription is loaded.
    QPair<double, double> GetChannelIsoXmlRateRange(int channel) const;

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
