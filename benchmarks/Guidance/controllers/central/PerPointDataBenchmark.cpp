/*
 * Times the per-point data update of a controller with an active job, one call per iteration.
 * Environment variables and a settings file in temporary folders are prepared first, then the
 * configuration globals, the job folder and the controller, and last the proxy job is opened. The
 * loop changes the speed and calls the update. Teardown runs the other way: the job is closed, the
 * controller shut down and destroyed, and the globals cleared after that.
 */
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TAppliedRateManager.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBoomSectionState.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGPSDataEx.h"
#include "TPerPointDataProxyJob.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TWorldModel.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// One GPS epoch of an implement of three booms of 64 sections and nine product
// channels, written to the active job's per-point data.
static void BM_UpdateJobPerPointData(benchmark::State &state)
{
    // Qt picks its platform plugin while the application object is constructed, so this must be
    // set before that; the offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // declared before it and outlive it.
    int argc = 1;
    char name[] = "bench";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QTemporaryDir drive;
    QTemporaryDir temporary;
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
    QSettings features(drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
    features.setValue(QStringLiteral("Features/Available"), QStringList({"0", "28"}));
    features.setValue(QStringLiteral("Features/Enabled"), QStringLiteral("28"));
    features.setValue(QStringLiteral("Receivers/Available"), QStringLiteral("3"));
    // QSettings may hold changes in memory; sync writes them to the file before the feature
    // objects further down are constructed.
    features.sync();

    TConfigManager config;
    TUserLogAccessor log;
    ConfigManager = &config;
    UserLogAccessorPtr = &log;
    config.SetUserLogCategories(0);
    config.SetParam(EParamID(12570), 3, false);
    config.SetParam(EParamID(6581), true, false);
    config.SetParam(EParamID(6565), 1, false);
    config.SetParam(EParamID(6572), 3, false);
    config.SetParam(EParamID(6571), 9, false);
    for (int boom = 0; boom < 3; ++boom)
        config.SetParam(EParamID(48 + boom), 64, false);
    for (int channel = 0; channel < 9; ++channel)
        config.SetParam(EParamID(6834 + channel), true, false);
    // The folder is created before it is made the active job's folder.
    QDir(drive.path()).mkpath(QStringLiteral("Jobs/Wheat"));
    TSystemSettingsProxy().SetActiveJobFolder(drive.filePath(QStringLiteral("Jobs/Wheat")));

    TAppFeatures appFeatures(nullptr, nullptr, nullptr);
    TAppliedRateManager rates;
    // Held by pointer so that it can be destroyed at a chosen moment, ahead of the globals being
    // cleared, instead of at the end of the scope.
    auto controller = std::make_unique<TVerdaController>(nullptr, &appFeatures);
    controller->m_jobActive = true;
    controller->m_featureManager->GetDeviceLogic()->SetMasterSwitchOn(true);
    for (int boom = 0; boom < 3; ++boom)
        controller->m_featureManager->GetECULogic(boom)->SetRequestedSectionStates(TBoomSectionState(64, true));
    WorldModel.GetFlagPoints();
    TPerPointDataProxyJob().Open();

    TGPSDataEx gps;
    for (auto _ : state) {
        // The speed grows a little each time, so successive epochs do not carry identical data.
        gps.Speed += 0.01f;
        controller->UpdateJobPerPointData(gps);
    }
    TPerPointDataProxyJob().Close(true);
    controller->ShutDown(false);
    // The configuration and the log are still reachable through their globals while the
    // controller's destructor runs.
    controller.reset();
    ConfigManager = nullptr;
    UserLogAccessorPtr = nullptr;
    state.counters["epochs_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateJobPerPointData)->Unit(benchmark::kMicrosecond);
