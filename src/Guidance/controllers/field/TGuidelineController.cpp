#include "TGuidelineController.h"

TGuidelineController *GuidelineControllerPtr = nullptr;

TGuidelineController::TGuidelineController(TAppFeatures *)
{
    qRegisterMetaType<EGuidanceMode>("EGuidanceMode");
    GuidelineControllerPtr = this;
}

TGuidelineController::~TGuidelineController()
{
    if (GuidelineControllerPtr == this)
        GuidelineControllerPtr = nullptr;
}
