#include "TSable3PP.h"

#include "TSable3Engine.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int TransferCapacity = SSable3State::Capacity;
constexpr int MaxSwath = 1000;

} // namespace

// The engine and the buffer through which points go in and out, in one allocation.
struct TSable3PP::SStorage
{
    TSable3Engine engine;
    SEnginePoint transfer[TransferCapacity];
};

TSable3PP::TSable3PP()
    : m_Storage(std::make_unique<SStorage>()), m_Engine(m_Storage->engine), m_Transfer(m_Storage->transfer)
{
}

TSable3PP::~TSable3PP() = default;

const TSable3Engine &TSable3PP::Engine() const
{
    return m_Engine;
}

int TSable3PP::GetMaxReferencePoints() const
{
    return TransferCapacity;
}

// Points that are not places in the field plane are refused with the rest.
int TSable3PP::SetReference(int count, const double *xs, const double *ys)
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

int TSable3PP::SetPatternType(int type)
{
    return m_Engine.SetPatternType(type);
}

int TSable3PP::GetPatternType() const
{
    return m_Engine.GetPatternType();
}

double TSable3PP::GetSwathWidth() const
{
    return m_Engine.GetSwathWidth();
}

int TSable3PP::SetSwathWidth(double width)
{
    return m_Engine.SetSwathWidth(width);
}

double TSable3PP::GetSmoothingRadius() const
{
    return m_Engine.GetSmoothingRadius();
}

int TSable3PP::SetSmoothingRadius(double radius)
{
    return m_Engine.SetSmoothingRadius(radius);
}

int TSable3PP::SetPivotRadius(double radius)
{
    return m_Engine.SetPivotRadius(radius);
}

double TSable3PP::GetPivotRadius() const
{
    return m_Engine.GetPivotRadius();
}

double TSable3PP::GetPivotFitError() const
{
    return m_Engine.GetPivotFitError();
}

void TSable3PP::SetPivotCentre(double x, double y)
{
    m_Engine.SetPivotCentre(x, y);
}

void TSable3PP::GetPivotCentre(double &x, double &y) const
{
    m_Engine.GetPivotCentre(x, y);
}

int TSable3PP::SetTolerance(double tolerance)
{
    return m_Engine.SetTolerance(tolerance);
}

double TSable3PP::GetTolerance() const
{
    return m_Engine.GetTolerance();
}

// A wayline that would not come out as numbers is none.
int TSable3PP::GetWayline(int n, double *xs, double *ys, int)
{
    if (std::abs(n) > MaxSwath || !xs || !ys)
        return 0;
    const int count = m_Engine.GetWayline(n, m_Engine.GetSmoothingRadius(), m_Transfer);
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(m_Transfer[i].x) || !std::isfinite(m_Transfer[i].y))
            return 0;
    for (int i = 0; i < count; ++i) {
        xs[i] = m_Transfer[i].x;
        ys[i] = m_Transfer[i].y;
    }
    return count;
}

double TSable3PP::GetPathLength() const
{
    return m_Engine.GetPathLength();
}

int TSable3PP::Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage)
{
    return m_Engine.Track(x, y, (unsigned char)commit, engage, heading, crossTrack);
}

void TSable3PP::SetCurrentSwath(int n)
{
    m_Engine.SetCurrentSwath(n);
}

int TSable3PP::GetGeneratedSwath() const
{
    return m_Engine.GetGeneratedSwath();
}

double TSable3PP::GetCurrentTrack() const
{
    return m_Engine.GetCurrentTrack();
}

double TSable3PP::GetDistanceAlong() const
{
    return 0.0;
}

double TSable3PP::GetPreCrossTrack() const
{
    return m_Engine.GetPreCrossTrack();
}

double TSable3PP::GetHeading() const
{
    return m_Engine.GetHeading();
}

double TSable3PP::GetPreHeading() const
{
    return m_Engine.GetPreHeading();
}

int TSable3PP::GetSegmentFlag() const
{
    return m_Engine.GetSegmentFlag();
}

int TSable3PP::SetShift(double shift)
{
    return m_Engine.SetShift(shift);
}

int TSable3PP::SetOffset(double a, double b)
{
    return m_Engine.SetOffset(a, b);
}

int TSable3PP::StartRecording(double wheelbase, double steeringAngle)
{
    return m_Engine.StartRecording(wheelbase, steeringAngle);
}

int TSable3PP::AddRecordedPoint(double x, double y, double heading)
{
    return m_Engine.AddRecordedPoint(x, y, heading);
}

int TSable3PP::FinishRecording()
{
    return m_Engine.FinishRecording();
}

void TSable3PP::SetRecordingPaused(unsigned char paused)
{
    m_Engine.SetRecordingPaused(paused);
}

void TSable3PP::SetSearchAhead(unsigned char on)
{
    m_Engine.SetSearchAhead(on);
}

void TSable3PP::SetExtendEnds(unsigned char)
{
}

int TSable3PP::SetEndMark(unsigned char on)
{
    return m_Engine.SetEndMark(on);
}

int TSable3PP::GetEndMark() const
{
    return m_Engine.GetEndMark();
}

void TSable3PP::SetLookAhead(double a, double b, unsigned char kind)
{
    m_Engine.SetLookAhead(a, b, kind);
}

void TSable3PP::SetLookAheadCompensation(unsigned char on)
{
    m_Engine.SetLookAheadCompensation(on);
}

double TSable3PP::FitPivot()
{
    return m_Engine.FitPivot();
}

void TSable3PP::SetAdaptiveResampling(unsigned char)
{
}

void TSable3PP::SetGuideLock(unsigned char)
{
}

void TSable3PP::SetLinkMode(int)
{
}
