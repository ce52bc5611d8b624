#pragma once

#include "EFeature.h"

// A feature's number as the feature set names it; the application's and the feature
// manager's sources keep their feature numbers as plain integers.
inline EFeature Feature(int number)
{
    return static_cast<EFeature>(number);
}
