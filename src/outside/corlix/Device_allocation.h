#ifndef DEVICE_ALLOCATION_H
#define DEVICE_ALLOCATION_H

#include <QDateTime>
#include <QtGlobal>

namespace TC::Task_data::Elements::Client {

// A copy of a position (PTN) of a stamp: degrees and the GGA fix quality.
struct Position
{
    double north = 0.0;
    double east = 0.0;
    quint8 status = 0;
};

// A copy of an allocation stamp (ASP): when (and, with a fix, where) an allocation took
// effect; type 4 is effective.
struct Allocation_stamp
{
    QDateTime start;
    quint8 type = 0;
    bool has_position = false;
    Position position;
};

// A copy of a device allocation (DAN) of a task: the device's 64-bit ISO NAME and the mask
// of the NAME bits that count when a connected device is matched against it, with its
// first stamp.
struct Device_allocation
{
    quint64 master_name = 0;
    quint64 master_mask = 0;
    bool master_mask_present = false;
    bool has_stamp = true;
    Allocation_stamp stamp;
};

} // namespace TC::Task_data::Elements::Client

#endif
