#include "TSable3PP.h"

TSable3PP::TSable3PP() : TLeastWaylineEngine(1000, 1000)
{
}
