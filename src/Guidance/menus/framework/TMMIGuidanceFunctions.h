#ifndef TMMIGUIDANCEFUNCTIONS_H
#define TMMIGUIDANCEFUNCTIONS_H

#include <QObject>

class TAppFeatures;
class TAppUserLevels;
class TGuidelineController;
class TMapCanvas;
class TMMIFunctionManager;
class TPermanentToolBar;

// The guidance functions of the map canvas and the permanent toolbar, offered to the
// hard keys.
class TMMIGuidanceFunctions : public QObject
{
    Q_OBJECT

public:
    // integratedSteering: the guidance setting 12910.
    TMMIGuidanceFunctions(TMMIFunctionManager *functionManager, bool integratedSteering, TAppUserLevels *userLevels,
                          TAppFeatures *features);

    // The canvas, toolbar and guideline controller whose functions are offered.
    void Setup(TMapCanvas *mapCanvas, TPermanentToolBar *toolBar, TGuidelineController *guidelineController);

    TMMIFunctionManager *GetFunctionManager() const { return m_FunctionManager; }
    TMapCanvas *GetMapCanvas() const { return m_MapCanvas; }
    TPermanentToolBar *GetToolBar() const { return m_ToolBar; }
    TGuidelineController *GetGuidelineController() const { return m_GuidelineController; }

private:
    TMMIFunctionManager *m_FunctionManager;
    TMapCanvas *m_MapCanvas = nullptr;
    TPermanentToolBar *m_ToolBar = nullptr;
    TGuidelineController *m_GuidelineController = nullptr;
};

#endif
