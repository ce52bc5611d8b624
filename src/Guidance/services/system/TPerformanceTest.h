#ifndef TPERFORMANCETEST_H
#define TPERFORMANCETEST_H

#include "TWorldPoint.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The statistics of a steering test, as GetResults hands them over.
struct SPerformanceTestResults
{
    double minimumCrossTrack = 0.0;
    double maximumCrossTrack = 0.0;
    double meanCrossTrack = 0.0;
    double deviation = 0.0;
    // Summed over the passes.
    double distanceToAcquire = 0.0;
    double distanceOnLine = 0.0;
    // Metres per second, over the counted samples.
    double meanSpeed = 0.0;
    // Counted for the pass-to-pass tests only.
    int passCount = 0;
    int sampleCount = 0;
    // Sums at each engage: the absolute cross-track error, and the heading's difference
    // from the line.
    double startingCrossTrackSum = 0.0;
    double startingAngleSum = 0.0;
};

// How well the auto-steering acquires and holds a guidance line. A test builds its own
// straight line beside the vehicle (parallel and approach tests) or takes the active
// pattern (pass-to-pass tests), engages steering, follows the vehicle through approach
// and on-line phases and writes one sample per update to a temporary log; the
// statistics and the CSV report on the USB drive come from that log. One test at a time;
// the owner calls Update on its own timer.
class TPerformanceTest : public QObject
{
    Q_OBJECT

public:
    enum ETestType
    {
        RightParallelTest = 1,
        LeftParallelTest = 2,
        LeftApproachTest = 3,
        RightApproachTest = 4,
        PassToPass4cmTest = 5,
        PassToPass10cmTest = 6,
    };
    enum EState
    {
        Idle = 0,
        Approaching = 1,
        OnLine = 2,
        OnLineCandidate = 3,
        WaitingForEngage = 4,
    };
    static const QString TestLineName;

    TPerformanceTest();

    // 1 started, 0 an unknown type or no test line, -1 refused (see CanStart), -2 no
    // temporary log.
    int StartTest(int type);
    void Update();
    void Abort();
    int GetState() const { return m_State; }
    int GetTestType() const { return m_TestType; }
    bool IsAborting() const { return m_Abort; }
    double GetRemainingLineDistance() const;
    void DiscardLog();

    // The statistics of the temporary log; false, with out unchanged, without a counted
    // sample.
    bool GetResults(SPerformanceTestResults &out);
    // Writes the report to the USB drive; name receives the report's bare file name.
    bool SaveResults(QString &name);

    // The statistics of a log as the test writes it, read from its start: false without a
    // counted sample.
    static bool ReadLogStatistics(QIODevice &log, SPerformanceTestResults &results);
    // One sample of the log, its line end included. Without a relative heading (a test on
    // a pattern other than a straight line) its field holds 0.
    static QByteArray LogLine(const QString &time, double crossTrack, std::optional<double> relativeHeading,
                              double along, double heading, double speed, int state);
    static double AngleDiff(double a, double b);
    // The compass heading of the AB line of the pattern, in the direction the vehicle
    // drives along it; 0 for any other pattern.
    double GetPatternLineHeading() const;
    // The test type's title in the report.
    static QString GetTestTitle(int type);

signals:
    void PerformanceTestComplete();
    void ShowRepeatabilityWarning(int id);

private:
    void SetDefaults(int type);
    void ResetResults();
    bool CanStart();
    bool CreateTestLine(double crossTrack, double angle);
    double GetHeading() const;
    void SetPatternLineHeading();
    bool IsOnLine(double heading) const;
    void RecordAcquisition(double heading);
    void EndPass();
    bool IsSteeringLinkActive() const;
    bool IsSteeringEngaged() const;
    void DisengageSteering();
    void EngageSteeringIfReady();
    void WriteSample(double heading);
    void CloseLog();
    bool ComputeResults();
    // The eight numeric fields after the time: cross-track, relative heading, along
    // track, heading, speed, roll, pitch (as floats) and the state.
    static bool ParseSampleLine(const QString &line, QVector<double> &numbers, int &state);
    QString BuildFileName(const QString &receiverPart) const;
    QString GetTestFilePrefix() const;
    QString ReceiverPart() const;
    QStringList ReportLines() const;

    int m_State = Idle;
    int m_TestType = 0;
    int m_PatternKind = 0;
    double m_CrossTrackThreshold = 0.0;
    double m_AngleThreshold = 0.0;
    double m_ThresholdDistance = 0.0;
    double m_TestDistance = 0.0;
    double m_StartingCrossTrack = 0.0;
    double m_StartingAngle = 0.0;
    QFile m_Log;
    SPerformanceTestResults m_Results;
    double m_LineHeading = 0.0;
    TWorldPoint m_PointA;
    TWorldPoint m_PointB;
    TWorldPoint m_StartPoint;
    TWorldPoint m_OnLinePoint;
    TWorldPoint m_EndPoint;
    TWorldPoint m_Position;
    bool m_Abort = false;
};

#endif
