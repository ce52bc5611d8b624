#ifndef ECU_H
#define ECU_H

namespace Implement_control {

// A control function on the implement bus, as the ISOBUS stack hands it to the
// console's ECU prompts.
class ECU
{
public:
    ECU() = default;
    ECU(const ECU &) = delete;
    ECU &operator=(const ECU &) = delete;
    virtual ~ECU() = default;
};

} // namespace Implement_control

#endif
