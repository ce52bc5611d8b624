#ifndef TSABLE4PP_H
#define TSABLE4PP_H

#include "TStevraPP.h"

#include <memory>

class TSable4Engine;
struct SEnginePoint;

// The newer wayline engine: recordings of up to 2980 points, references of up to 3000,
// curve waylines offset vertex by vertex with their folds, hooks and tight bends removed,
// and a monitor that changes to the neighbouring swath as the vehicle moves over to it.
// Its state is allocated once, with the object.
class TSable4PP : public TStevraPP
{
public:
    TSable4PP();
    ~TSable4PP() override;

    TSable4PP(const TSable4PP &) = delete;
    TSable4PP &operator=(const TSable4PP &) = delete;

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
    int GetWayline(int n, double *xs, double *ys, int flag) override;
    double GetPathLength() const override;
    int Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage) override;
    int GetTrimStart() const override;
    int GetTrimEnd() const override;
    void SetCurrentSwath(int n) override;
    int GetGeneratedSwath() const override;
    double GetCurrentTrack() const override;
    double GetDistanceAlong() const override;
    double GetPreCrossTrack() const override;
    double GetHeading() const override;
    double GetPreHeading() const override;
    int GetSegmentFlag() const override;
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
    void SetLookAhead(double a, double b, unsigned char kind) override;
    void SetLookAheadCompensation(unsigned char on) override;
    double FitPivot() override;
    void SetAdaptiveResampling(unsigned char on) override;
    void SetGuideLock(unsigned char on) override;
    void SetLinkMode(int mode) override;

    // For tests: the engine behind the interface.
    const TSable4Engine &Engine() const;

private:
    struct SStorage;
    std::unique_ptr<SStorage> m_Storage;
    TSable4Engine &m_Engine;
    SEnginePoint *m_Transfer;
};

#endif
