#ifndef TGPSDIAGNOSTICINFO_H
#define TGPSDIAGNOSTICINFO_H

// The receiver's diagnostic values, kept beside the GPS information.
class TGPSDiagnosticInfo
{
public:
    TGPSDiagnosticInfo() = default;
    virtual ~TGPSDiagnosticInfo() = default;
};

#endif
