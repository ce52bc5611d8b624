#ifndef DEVICE_ALLOCATION_H
#define DEVICE_ALLOCATION_H

#include "Device.h"
#include "Treatment_zone.h"

namespace TC::Task_data::Elements::Client {

// A device a task allocates (DAN): the device's 64-bit ISO NAME and the mask of the NAME
// bits that count when a connected device is matched against it, with its stamps.
class Device_allocation : public Element
{
    TASKDATA_ELEMENT(Device_allocation)
    // 16 hexadecimal digits each.
    Attributes::Client::UInt64 master_name() const
    {
        return attribute<quint64>("A", {Attributes::Client::Format::Hex, 16, QString()});
    }
    Attributes::Client::UInt64 master_mask() const
    {
        return attribute<quint64>("B", {Attributes::Client::Format::Hex, 16, QString()});
    }
    Attributes::Client::LinkedID device_id() const { return link("C", Device::Kind); }
    TASKDATA_CHILDREN(Allocation_stamp, allocation_stamp)
};

} // namespace TC::Task_data::Elements::Client

#endif
