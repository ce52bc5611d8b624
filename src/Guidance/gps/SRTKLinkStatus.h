#ifndef SRTKLINKSTATUS_H
#define SRTKLINKSTATUS_H

#include <QtGlobal>

// The state of the RTK correction link as a receiver reports it. Only the leading word
// is read by the console so far.
struct SRTKLinkStatus
{
    qint32 state = 0;
};

#endif
