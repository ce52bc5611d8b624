#ifndef TTARGET_H
#define TTARGET_H

// The brand library's view of the hardware target: which brands this console may run.
class TTarget
{
public:
    // Brand statuses. Other values are the library's own.
    enum EBrandStatus
    {
        BrandSupported = 0,
        BrandOEM = 3,
        BrandNotSupported = 5,
    };

    static TTarget &instantiate();

    // The status of brand on this target. With allowCorrection set the library may
    // replace brand by the one the target is bound to; this target is bound to none.
    int GetBrandStatus(int &brand, int allowCorrection) const;

private:
    TTarget() = default;
};

#endif
