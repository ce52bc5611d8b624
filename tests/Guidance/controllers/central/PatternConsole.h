#ifndef PATTERNCONSOLE_H
#define PATTERNCONSOLE_H

#include "TABLinePatternProxy.h"
#include "TCurvePatternProxy.h"
#include "TPivotPatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TPivotPattern.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A bare controller on a fresh internal drive with one active field, the reference
// position of the field frame known and the too-far alarm of the console: what the
// pattern and guidance-mode operations work with.
class PatternConsole : public ::testing::Test
{
protected:
    static constexpr double ReferenceLatitude = 52.0;
    static constexpr double ReferenceLongitude = 5.0;

    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TGPSInfoProxy().Reset();
        ClearActiveItems();
        TSystemSettingsProxy().SetActiveFieldPath(m_Drive.filePath(QStringLiteral("Clients/C/F/North/North.ini")));
        m_Controller = std::make_unique<TVerdaController>();
        m_Alarm = new TAlarm(13407, QStringLiteral("Path Too Far Away"), 3, 1, 2, EDiagnosticComponent(40010), 2,
                             EDTCSeverity(2), QString(), -999, -1, QString(""), QString(), false, 0);
        m_Controller->m_alarmManager->AddAlarm(m_Alarm);
        m_Controller->m_pathTooFarAlarm = m_Alarm;
        m_Config.SetParam(EParamID(13407), true, false);
        SetReference();
    }

    void TearDown() override
    {
        m_Controller.reset();
        TABLinePatternProxy().Reset(false);
        TPivotPatternProxy().Reset();
        // A reset pivot counts as changed and would be stored under the next test's name:
        // the pivot goes back to how a console start finds it, with nothing to store.
        TPivotPatternProxy().Load(m_Drive.filePath(QStringLiteral("NoPivot.ini")));
        TCurvePatternProxy().Clear();
        ClearActiveItems();
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    static void ClearActiveItems()
    {
        TSystemSettingsProxy settings;
        settings.SetActiveABLinePath(QString());
        settings.SetActiveCurvePath(QString());
        settings.SetActivePivotPath(QString());
        settings.SetActiveFieldPath(QString());
        settings.SetActiveJobFolder(QString());
    }

    static void SetReference()
    {
        TGPSReferenceData reference;
        reference.Latitude = ReferenceLatitude;
        reference.Longitude = ReferenceLongitude;
        reference.Height = 40.0;
        TGPSInfoProxy().SetReferenceData(reference);
    }

    // The latitude that lies metres north of the reference position, measured the way
    // the distance test measures.
    static double LatitudeAt(double metres)
    {
        const TGeographicPoint origin(ReferenceLatitude, ReferenceLongitude, 40.0);
        const double probe = 0.1;
        const double perDegree = TGeographicPoint(ReferenceLatitude + probe, ReferenceLongitude, 40.0).DistanceTo(origin) / probe;
        return ReferenceLatitude + metres / perDegree;
    }

    QString Folder(const QString &kindFolder) const
    {
        return QDir::cleanPath(m_Drive.filePath(QStringLiteral("Clients/C/F/North")) + kindFolder);
    }

    // Pattern files as the console writes them, the named distance north of the reference.
    QString WriteABLine(const QString &name, double aMetres, double bMetres) const
    {
        const QString folder = Folder(TSystemSettings::ABLinesFolder) + "/" + name;
        QDir().mkpath(folder);
        const QString file = folder + "/" + name + TSystemSettings::IniExtension;
        TABLinePatternProxy().WriteFile(file, LatitudeAt(aMetres), ReferenceLongitude, LatitudeAt(bMetres),
                                        ReferenceLongitude);
        return folder;
    }

    QString WritePivot(const QString &name, double metres) const
    {
        const QString folder = Folder(TSystemSettings::PivotsFolder) + "/" + name;
        QDir().mkpath(folder);
        TPivotPattern::WriteFile(folder + "/" + name + TSystemSettings::IniExtension, LatitudeAt(metres),
                                 ReferenceLongitude, 20.0f);
        return folder;
    }

    // A curve file's reference is its first two doubles.
    QString WriteCurve(const QString &name, double metres) const
    {
        const QString folder = Folder(TSystemSettings::CurvesFolder) + "/" + name;
        QDir().mkpath(folder);
        QByteArray header(64, '\0');
        const double latitude = LatitudeAt(metres);
        const double longitude = ReferenceLongitude;
        memcpy(header.data(), &latitude, sizeof latitude);
        memcpy(header.data() + 8, &longitude, sizeof longitude);
        TestSupport::WriteFile(folder + "/" + name + TSystemSettings::CurveExtension, header);
        return folder;
    }

    // The entries written since the last ClearLog.
    QStringList LogMessages(const QString &source) const
    {
        QStringList messages;
        const QVector<SUserLogEntry> entries = m_Log.GetEntries();
        for (int i = m_LogMark; i < entries.size(); ++i) {
            if (entries[i].source == source)
                messages.append(entries[i].message);
        }
        return messages;
    }
    int LogCount(const QString &source) const { return LogMessages(source).size(); }
    int NewLogEntries() const { return m_Log.GetEntries().size() - m_LogMark; }
    void ClearLog() { m_LogMark = m_Log.GetEntries().size(); }

    QTemporaryDir m_Drive;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    std::unique_ptr<TVerdaController> m_Controller;
    TAlarm *m_Alarm = nullptr;
    int m_LogMark = 0;
};

#endif
