#ifndef TARKELRECEIVER_H
#define TARKELRECEIVER_H

#include "TPortReceiver.h"

// Routes the frames of the section/rate ECUs to the byte port of their sender and
// collects the ECUs that answer a discovery.
//
// The alive request and answer are the section/rate ECU firmware's; the values here
// stand in for them until the makers confirm them, and the test simulators use these
// same constants.
class TarkelReceiver : public TPortReceiver
{
public:
    static const quint8 alive_request[8];
    static const quint8 alive_response[4];

protected:
    bool IsDiscoveryAnswer(const Iso::Message &message) const override;
};

#endif
