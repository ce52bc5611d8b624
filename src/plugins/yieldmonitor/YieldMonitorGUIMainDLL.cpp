#include "YieldMonitorGUIMainDLL.h"

#include "TRegionSettingsProxy.h"
#include "TScreenNavigator.h"
#include "TYieldMonitorControllerMiniView.h"
#include "YieldPaneGlobals.h"
#include "TYieldMonitorThread.h"

YieldMonitorGUIMainDLL::YieldMonitorGUIMainDLL(QWidget *parent)
    : TGen2DynamicLibrary(parent)
{
}

YieldMonitorGUIMainDLL::~YieldMonitorGUIMainDLL()
{
    delete m_Thread;
}

void YieldMonitorGUIMainDLL::Initialise()
{
    TGen2DynamicLibrary::Initialise();
    m_Thread->start(QThread::InheritPriority);
}

void YieldMonitorGUIMainDLL::CreateScreens()
{
    yield_monitor_screen_navigator::TScreenNavigator::AddScreen<TYieldMonitorControllerMiniView>(0, BackgroundPtr,
                                                                                                   *UserLevels);
    m_Thread = new TYieldMonitorThread(nullptr);
    m_Thread->Initialise(QStringLiteral("YieldMonitorThread"));
}

void YieldMonitorGUIMainDLL::SetupLanguages()
{
    LoadModuleLanguage(QStringLiteral(":/Translations/") + QStringLiteral("yieldmonitorcontrollergui") +
                       TRegionSettingsProxy::GetLanguageExtension());
}

void YieldMonitorGUIMainDLL::Finalise()
{
    if (m_Thread != nullptr) {
        // The engine's last update and its clean-up must not meet an update in its thread.
        m_Thread->quit();
        m_Thread->wait();
        m_Thread->Finalise();
    }
    TGen2DynamicLibrary::Finalise();
    delete m_Thread;
    m_Thread = nullptr;
    // The host unloads the plug-in next: its windows, children of the host's background,
    // must not outlive their code.
    yield_monitor_screen_navigator::TScreenNavigator::RemoveAllScreens();
}
