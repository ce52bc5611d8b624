#ifndef MENUCONSOLE_H
#define MENUCONSOLE_H

#include "FeatureQueries.h"
#include "MenuElements.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TGuidelineController.h"
#include "TIdleSteeringLink.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A steering link whose recording the test sets: whether it records, whether its path
// is complete, whether recording is paused and how many points it holds. Starting,
// adding and finishing change them as a controller would.
class TMenuSteeringLink : public TIdleSteeringLink
{
public:
    bool IsRecording() const override { return recording; }
    bool HasPath() const override { return complete; }
    bool IsRecordingPaused() const override { return paused; }
    void SetRecordingPaused(bool pause) override { paused = pause; }
    int GetRecordingPointCount() const override { return points; }
    int GetMaxPathPoints() const override { return 1000; }
    void StartRecording() override
    {
        recording = true;
        complete = false;
    }
    void AddRecordingPoint(double, double, double) override { ++points; }
    void FinishRecording() override
    {
        recording = false;
        complete = true;
    }
    void ClearPath() override
    {
        recording = false;
        complete = false;
        points = 0;
        ++cleared;
    }

    bool recording = false;
    bool complete = false;
    bool paused = false;
    int points = 0;
    int cleared = 0;
};

// What the map menus reach at run time: a fresh internal drive and configuration store,
// the central controller, the guideline controller, the application's feature set (all
// features available, none enabled until the test enables them), the user levels and
// a main screen shown at the panel's size. Windows a test registers are removed at the
// end.
class MenuConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        SetAppFeatures(&m_Features);
        m_Screen.Setup();
        m_Screen.move(0, 0);
        m_Screen.show();
        MainScreen = &m_Screen;
        m_Controller = std::make_unique<TVerdaController>();
        m_Controller->m_features = &m_Features;
        m_Guidelines = std::make_unique<TGuidelineController>(&m_Features);
        RegisterMenuWindows(&m_Screen);
    }

    void TearDown() override
    {
        TScreenNavigator::RemoveAllScreens();
        m_Controller->m_steeringAPI = nullptr;
        m_Controller->m_features = nullptr;
        m_Guidelines.reset();
        m_Controller.reset();
        MainScreen = nullptr;
        SetAppFeatures(nullptr);
        TSystemSettingsProxy().SetActiveABLinePath(QString());
        TSystemSettingsProxy().SetActiveCurvePath(QString());
        TSystemSettingsProxy().SetActivePivotPath(QString());
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, true); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }
    void SetFeature(int feature, bool on) { m_Features.SetEnabled(EFeature(feature), on); }
    // The steering link the guideline controller records with; none until this runs.
    TMenuSteeringLink &LinkSteering()
    {
        m_Controller->m_steeringAPI = &m_Steering;
        return m_Steering;
    }
    // Queued announcements reach their receivers.
    static void Deliver() { QCoreApplication::processEvents(); }

    QTemporaryDir m_Drive;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TAppFeatures m_Features;
    TAppUserLevels m_Levels {nullptr};
    TScreen m_Screen;
    TMenuSteeringLink m_Steering;
    std::unique_ptr<TVerdaController> m_Controller;
    std::unique_ptr<TGuidelineController> m_Guidelines;
};

#endif
