#include "TBoundaryController.h"

#include "TThreadedObject.h"

TBoundaryController *BoundaryControllerPtr = nullptr;

TBoundaryController::TBoundaryController(TAppFeatures *)
{
    BoundaryControllerPtr = this;
}

TBoundaryController::~TBoundaryController()
{
    if (BoundaryControllerPtr == this)
        BoundaryControllerPtr = nullptr;
}

void TBoundaryController::SetWorkerThread(TThreadedObject *thread)
{
    m_WorkerThread = thread;
    if (thread)
        thread->MoveToThisThread(&m_InclusionRegionCache);
}
