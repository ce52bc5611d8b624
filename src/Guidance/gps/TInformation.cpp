#include "TInformation.h"

#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TSatelliteInfoProxy.h"

// The proxy mutexes and the information object are defined together so that their
// order is fixed: the mutexes are constant-initialised before any dynamic
// initialisation, and the information object is destroyed before them at exit.
QMutex TGPSInfoProxy::Mutex;
QMutex TGuidanceInfoProxy::Mutex;
QMutex TSatelliteInfoProxy::Mutex;

TJobInfo *JobInfoPtr = nullptr;
TInformation Information;

TInformation::TInformation()
{
    JobInfoPtr = &m_JobInfo;
}

TInformation::~TInformation()
{
    // Nobody may reach the job part once its destruction has begun.
    JobInfoPtr = nullptr;
}
