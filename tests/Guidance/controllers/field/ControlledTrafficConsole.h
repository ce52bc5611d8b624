#ifndef CONTROLLEDTRAFFICCONSOLE_H
#define CONTROLLEDTRAFFICCONSOLE_H

#include "../central/ControllerConsole.h"
#include "../../WorldModelLib/coverage/BoundaryTestSupport.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TControlledTrafficManager.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TShapeFile.h"

#include <QDir>
#include <QSettings>

#include <vector>

// A steering interface that keeps what the controlled-traffic manager hands it.
class TLineSteering : public TIdleSteeringLink
{
public:
    void ClearPath() override { calls.append(QStringLiteral("clear")); }
    void SetCurvePoints(const std::vector<TWorldPoint> &points) override
    {
        calls.append(QStringLiteral("curve"));
        curve = points;
    }
    void SetStraightLine(const TSegment &line) override
    {
        calls.append(QStringLiteral("line"));
        straight = line;
    }
    void SetPatternStraight() override { calls.append(QStringLiteral("straight pattern")); }
    void SetPatternCurve(bool fixed, bool projectLines, bool identical) override
    {
        calls.append(QStringLiteral("curve pattern %1%2%3").arg(fixed).arg(projectLines).arg(identical));
    }
    int GetMaxPathPoints() const override { return maxPoints; }
    void StartRecording() override { calls.append(QStringLiteral("record")); }

    QStringList calls;
    std::vector<TWorldPoint> curve;
    TSegment straight;
    int maxPoints = std::numeric_limits<int>::max();
};

// A console with an active field near the GPS reference point, a light central
// controller with the shapefile alarm and the steering interface above, and the
// controlled-traffic manager under test (not started unless a test starts it).
class ControlledTrafficConsole : public ControllerConsole
{
protected:
    using Line = std::vector<TWorldPoint>;

    void SetUp() override
    {
        ControllerConsole::SetUp();
        TGPSInfoProxy().Reset();
        TGPSReferenceData reference;
        reference.Latitude = Reference.latitude;
        reference.Longitude = Reference.longitude;
        reference.Height = Reference.height;
        TGPSInfoProxy().SetReferenceData(reference);
        TSystemSettingsProxy().SetActiveFieldPath(FieldFolder() + QStringLiteral("/North.ini"));
        m_Light.m_guidanceShapefileLoadAlarm = AddAlarm(m_Light, 13409);
        m_Light.m_steeringAPI = &m_Steering;
    }

    void TearDown() override
    {
        if (m_Manager.isRunning()) {
            m_Manager.Stop();
            m_Manager.wait();
        }
        m_Light.m_steeringAPI = nullptr;
        TSystemSettingsProxy settings;
        settings.SetActiveOptimalLinesShapeFile(QString());
        settings.SetActiveProjectLinesShapeFile(QString());
        settings.SetActiveFieldPath(QString());
        m_Config.SetProfilePath(7, QString());
        TGPSInfoProxy().Reset();
        ControllerConsole::TearDown();
    }

    QString FieldFolder() const { return m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North")); }

    // The shapefile of the named set in the lines folder of its kind.
    QString SetPath(const QString &kind, const QString &name) const
    {
        return FieldFolder() + QStringLiteral("/%1/%2/%2.shp").arg(kind, name);
    }

    // Writes a polyline shapefile of the lines (with its index) and, when given, the INI
    // file beside it with the parameters.
    static void WriteLines(const QString &path, const std::vector<Line> &lines, const QMap<int, QVariant> &ini = {})
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        std::vector<BoundaryTestSupport::Record> records;
        for (const Line &line : lines)
            records.push_back({line});
        ASSERT_TRUE(BoundaryTestSupport::WriteShapefile(path, SHPT_ARC, records, Reference));
        if (ini.isEmpty())
            return;
        QSettings settings(path.left(path.size() - 4) + QStringLiteral(".ini"), QSettings::IniFormat);
        for (auto parameter = ini.begin(); parameter != ini.end(); ++parameter)
            settings.setValue(QStringLiteral("Parameters/%1").arg(parameter.key()), parameter.value());
    }

    // The lines of a shapefile as read back in the local plane.
    static std::vector<Line> ReadLines(const QString &path)
    {
        TShapeFile file;
        std::vector<Line> lines;
        if (!file.Open(path, Reference))
            return lines;
        for (int i = 0; i < file.GetEsriShapeFile()->GetNumberOfRecords() && i < file.GetRingCount(); ++i) {
            const TWorldPoint *points = file.GetRingPoints(unsigned(i));
            lines.emplace_back(points, points + file.GetRingPointCount(i));
        }
        return lines;
    }

    // A line northwards (y decreasing) at x from y = 0 over length metres, with a point
    // every step metres.
    static Line NorthLine(float x, float length, float step = 10.0f)
    {
        Line line;
        for (float y = 0.0f; y <= length + 0.001f; y += step)
            line.emplace_back(x, -y);
        return line;
    }

    static Line Reversed(Line line)
    {
        std::reverse(line.begin(), line.end());
        return line;
    }

    void SetMode(int mode) { m_Config.SetParam(EParamID(12730), mode, false); }

    // The steering controller reports the engage state (1 engaged, 0 idle).
    void SetEngaged(bool engaged)
    {
        m_Light.m_steeringLinked = engaged;
        TGuidanceInfoProxy().SetSteeringEngageInputs(engaged, false);
    }

    static inline const TGeographicPoint Reference {52.0, 5.0, 40.0};

    TLineSteering m_Steering;
    TVerdaController m_Light;
    TControlledTrafficManager m_Manager;
};

#endif
