#ifndef TCHANNELPRESCRIPTIONS_H
#define TCHANNELPRESCRIPTIONS_H

#include <QPair>

class TDbfFileProxy;

// Where the prescribed rates of the rate channels come from, as the map's legends read
// them: the prescription thread answers. 0, null or (0, 0) beyond the channels.
class TChannelPrescriptions
{
public:
    virtual ~TChannelPrescriptions() = default;

    // 1 a shapefile with its DBF table, 2 a product of the selected ISO XML task.
    virtual int GetChannelSourceType(int channel) const = 0;
    virtual int GetChannelRateColumn(int channel) const = 0;
    // A caller in another thread holds the proxy's own lock while it uses it.
    virtual TDbfFileProxy *GetChannelDbfProxy(int channel) const = 0;
    // With the task-data feature the index is a product number, otherwise a channel.
    virtual QPair<double, double> GetChannelIsoXmlRateRange(int index) const = 0;
};

#endif
