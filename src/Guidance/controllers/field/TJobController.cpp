#include "TJobController.h"

TJobController *JobControllerPtr = nullptr;

TJobController::TJobController(TAppFeatures *)
{
    JobControllerPtr = this;
}

TJobController::~TJobController()
{
    if (JobControllerPtr == this)
        JobControllerPtr = nullptr;
}

// Jobs are not stored yet, so no job can be made.
void TJobController::CreateNewJob(const QString &)
{
}
