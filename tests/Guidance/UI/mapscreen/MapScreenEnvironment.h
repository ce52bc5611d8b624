#ifndef MAPSCREENENVIRONMENT_H
#define MAPSCREENENVIRONMENT_H

#include "ScreenGlobals.h"
#include "TColorManager.h"
#include "TConfigManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TScreen.h"
#include "TSystemSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"
#include "TViewManager.h"

#include "TAppFeatures.h"

#include <QString>
#include <QVariant>
#include <QWriteLocker>

#include <set>

// A feature set whose available and enabled features the test chooses.
class TChosenFeatures : public TAppFeatures
{
public:
    bool IsAvailable(EFeature feature) const override { return available.count(feature) != 0; }
    std::set<int> available;
};

// What the map screen's widgets reach at run time: a configuration store, a central
// controller with its colour and view managers, the job information and a main screen
// of the panel size, shown at the screen's origin. Layout values are put back at the
// end.
class TMapScreenEnvironment
{
public:
    explicit TMapScreenEnvironment(int screenWidth = 800, int screenHeight = 480)
        : m_SavedWidth(SCREEN_WIDTH)
        , m_SavedHeight(SCREEN_HEIGHT)
    {
        SCREEN_WIDTH = screenWidth;
        SCREEN_HEIGHT = screenHeight;
        ConfigManager = &m_Config;
        JobInfoPtr = &m_JobInfo;
        m_Controller.m_colorManager = &m_Colors;
        m_Controller.m_viewManager = &m_Views;
        m_Screen.Setup();
        m_Screen.move(0, 0);
        m_Screen.show();
        MainScreen = &m_Screen;
        TUnitAbbreviations::Initialize();
    }

    ~TMapScreenEnvironment()
    {
        UnloadJob();
        m_Controller.m_colorManager = nullptr;
        m_Controller.m_viewManager = nullptr;
        MainScreen = nullptr;
        JobInfoPtr = m_ProcessJobInfo;
        ConfigManager = nullptr;
        SCREEN_WIDTH = m_SavedWidth;
        SCREEN_HEIGHT = m_SavedHeight;
    }

    TMapScreenEnvironment(const TMapScreenEnvironment &) = delete;
    TMapScreenEnvironment &operator=(const TMapScreenEnvironment &) = delete;

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, true); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }

    // A job named in the system settings and marked active.
    void LoadJob()
    {
        TSystemSettingsProxy().SetActiveJobFolder(QStringLiteral("/jobs/Barley"));
        m_Controller.SetJobActiveFlag(true);
    }

    void UnloadJob()
    {
        m_Controller.SetJobActiveFlag(false);
        TSystemSettingsProxy().SetActiveJobFolder(QString());
    }

    void SetAppliedRange(int channel, float first, float second)
    {
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.UpdateAppliedRateRange(channel, first);
        m_JobInfo.UpdateAppliedRateRange(channel, second);
    }

    TConfigManager m_Config;
    TJobInfo m_JobInfo;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
    TVerdaController m_Controller;
    TColorManager m_Colors;
    TViewManager m_Views {nullptr};
    TScreen m_Screen;

private:
    const int m_SavedWidth;
    const int m_SavedHeight;
};

#endif
