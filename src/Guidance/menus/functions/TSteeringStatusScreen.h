#ifndef TSTEERINGSTATUSSCREEN_H
#define TSTEERINGSTATUSSCREEN_H

// The steering controller's status window, which also comes up by itself on a change.
class TSteeringStatusScreen
{
public:
    // Whether the window closes again by itself once it came up on a change.
    virtual void SetAutomaticPopupEnabled(bool enabled) = 0;

protected:
    ~TSteeringStatusScreen() = default;
};

#endif
