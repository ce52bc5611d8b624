#ifndef TJOBINFOSCOPE_H
#define TJOBINFOSCOPE_H

#include "TInformation.h"

// The console's job part is the one of the process's information object. A test that
// puts its own in that place gives the process's back when it ends, however it ends, so
// that the later tests of the program reach a job part again.
class TJobInfoScope
{
public:
    explicit TJobInfoScope(TJobInfo *own)
        : m_Previous(JobInfoPtr)
    {
        JobInfoPtr = own;
    }
    ~TJobInfoScope() { JobInfoPtr = m_Previous; }
    TJobInfoScope(const TJobInfoScope &) = delete;
    TJobInfoScope &operator=(const TJobInfoScope &) = delete;

private:
    TJobInfo *const m_Previous;
};

#endif
