#ifndef TFLAGPOINTSCREEN_H
#define TFLAGPOINTSCREEN_H

// The screen on which the operator places a flag point and names it.
class TFlagPointScreen
{
public:
    // Shows the window for placing the flag point just stored under the id.
    virtual void ShowToAddFlagPoint(int flagPointId) = 0;

protected:
    ~TFlagPointScreen() = default;
};

#endif
