#include "TSable4PP.h"

TSable4PP::TSable4PP() : TLeastWaylineEngine(3000, 2980)
{
}
