#ifndef TSABLE4PP_H
#define TSABLE4PP_H

#include "TLeastWaylineEngine.h"

// The newer wayline engine: references of up to 3000 points, waylines of up to 2980.
class TSable4PP : public TLeastWaylineEngine
{
public:
    TSable4PP();
};

#endif
