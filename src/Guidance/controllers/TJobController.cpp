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
