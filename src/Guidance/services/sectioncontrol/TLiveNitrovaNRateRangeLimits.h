#ifndef TLIVENITROVANRATERANGELIMITS_H
#define TLIVENITROVANRATERANGELIMITS_H

#include "TLiveRangeLimits.h"

class TFieldValueMap;

// The range of the crop sensor's nitrogen rates in the field value map.
class TLiveNitrovaNRateRangeLimits : public TLiveRangeLimits
{
public:
    void SetFieldValueMap(TFieldValueMap *map) { m_fieldValueMap = map; }

    // Not valid while no map is set or the map holds no data; never a prescription.
    TRangeLimitPair GetRangeLimits() const override;
    // The map's valid flag; true while no map is set.
    bool IsAvailable() const override;

private:
    TFieldValueMap *m_fieldValueMap = nullptr;
};

#endif
