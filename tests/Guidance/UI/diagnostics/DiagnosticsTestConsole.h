/*
 * Gives tests a complete console to run against: a global configuration, a feature set, a system
 * tree and GPS state. SetUp() puts these in place in a fixed order, helpers let a test replace one
 * of them midway, and TearDown() withdraws the global pointers before the objects behind them go.
 * Two temporary directories serve as internal drive and system root, so readings change by
 * rewriting files. The GPS, satellite and guidance data live outside the fixture and are therefore
 * cleared at both ends.
 */
#ifndef DIAGNOSTICSTESTCONSOLE_H
#define DIAGNOSTICSTESTCONSOLE_H

#include "FeatureQueries.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TGPSDataEx.h"
#include "TGPSUTMPosition.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TSatelliteInfoProxy.h"
#include "SSatelliteSummary.h"
#include "SSatelliteTable.h"
#include "TestSupport.h"
#include "TUnitAbbreviations.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A console for the diagnostics: a configuration of its own, a feature set read from an
// internal drive with the features and the console's diagnostics flag given, a system
// tree with the processor and memory figures, and a GPS information object without a fix.
class DiagnosticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_config;
        TUnitAbbreviations::Initialize();
        ASSERT_TRUE(m_drive.isValid() && m_root.isValid());
        // Must precede UseConsole(), whose TAppFeatures reads its files from the drive named here.
        qputenv("AGTERM_INTERNAL_DRIVE", m_drive.path().toLocal8Bit());
        m_sysroot = std::make_unique<TestSupport::SystemRootGuard>(m_root.path());
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("proc")));
        UseConsole({}, true);
        WriteMemory(100000, 50000);
        WriteLoad("0.50");
        ClearGPS();
    }

    void TearDown() override
    {
        // The global pointer is withdrawn before the object is destroyed, so it never refers to a
        // dead feature set. UseConsole() keeps the same order.
        SetAppFeatures(nullptr);
        m_features.reset();
        m_sysroot.reset();
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        ClearGPS();
        ConfigManager = nullptr;
    }

public:
    // The features available ("Features.ini") and whether the console reports its own
    // health ("Console.ini").
    void UseConsole(const QStringList &available, bool diagnostics)
    {
        SetAppFeatures(nullptr);
        m_features.reset();
        // The numbers are joined with commas, so {"100"} gives "Available=100" and an empty list
        // leaves the entry blank. No feature is enabled in either case.
        ASSERT_TRUE(TestSupport::WriteFile(m_drive.filePath(QStringLiteral("Features.ini")),
                                           ("[Features]\nAvailable=" + available.join(QStringLiteral(", "))
                                            + "\nEnabled=\n")
                                               .toLatin1()));
        // Diagnostics count as on when the key is absent, so only the false case writes it.
        ASSERT_TRUE(TestSupport::WriteFile(m_drive.filePath(QStringLiteral("Console.ini")),
                                           diagnostics ? "[Console]\nBrand=0\n"
                                                       : "[Console]\nBrand=0\nDiagnostics=false\n"));
        // Built only after both files are written, so that it reads the new contents. A test may
        // call this function repeatedly to change consoles.
        m_features = std::make_unique<TAppFeatures>(&m_console, &m_brand, nullptr);
        SetAppFeatures(m_features.get());
    }

    void WriteMemory(quint32 totalKB, quint32 availableKB)
    {
        // The second placeholder appears twice, so free and available memory get the same figure:
        // 100000 and 50000 give 50000 for both.
        ASSERT_TRUE(TestSupport::WriteFile(
            m_root.filePath(QStringLiteral("proc/meminfo")),
            QStringLiteral("MemTotal: %1 kB\nMemFree: %2 kB\nMemAvailable: %2 kB\n").arg(totalKB).arg(availableKB)
                .toLatin1()));
    }

    void WriteLoad(const char *load)
    {
        ASSERT_TRUE(TestSupport::WriteFile(m_root.filePath(QStringLiteral("proc/loadavg")),
                                           QByteArray(load) + " 0.40 0.30 1/100 1234\n"));
    }

    // A GPS record with the fix quality, in the northern hemisphere unless the northing
    // says otherwise.
    static void SetGPS(int fixQuality, double northing = 10005000.0)
    {
        TGPSDataEx data;
        data.FixQuality = fixQuality;
        data.Latitude = 52.25;
        data.Longitude = -0.875;
        data.Altitude = 81.5;
        TGPSInfoProxy().SetGPSDataEx(data, false);
        TGPSUTMPosition utm;
        // Set independently of the latitude above: another northing leaves the latitude at 52.25.
        utm.Northing = northing;
        utm.Easting = 640000.25;
        utm.Zone = 30;
        TGPSInfoProxy().SetUTMPosition(utm);
    }

    static void ClearGPS()
    {
        // The proxies are temporaries, so the values are kept behind them and would reach the next
        // test unless overwritten with empty records.
        TGPSInfoProxy().SetGPSDataEx(TGPSDataEx(), false);
        TGPSInfoProxy().SetUTMPosition(TGPSUTMPosition());
        TSatelliteInfoProxy().SetSatelliteSummary(SSatelliteSummary());
        TSatelliteInfoProxy().SetSatelliteTable(SSatelliteTable());
        TGuidanceInfoProxy().SetCrossTrackError(0.0f);
    }

    TConfigManager m_config;
    QTemporaryDir m_drive;
    QTemporaryDir m_root;
    std::unique_ptr<TestSupport::SystemRootGuard> m_sysroot;
    TConsoleCharacteristics m_console;
    TBrandSpecifics m_brand {0, 0, 0};
    // Holds pointers to m_console and m_brand, so it is declared after them and would be destroyed
    // before them.
    std::unique_ptr<TAppFeatures> m_features;
};

#endif
