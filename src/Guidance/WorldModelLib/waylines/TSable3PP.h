#ifndef TSABLE3PP_H
#define TSABLE3PP_H

#include "TLeastWaylineEngine.h"

// The older wayline engine: references and waylines of up to 1000 points.
class TSable3PP : public TLeastWaylineEngine
{
public:
    TSable3PP();
};

#endif
