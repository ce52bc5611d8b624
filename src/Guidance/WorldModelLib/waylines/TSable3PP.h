#ifndef TSABLE3PP_H
#define TSABLE3PP_H

#include "TStevraPP.h"

#include <memory>

class TSable3Engine;
struct SEnginePoint;

// The older wayline engine: references, recordings and waylines of up to 1000 points,
// pattern types 1 to 4 (no follow mode), and tracking against the nearest parallel
// wayline (it never keeps to a chosen one: guide-lock, end extension, resampling and the
// link mode do nothing). Its state is allocated once, with the object.
class TSable3PP : public TStevraPP
{
public:
    TSable3PP();
    ~TSable3PP() override;

    TSable3PP(const TSable3PP &) = delete;
    TSable3PP &operator=(const TSable3PP &) = delete;

    int GetMaxReferencePoints() const override;
    int SetReference(int count, const double *xs, const double *ys) override;
    int SetPatternType(int type) override;
    int GetPatternType() const override;
    double GetSwathWidth() const override;
    int SetSwathWidth(double width) override;
    double GetSmoothingRadius() const override;
    int SetSmoothingRadius(double radius) override;
    int SetPivotRadius(double radius) override;
    double GetPivotRadius() const override;
    double GetPivotFitError() const override;
    void SetPivotCentre(double x, double y) override;
    void GetPivotCentre(double &x, double &y) const override;
    int SetTolerance(double tolerance) override;
    double GetTolerance() const override;
    // Swaths -1000 to 1000; the flag is not used.
    int GetWayline(int n, double *xs, double *ys, int flag) override;
    double GetPathLength() const override;
    int Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage) override;
    void SetCurrentSwath(int n) override;
    int GetGeneratedSwath() const override;
    double GetCurrentTrack() const override;
    // Always 0: the engine never keeps to a swath.
    double GetDistanceAlong() const override;
    double GetPreCrossTrack() const override;
    double GetHeading() const override;
    double GetPreHeading() const override;
    int GetSegmentFlag() const override;
    // Moves the measured cross-track; the waylines stay where they are.
    int SetShift(double shift) override;
    int SetOffset(double a, double b) override;
    int StartRecording(double wheelbase, double steeringAngle) override;
    int AddRecordedPoint(double x, double y, double heading) override;
    int FinishRecording() override;
    void SetRecordingPaused(unsigned char paused) override;
    void SetSearchAhead(unsigned char on) override;
    void SetExtendEnds(unsigned char on) override;
    int SetEndMark(unsigned char on) override;
    int GetEndMark() const override;
    // Kept, not applied.
    void SetLookAhead(double a, double b, unsigned char kind) override;
    void SetLookAheadCompensation(unsigned char on) override;
    double FitPivot() override;
    void SetAdaptiveResampling(unsigned char on) override;
    void SetGuideLock(unsigned char on) override;
    void SetLinkMode(int mode) override;

    // For tests: the engine behind the interface.
    const TSable3Engine &Engine() const;

private:
    struct SStorage;
    std::unique_ptr<SStorage> m_Storage;
    TSable3Engine &m_Engine;
    SEnginePoint *m_Transfer;
};

#endif
