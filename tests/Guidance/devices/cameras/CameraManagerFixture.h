#ifndef CAMERAMANAGERFIXTURE_H
#define CAMERAMANAGERFIXTURE_H

#include "TCameraManager.h"

#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TMMIFunctionManager.h"
#include "TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

constexpr EParamID CameraNumberParam = EParamID(14425);

// A manager on a temporary internal drive with the console's sixteen camera hard-key
// functions, under a system root without capture devices unless a test adds one.
class CameraManagerTest : public ::testing::Test
{
public:
    // A capture device /dev/video0 under the system root, with a camera input switch on
    // the same USB branch when withSwitch.
    void AddCaptureDevice(bool withSwitch)
    {
        const QString hub = m_Root.path() + QStringLiteral("/sys/devices/pci0000:00/0000:00:1d.7/usb1/1-1");
        if (withSwitch) {
            ASSERT_TRUE(QDir().mkpath(hub + QStringLiteral("/1-1.1/1-1.1:1.0/ttyUSB0")));
        }
        ASSERT_TRUE(QDir().mkpath(hub + QStringLiteral("/1-1.2/1-1.2:1.0/video4linux/video0")));
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.path() + QStringLiteral("/dev/video0"), QByteArray()));
    }

    // That device plugged into an initialised manager: camera numbers 0 to 3 with the
    // switch, 0 and 1 without.
    void PlugCaptureDevice(bool withSwitch)
    {
        AddCaptureDevice(withSwitch);
        QSignalSpy plugged(m_Manager.get(), &TCameraManager::CameraPlugged);
        m_Manager->Initialise();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return plugged.count() == (withSwitch ? 4 : 2); }));
    }


protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid() && m_Root.isValid());
        ASSERT_TRUE(QDir().mkpath(m_Root.path() + QStringLiteral("/dev")));
        m_SavedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        ConfigManager = &m_Config;
        m_Manager = std::make_unique<TCameraManager>(&m_Functions, &m_Features);
        for (unsigned n = 0; n < TCameraManager::CameraNumbers; ++n)
            m_Functions.AddFunction(QStringLiteral("CAMERA"), TCameraManager::GetSettingsGroup(n),
                                    m_Manager->GetCameraName(n), m_Manager->GetCameraName(n),
                                    QStringLiteral("NavVideoCamera"), &m_Functions, true,
                                    m_Manager->IsCameraConnected(n));
    }

    void TearDown() override
    {
        m_Manager.reset();
        ConfigManager = nullptr;
        // Set but empty, the variable would name the drive "" for every later test.
        if (m_SavedDrive.isNull())
            qunsetenv("AGTERM_INTERNAL_DRIVE");
        else
            qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive);
    }

    TMMIFunctionAssignment Function(unsigned n) const
    {
        for (const TMMIFunctionAssignment &assignment : m_Functions.GetAssignments()) {
            if (assignment.m_ModuleName == QLatin1String("CAMERA")
                && assignment.m_FunctionName == TCameraManager::GetSettingsGroup(n))
                return assignment;
        }
        return TMMIFunctionAssignment();
    }

    QString File(unsigned long id, unsigned input) const
    {
        return m_Drive.path() + QStringLiteral("/Cameras/%1_%2.ini").arg(id).arg(input);
    }

    void StoreNumber(unsigned long id, unsigned input, unsigned number)
    {
        ASSERT_TRUE(QDir().mkpath(m_Drive.path() + QStringLiteral("/Cameras")));
        ASSERT_TRUE(m_Config.SetParamInFile(CameraNumberParam, number, File(id, input)));
    }

    unsigned StoredNumber(unsigned long id, unsigned input) const
    {
        return m_Config.GetParamFromFile(CameraNumberParam, File(id, input)).toUInt();
    }

    QTemporaryDir m_Drive;
    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Guard {m_Root.path()};
    QByteArray m_SavedDrive;
    TConfigManager m_Config;
    TMMIFunctionManager m_Functions;
    TFixedFeatures m_Features {{26}, {26}};
    std::unique_ptr<TCameraManager> m_Manager;
};


#endif
