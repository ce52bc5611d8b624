#ifndef TSABLEWRAPPER_H
#define TSABLEWRAPPER_H

#include "TStevraPP.h"
#include "TSable4Geometry.h"

#include <cmath>
#include <memory>

// What the two wayline engines' wrappers do alike: they hand the calls on to the engine
// behind them. The engine's state and the buffer of TransferCapacity points through which
// reference points go in and wayline points come out are allocated once, with the
// wrapper.
template<typename TEngine, int TransferCapacity>
class TSableWrapper : public TStevraPP
{
public:
    TSableWrapper()
        : m_Storage(std::make_unique<SStorage>()), m_Engine(m_Storage->engine), m_Transfer(m_Storage->transfer)
    {
    }

    TSableWrapper(const TSableWrapper &) = delete;
    TSableWrapper &operator=(const TSableWrapper &) = delete;

    int SetPatternType(int type) override { return m_Engine.SetPatternType(type); }
    int GetPatternType() const override { return m_Engine.GetPatternType(); }
    double GetSwathWidth() const override { return m_Engine.GetSwathWidth(); }
    int SetSwathWidth(double width) override { return m_Engine.SetSwathWidth(width); }
    double GetSmoothingRadius() const override { return m_Engine.GetSmoothingRadius(); }
    int SetSmoothingRadius(double radius) override { return m_Engine.SetSmoothingRadius(radius); }
    int SetPivotRadius(double radius) override { return m_Engine.SetPivotRadius(radius); }
    double GetPivotRadius() const override { return m_Engine.GetPivotRadius(); }
    double GetPivotFitError() const override { return m_Engine.GetPivotFitError(); }
    void SetPivotCentre(double x, double y) override { m_Engine.SetPivotCentre(x, y); }
    void GetPivotCentre(double &x, double &y) const override { m_Engine.GetPivotCentre(x, y); }
    int SetTolerance(double tolerance) override { return m_Engine.SetTolerance(tolerance); }
    double GetTolerance() const override { return m_Engine.GetTolerance(); }
    double GetPathLength() const override { return m_Engine.GetPathLength(); }
    void SetCurrentSwath(int n) override { m_Engine.SetCurrentSwath(n); }
    int GetGeneratedSwath() const override { return m_Engine.GetGeneratedSwath(); }
    double GetCurrentTrack() const override { return m_Engine.GetCurrentTrack(); }
    double GetPreCrossTrack() const override { return m_Engine.GetPreCrossTrack(); }
    double GetHeading() const override { return m_Engine.GetHeading(); }
    double GetPreHeading() const override { return m_Engine.GetPreHeading(); }
    int GetSegmentFlag() const override { return m_Engine.GetSegmentFlag(); }
    int SetShift(double shift) override { return m_Engine.SetShift(shift); }
    int SetOffset(double a, double b) override { return m_Engine.SetOffset(a, b); }
    int StartRecording(double wheelbase, double steeringAngle) override
    {
        return m_Engine.StartRecording(wheelbase, steeringAngle);
    }
    int AddRecordedPoint(double x, double y, double heading) override
    {
        return m_Engine.AddRecordedPoint(x, y, heading);
    }
    int FinishRecording() override { return m_Engine.FinishRecording(); }
    void SetRecordingPaused(unsigned char paused) override { m_Engine.SetRecordingPaused(paused); }
    void SetSearchAhead(unsigned char on) override { m_Engine.SetSearchAhead(on); }
    int SetEndMark(unsigned char on) override { return m_Engine.SetEndMark(on); }
    int GetEndMark() const override { return m_Engine.GetEndMark(); }
    void SetLookAhead(double a, double b, unsigned char kind) override { m_Engine.SetLookAhead(a, b, kind); }
    void SetLookAheadCompensation(unsigned char on) override { m_Engine.SetLookAheadCompensation(on); }
    double FitPivot() override { return m_Engine.FitPivot(); }

    // For tests: the engine behind the interface.
    const TEngine &Engine() const { return m_Engine; }

protected:
    // Hands points 0 .. count - 1 to the engine through the buffer; refuses fewer than two,
    // more than the buffer holds and points that are not places in the field plane.
    int SetReferencePoints(int count, const double *xs, const double *ys)
    {
        if (count < 2 || count > TransferCapacity || !xs || !ys)
            return 0;
        for (int i = 0; i < count; ++i)
            if (!Sable4::IsPlace(xs[i], ys[i]))
                return 0;
        for (int i = 0; i < count; ++i) {
            m_Transfer[i].x = xs[i];
            m_Transfer[i].y = ys[i];
        }
        return m_Engine.SetReference(m_Transfer, count - 1);
    }

    // Copies the first count points of the buffer out; a wayline that would not come out
    // as numbers is none (0).
    int HandOut(int count, double *xs, double *ys) const
    {
        for (int i = 0; i < count; ++i)
            if (!std::isfinite(m_Transfer[i].x) || !std::isfinite(m_Transfer[i].y))
                return 0;
        for (int i = 0; i < count; ++i) {
            xs[i] = m_Transfer[i].x;
            ys[i] = m_Transfer[i].y;
        }
        return count;
    }

private:
    struct SStorage
    {
        TEngine engine;
        SEnginePoint transfer[TransferCapacity];
    };
    std::unique_ptr<SStorage> m_Storage;

protected:
    TEngine &m_Engine;
    SEnginePoint *m_Transfer;
};

#endif
