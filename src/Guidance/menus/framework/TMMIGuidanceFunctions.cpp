#include "TMMIGuidanceFunctions.h"

TMMIGuidanceFunctions::TMMIGuidanceFunctions(TMMIFunctionManager *functionManager, bool, TAppUserLevels *,
                                             TAppFeatures *)
    : m_FunctionManager(functionManager)
{
}

void TMMIGuidanceFunctions::Setup(TMapCanvas *mapCanvas, TPermanentToolBar *toolBar,
                                  TGuidelineController *guidelineController)
{
    m_MapCanvas = mapCanvas;
    m_ToolBar = toolBar;
    m_GuidelineController = guidelineController;
}
