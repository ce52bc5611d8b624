#ifndef TKEYBRIGHTNESS_H
#define TKEYBRIGHTNESS_H

// The brightness of the hard keys' lights, which the remote view may set; the console's
// key manager implements it.
class TKeyBrightness
{
public:
    virtual ~TKeyBrightness() = default;

    // 0-100 % of full key brightness.
    virtual void SetBrightnessPercent(int percent) = 0;
};

#endif
