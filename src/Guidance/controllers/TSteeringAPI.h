#ifndef TSTEERINGAPI_H
#define TSTEERINGAPI_H

// The interface through which the console talks to an auto-steering controller. The
// central controller holds one (none without a steering controller). Every operation
// with a body answers as if no controller were connected, so callers need not know
// whether one is behind it; any thread may call it.
class TSteeringAPI
{
public:
    virtual ~TSteeringAPI() = default;

    virtual bool IsEngaged() const = 0;
    // The controller reports its own engage state, so the console's engage inputs are
    // ignored.
    virtual bool ReportsOwnEngageState() const = 0;
    // The twelve engage conditions of the steering link; false when there is no link
    // to ask. The seventh counts the vehicle as moving.
    virtual bool GetEngageConditions(bool conditions[12]) const;
    virtual bool IsReverseStationReady() const;
    // The engage condition asked while an integrated steering system is configured.
    virtual bool IsEngageConditionMet() const;
    // An integrated steering receiver reports itself ready.
    virtual bool IsReceiverReady() const;
};

#endif
