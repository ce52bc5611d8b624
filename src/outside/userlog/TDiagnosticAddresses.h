#ifndef TDIAGNOSTICADDRESSES_H
#define TDIAGNOSTICADDRESSES_H

#include "DiagnosticCodeTypes.h"

// The table of the diagnostic addresses the console knows: per component and type the
// first and the last code.
class TDiagnosticAddresses
{
public:
    // Two integers, the first and the last code (both included); null for a component
    // and type without codes. The table lives for the whole run.
    static const int *GetCodeLimits(EDiagnosticComponent component, EDiagnosticType type);
};

#endif
