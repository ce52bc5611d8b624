#ifndef CONTROLLERCONSOLE_H
#define CONTROLLERCONSOLE_H

#include "PrivateBus.h"
#include "ScreenGlobals.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TGPSInfoProxy.h"
#include "TStevraAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

// A console of the test's own for the central controller: its configuration store and
// user log, a fresh internal drive and temporary folder, no system bus (unless the
// program's private one is up for a suite that needs it: the program reaches the system
// bus through one connection, made on first use), and the steering-library stand-in as
// the library the steering link binds.
class ControllerConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid() && m_Temp.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        qputenv("TMPDIR", m_Temp.path().toLocal8Bit());
        // Device paths resolve inside the test's own folder: no real device is opened.
        qputenv("AGTERM_SYSROOT", m_Temp.filePath(QStringLiteral("root")).toLocal8Bit());
        // Its drive has the room a test console's has, whatever the host's disk holds.
        qputenv("AGTERM_DRIVE_SPACE", TestSupport::ConsoleDriveSpace.toLatin1());
        const QString bus = SystemBusEnvironment::Address();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.isEmpty() ? QByteArray("unix:path=") + m_Temp.filePath("no-bus").toLocal8Bit()
                                                         : bus.toLocal8Bit());
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");
        TVerdaController::m_shutDownInProgress = false;
        USE_MINI_VIEWS = false;
        TSystemSettingsProxy().SetActiveImplement(QString());
    }

    void TearDown() override
    {
        m_Controller.reset();
        // The remote-view names the controller took on the program's bus go with it.
        if (!SystemBusEnvironment::Address().isEmpty()) {
            for (const char *name : {"RemoteView", "RemoteData", "RemoteViewECU", "RemoteViewCamera"})
                QDBusConnection::systemBus().unregisterService(QStringLiteral("com.belvor.%1").arg(QLatin1String(name)));
        }
        // A reference point left set would give the next test's console a job on its field.
        TGPSInfoProxy().ClearReferenceData();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        qunsetenv("TMPDIR");
        qunsetenv("AGTERM_SYSROOT");
        qunsetenv("AGTERM_DRIVE_SPACE");
    }

    // The console's feature set as its "Features.ini" lists it, of a brand in the given
    // status.
    TAppFeatures *Features(const std::set<int> &available, const std::set<int> &enabled = {},
                           int brandStatus = 0)
    {
        QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Features/Available"), List(available));
        file.setValue(QStringLiteral("Features/Enabled"), List(enabled));
        file.sync();
        m_Brand = std::make_unique<TBrandSpecifics>(0, TBrandSpecifics::BrandGeneric, brandStatus);
        m_Features = std::make_unique<TAppFeatures>(&m_Console, m_Brand.get(), nullptr);
        return m_Features.get();
    }

    TVerdaController &Build(const std::set<int> &available, const std::set<int> &enabled = {}, int brandStatus = 0)
    {
        m_Controller.reset();
        m_Controller = std::make_unique<TVerdaController>(nullptr, Features(available, enabled, brandStatus));
        return *m_Controller;
    }

    // Makes the named implement active with a profile holding the given parameters.
    void ActivateImplement(const QString &name, const QMap<int, QVariant> &parameters)
    {
        TSystemSettingsProxy settings;
        settings.SetActiveImplement(name);
        QSettings profile(settings.GetActiveImplementPath(), QSettings::IniFormat);
        for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter)
            profile.setValue(QStringLiteral("Parameters/%1").arg(parameter.key()), parameter.value());
        profile.sync();
    }

    QStringList LogMessages(const QString &source) const { return TestSupport::LogMessages(m_Log, source); }

    // A controller alarm with no text of its own, enabled and handed to the controller's
    // alarm manager, which owns it.
    TAlarm *AddAlarm(TVerdaController &controller, int id)
    {
        m_Config.SetParam(EParamID(id), true, false);
        auto *alarm = new TAlarm(id, QStringLiteral("alarm %1").arg(id), 2, 1, -1, EDiagnosticComponent(0), -1,
                                 EDTCSeverity(2), QString(), -999, -1, QString(), QString(), false, 0);
        controller.m_alarmManager->AddAlarm(alarm);
        return alarm;
    }

    QTemporaryDir m_Drive;
    QTemporaryDir m_Temp;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TBrandSpecifics> m_Brand;
    std::unique_ptr<TAppFeatures> m_Features;
    std::unique_ptr<TVerdaController> m_Controller;

private:
    static QStringList List(const std::set<int> &numbers)
    {
        QStringList list;
        for (int number : numbers)
            list.append(QString::number(number));
        return list;
    }
};

#endif
