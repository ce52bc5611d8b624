#ifndef MMIRECEIVER_H
#define MMIRECEIVER_H

#include "TPortReceiver.h"

// Routes the frames of the hard-key boxes to the byte port of their sender and, while
// discovering, collects the boxes whose status frames are heard. A box is not asked
// to answer: it broadcasts its status frame (bytes 0, 2 and 3 zero while no key is
// down) on its own.
class MMIReceiver : public TPortReceiver
{
protected:
    bool IsDiscoveryAnswer(const Iso::Message &message) const override;
};

#endif
