#ifndef FEATUREMANAGERFIXTURE_H
#define FEATUREMANAGERFIXTURE_H

#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TFeatureManager.h"
#include "TestSupport.h"

#include <QDir>
#include <QStringList>
#include <QWriteLocker>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// A feature manager whose plug-in set a test fills, the way the implement-logic
// plug-ins fill it when the ECU interfaces are configured.
class TPluginFeatureManager : public TFeatureManager
{
public:
    using TFeatureManager::TFeatureManager;

    void SetPluginRateLogic(int channel, TBaseECURateLogic *logic) { m_rateLogics[channel] = logic; }
    void SetPluginECULogic(int boom, TBaseECULogic *logic) { m_ecuLogics[boom] = logic; }
    void SetLoadedControllerType(int type) { m_loadedControllerType = type; }
    void SetVRCThread(TVRCThread *thread) { m_vrcThread = thread; }
    // The simulation set built and torn down as the configuration of the ECU
    // interfaces does it: under the write lock.
    void CreateSimulationLogicsLocked()
    {
        QWriteLocker locker(&m_lock);
        CreateSimulationLogics();
    }
    void DeleteSimulationLogicsLocked()
    {
        QWriteLocker locker(&m_lock);
        DeleteSimulationLogics();
    }
    TBaseECURateLogic *BaseRateLogic(int channel) const { return m_baseRateLogics[channel]; }
    TBaseECULogic *BaseECULogic(int boom) const { return m_baseECULogics[boom]; }
    const QMap<int, QString> &ProductNames() const { return m_productNames; }
    TMessageDialog *MessageDialog() const { return m_messageDialog; }
};

// Whether a thread of this process carries the operating-system name.
inline bool HasThreadNamed(const QString &name)
{
    return TestSupport::RunningThreadNames().contains(name);
}

// The active configuration, the console's feature set and a feature manager over them.
class FeatureManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_config;
        UseFeatures({}, {});
    }

    void TearDown() override
    {
        m_manager.reset();
        m_features.reset();
        ConfigManager = nullptr;
    }

    // The console's feature set: the features it has and those switched on. A new
    // feature manager is created over it.
    void UseFeatures(const std::vector<int> &available, const std::vector<int> &enabled)
    {
        const auto list = [](const std::vector<int> &numbers) {
            QStringList items;
            for (int number : numbers)
                items.append(QString::number(number));
            return items.join(QStringLiteral(", ")).toLatin1();
        };
        ASSERT_TRUE(TestSupport::WriteFile(m_drive.path() + QStringLiteral("/Features.ini"),
                                           "[Features]\nAvailable=" + list(available) + "\nEnabled=" + list(enabled)
                                               + "\n"));
        m_manager.reset();
        qputenv("AGTERM_INTERNAL_DRIVE", m_drive.path().toLocal8Bit());
        m_features = std::make_unique<TAppFeatures>(&m_console, nullptr, nullptr);
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        m_manager = std::make_unique<TPluginFeatureManager>(&m_config, nullptr, nullptr, m_features.get());
    }

    void Set(int id, const QVariant &value) { m_config.SetParam(EParamID(id), value, false); }

    void Set(const std::vector<std::pair<int, QVariant>> &values)
    {
        for (const auto &value : values)
            Set(value.first, value.second);
    }

    QVariant Get(int id) const { return m_config.GetParam(EParamID(id)); }

    QTemporaryDir m_drive;
    TConfigManager m_config;
    TConsoleCharacteristics m_console;
    std::unique_ptr<TAppFeatures> m_features;
    std::unique_ptr<TPluginFeatureManager> m_manager;
};

#endif
