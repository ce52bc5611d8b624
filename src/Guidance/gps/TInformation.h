#ifndef TINFORMATION_H
#define TINFORMATION_H

#include "TGPSDiagnosticInfo.h"
#include "TGPSInfo.h"
#include "TGuidanceInfo.h"
#include "TJobInfo.h"
#include "TSatelliteInfo.h"

// The one process-wide store of the shared GPS, guidance, job and satellite state.
// Its parts are reached only through the proxies, which serialise each access with
// their own class-wide mutex, and the job part through JobInfoPtr.
class TInformation
{
public:
    TInformation();
    virtual ~TInformation();

    TInformation(const TInformation &) = delete;
    TInformation &operator=(const TInformation &) = delete;

private:
    friend class TGPSInfoProxy;
    friend class TGuidanceInfoProxy;
    friend class TSatelliteInfoProxy;

    // Built in this order and destroyed in the reverse one.
    TGPSDiagnosticInfo m_DiagnosticInfo;
    TGPSInfo m_GPSInfo;
    TGuidanceInfo m_GuidanceInfo;
    TJobInfo m_JobInfo;
    TSatelliteInfo m_SatelliteInfo;
};

extern TInformation Information;

// The job part of Information while it exists; null before and after.
extern TJobInfo *JobInfoPtr;

#endif
