/*
 * Stands in for the steering controller in coordinator tests: queries answer from public fields
 * that a test sets, and commands leave a line in the shared call log. Commands do not feed back
 * into the answers, except that starting and finishing a recording switch the recording flag.
 * Tests compare the noted text literally, so its wording and number format are part of what they
 * rely on.
 */
#ifndef TRECORDINGSTEERINGLINK_H
#define TRECORDINGSTEERINGLINK_H

#include "CoordinatorTestSupport.h"
#include "TIdleSteeringLink.h"

#include <climits>
#include <set>

// A steering link whose answers the test sets and which notes what the console hands
// it. Answers are set before the coordinator asks; the notes may come from any thread.
class TRecordingSteeringLink : public TIdleSteeringLink
{
public:
    // The log is kept by reference and must outlive the link.
    explicit TRecordingSteeringLink(TCallLog &log) : m_Log(log) {}

    bool IsEngaged() const override { return engaged; }
    void Disengage() override { m_Log.Note("Disengage"); }
    bool HasPath() const override { return hasPath; }
    // Only swaths listed in pathSwaths have a path; the set starts empty, so by default none has.
    bool IsGuidancePathAvailable(int swath) const override { return pathSwaths.count(swath) != 0; }
    bool IsRecording() const override { return recording; }
    bool CanEngage() const override { return canEngage; }
    bool IsControllerReady() const override { return controllerReady; }
    bool GetEngageConditions(bool conditions[12]) const override
    {
        // Every condition holds except index 4, which follows onLine: with onLine false, eleven of
        // the twelve are true.
        for (int i = 0; i < 12; ++i)
            conditions[i] = i != 4 || onLine;
        return true;
    }
    void GetGuidanceError(double x, double y, double heading, int *swath, double *crossTrack,
                          int *direction) const override
    {
        // Noted even when no answer is given. The heading is fixed to three decimals, so a quarter
        // turn of pi / 2 reads 1.571.
        m_Log.Note(QStringLiteral("Guidance %1 %2 %3").arg(x).arg(y).arg(heading, 0, 'f', 3));
        // The caller's variables are left untouched, so it goes on with whatever it had put in
        // them.
        if (!answersGuidance)
            return;
        *swath = line;
        *crossTrack = crossTrackError;
        *direction = travelDirection;
    }
    bool GetGuidanceCircle(int, TWorldPoint &centre, double &radius) const override
    {
        // The same circle is given for any swath number.
        centre = pivotCentre;
        radius = pivotRadius;
        return true;
    }
    void GetRecordingDistance(double *distance, bool *closed) const override
    {
        *distance = recordingDistance;
        *closed = recordingClosed;
    }
    int GetRecordingPointCount() const override { return recordedPoints; }
    int GetMaxPathPoints() const override { return maxPoints; }
    double GetRoll() const override { return roll; }
    double GetPitch() const override { return pitch; }

    void ClearPath() override { m_Log.Note("ClearPath"); }
    void SetStraightLine(const TSegment &) override { m_Log.Note("SetStraightLine"); }
    void SetCurvePoints(const std::vector<TWorldPoint> &points) override
    {
        // Only the number of points is noted, not their positions.
        m_Log.Note(QStringLiteral("SetCurvePoints %1").arg(points.size()));
    }
    void SetPivot(const TWorldPoint &, double radius) override { m_Log.Note(QStringLiteral("SetPivot %1").arg(radius)); }
    void SetSwathShift(int shift) override { m_Log.Note(QStringLiteral("SetSwathShift %1").arg(shift)); }
    void SetSmoothingRadius(float radius) override { m_Log.Note(QStringLiteral("SetSmoothingRadius %1").arg(radius)); }
    void SetEngagePermitted(bool permitted) override
    {
        // A bool is noted as 1 or 0, as in "SetEngagePermitted 1".
        m_Log.Note(QStringLiteral("SetEngagePermitted %1").arg(permitted));
    }
    void AddRecordingPoint(double x, double y, double) override
    {
        m_Log.Note(QStringLiteral("AddRecordingPoint %1 %2").arg(x).arg(y));
    }
    void StartRecording() override
    {
        // Set so that a coordinator asking IsRecording afterwards sees the recording it has just
        // started.
        recording = true;
        m_Log.Note("StartRecording");
    }
    void FinishRecording() override
    {
        recording = false;
        m_Log.Note("FinishRecording");
    }
    // Only kind 0 can be reported as calibrated, and the bool behind the pointer is never written.
    bool GetCalibrationStatus(int kind, bool *) const override { return kind == 0 && mountingBiasCalibrated; }
    void SetRecordingPaused(bool paused) override { m_Log.Note(QStringLiteral("SetRecordingPaused %1").arg(paused)); }
    void SetABGuidance(const TSegment &) override { m_Log.Note("SetABGuidance"); }
    void SetCurveGuidance(const std::vector<TWorldPoint> &) override { m_Log.Note("SetCurveGuidance"); }
    void SetPivotGuidance(const TWorldPoint &, double radius) override
    {
        m_Log.Note(QStringLiteral("SetPivotGuidance %1").arg(radius));
    }

    // The defaults describe a link that is ready and may engage, but has no path, no recording and
    // no error, so a test sets only what differs.
    bool engaged = false;
    bool hasPath = false;
    std::set<int> pathSwaths;
    bool recording = false;
    bool canEngage = true;
    bool controllerReady = true;
    // The fifth engage condition: the vehicle is close enough to the line.
    bool onLine = true;
    bool answersGuidance = true;
    int line = 0;
    double crossTrackError = 0.0;
    int travelDirection = 1;
    TWorldPoint pivotCentre;
    double pivotRadius = 0.0;
    double recordingDistance = 0.0;
    bool recordingClosed = false;
    int recordedPoints = 0;
    // High enough that no recording reaches the limit unless a test lowers it.
    int maxPoints = INT_MAX;
    double roll = 0.0;
    double pitch = 0.0;
    bool mountingBiasCalibrated = true;

private:
    TCallLog &m_Log;
};

#endif
