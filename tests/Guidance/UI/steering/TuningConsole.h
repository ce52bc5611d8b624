#ifndef TUNINGCONSOLE_H
#define TUNINGCONSOLE_H

#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TIdleSteeringLink.h"
#include "TParamWriteRecorder.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// A steering controller that names itself, counts the settings pushed to it and notes
// its calibration commands.
class TTunedLink : public TIdleSteeringLink
{
public:
    QString GetControllerName() const override { return name; }
    void SetVehicleProfile(const QString &, bool) override { ++pushes; }
    int StartCalibration(int kind, int value) override
    {
        calls << QStringLiteral("StartCalibration(%1,%2)").arg(kind).arg(value);
        return 1;
    }
    int ControlCalibration(int kind, int command) override
    {
        calls << QStringLiteral("ControlCalibration(%1,%2)").arg(kind).arg(command);
        return 1;
    }

    QString name = QStringLiteral("HMV-7");
    int pushes = 0;
    QStringList calls;
};

// The tuning windows' console: the central controller with that steering controller,
// the configuration and user log, user levels and a shown main background. The test lists the
// parameters whose writes it records.
class TuningConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        m_Controller = std::make_unique<TVerdaController>();
        m_Controller->m_steeringAPI = &m_Link;
        m_Levels = std::make_unique<TAppUserLevels>(nullptr);
        m_Background.resize(800, 480);
        m_Background.show();
    }

    void TearDown() override
    {
        m_Controller->m_steeringAPI = nullptr;
        m_Controller.reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    void Listen(std::initializer_list<int> ids)
    {
        for (int id : ids)
            m_Writes.Listen(m_Config, EParamID(id));
    }
    // Forgets what was written and pushed so far.
    void ClearRecords()
    {
        m_Writes.writes.clear();
        m_Link.pushes = 0;
        m_Link.calls.clear();
    }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }
    QVector<QPair<int, QVariant>> Writes() const { return m_Writes.writes; }

    QTemporaryDir m_Drive;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    std::unique_ptr<TVerdaController> m_Controller;
    TTunedLink m_Link;
    std::unique_ptr<TAppUserLevels> m_Levels;
    QWidget m_Background;
    TParamWriteRecorder m_Writes;
};

#endif
