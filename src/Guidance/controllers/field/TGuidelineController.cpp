#include "TGuidelineController.h"

#include "TABLinePatternProxy.h"
#include "TConfigManager.h"
#include "TCurvePatternProxy.h"
#include "TPivotPatternProxy.h"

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

bool TGuidelineController::IsGuidelineValid() const
{
    const int mode = ConfigManager ? ConfigManager->GetParam(EParamID(12730)).toInt() : 0;
    switch (mode) {
    case 0:
        return TABLinePatternProxy().GetState() != 0;
    case 1:
    case 2:
        return !TCurvePatternProxy().GetPoints().empty();
    case 3:
        return TPivotPatternProxy().GetState() != 0;
    default:
        return false;
    }
}

void TGuidelineController::ReapplyNudgeOffset()
{
}
