#ifndef YIELDMONITORGUIMAINDLL_H
#define YIELDMONITORGUIMAINDLL_H

#include "TGen2DynamicLibrary.h"

class TYieldMonitorThread;

// The plug-in's main object: it creates the mini view, the yield monitor thread and,
// through the thread, the engine; it lives until the process ends.
class YieldMonitorGUIMainDLL : public TGen2DynamicLibrary
{
public:
    explicit YieldMonitorGUIMainDLL(QWidget *parent);
    ~YieldMonitorGUIMainDLL() override;

    void Initialise() override;
    void Finalise() override;
    void CreateScreens() override;
    void SetupLanguages() override;

    TYieldMonitorThread *GetThread() const { return m_Thread; }

private:
    TYieldMonitorThread *m_Thread = nullptr;
};

#endif
