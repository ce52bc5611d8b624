#include "TSable4PP.h"

#include "TSable4Engine.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int TransferCapacity = 3000;
constexpr int MaxSwath = 10000;

} // namespace

// The engine and the buffer through which points go in and out, in one allocation.
struct TSable4PP::SStorage
{
    TSable4Engine engine;
    SEnginePoint transfer[TransferCapacity];
};

TSable4PP::TSable4PP()
    : m_Storage(std::make_unique<SStorage>()), m_Engine(m_Storage->engine), m_Transfer(m_Storage->transfer)
{
}

TSable4PP::~TSable4PP() = default;

const TSable4Engine &TSable4PP::Engine() const
{
    return m_Engine;
}

int TSable4PP::GetMaxReferencePoints() const
{
    return SSable4State::RecordedLimit;
}

// Points that are not places in the field plane are refused with the rest.
int TSable4PP::SetReference(int count, const double *xs, const double *ys)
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

int TSable4PP::SetPatternType(int type)
{
    return m_Engine.SetPatternType(type);
}

int TSable4PP::GetPatternType() const
{
    return m_Engine.GetPatternType();
}

double TSable4PP::GetSwathWidth() const
{
    return m_Engine.GetSwathWidth();
}

int TSable4PP::SetSwathWidth(double width)
{
    return m_Engine.SetSwathWidth(width);
}

double TSable4PP::GetSmoothingRadius() const
{
    return m_Engine.GetSmoothingRadius();
}

int TSable4PP::SetSmoothingRadius(double radius)
{
    return m_Engine.SetSmoothingRadius(radius);
}

int TSable4PP::SetPivotRadius(double radius)
{
    return m_Engine.SetPivotRadius(radius);
}

double TSable4PP::GetPivotRadius() const
{
    return m_Engine.GetPivotRadius();
}

double TSable4PP::GetPivotFitError() const
{
    return m_Engine.GetPivotFitError();
}

void TSable4PP::SetPivotCentre(double x, double y)
{
    m_Engine.SetPivotCentre(x, y);
}

void TSable4PP::GetPivotCentre(double &x, double &y) const
{
    m_Engine.GetPivotCentre(x, y);
}

int TSable4PP::SetTolerance(double tolerance)
{
    return m_Engine.SetTolerance(tolerance);
}

double TSable4PP::GetTolerance() const
{
    return m_Engine.GetTolerance();
}

// A wayline that would not come out as numbers is none.
int TSable4PP::GetWayline(int n, double *xs, double *ys, int flag)
{
    if (std::abs(n) > MaxSwath || !xs || !ys)
        return 0;
    const int count = m_Engine.GetWayline(n, m_Engine.GetSmoothingRadius(), (unsigned char)flag, m_Transfer);
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(m_Transfer[i].x) || !std::isfinite(m_Transfer[i].y))
            return 0;
    for (int i = 0; i < count; ++i) {
        xs[i] = m_Transfer[i].x;
        ys[i] = m_Transfer[i].y;
    }
    return count;
}

double TSable4PP::GetPathLength() const
{
    return m_Engine.GetPathLength();
}

int TSable4PP::Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage)
{
    m_Engine.TrackPosition(x, y, 0, engage, heading, crossTrack);
    m_Engine.Monitor(engage);
    const int result = m_Engine.TrackPosition(x, y, (unsigned char)commit, engage, heading, crossTrack);
    if (std::isfinite(heading) && std::isfinite(crossTrack))
        return result;
    heading = 0.0;
    crossTrack = 0.0;
    return -1;
}

int TSable4PP::GetTrimStart() const
{
    return m_Engine.GetTrimStart();
}

int TSable4PP::GetTrimEnd() const
{
    return m_Engine.GetTrimEnd();
}

void TSable4PP::SetCurrentSwath(int n)
{
    m_Engine.SetCurrentSwath(n);
}

int TSable4PP::GetGeneratedSwath() const
{
    return m_Engine.GetGeneratedSwath();
}

double TSable4PP::GetCurrentTrack() const
{
    return m_Engine.GetCurrentTrack();
}

double TSable4PP::GetDistanceAlong() const
{
    return m_Engine.GetDistanceAlong();
}

double TSable4PP::GetPreCrossTrack() const
{
    return m_Engine.GetPreCrossTrack();
}

double TSable4PP::GetHeading() const
{
    return m_Engine.GetHeading();
}

double TSable4PP::GetPreHeading() const
{
    return m_Engine.GetPreHeading();
}

int TSable4PP::GetSegmentFlag() const
{
    return m_Engine.GetSegmentFlag();
}

int TSable4PP::SetShift(double shift)
{
    return m_Engine.SetShift(shift);
}

int TSable4PP::SetOffset(double a, double b)
{
    return m_Engine.SetOffset(a, b);
}

int TSable4PP::StartRecording(double wheelbase, double steeringAngle)
{
    return m_Engine.StartRecording(wheelbase, steeringAngle);
}

int TSable4PP::AddRecordedPoint(double x, double y, double heading)
{
    return m_Engine.AddRecordedPoint(x, y, heading);
}

int TSable4PP::FinishRecording()
{
    return m_Engine.FinishRecording();
}

void TSable4PP::SetRecordingPaused(unsigned char paused)
{
    m_Engine.SetRecordingPaused(paused);
}

void TSable4PP::SetSearchAhead(unsigned char on)
{
    m_Engine.SetSearchAhead(on);
}

void TSable4PP::SetExtendEnds(unsigned char on)
{
    m_Engine.SetExtendEnds(on);
}

int TSable4PP::SetEndMark(unsigned char on)
{
    return m_Engine.SetEndMark(on);
}

int TSable4PP::GetEndMark() const
{
    return m_Engine.GetEndMark();
}

void TSable4PP::SetLookAhead(double a, double b, unsigned char kind)
{
    m_Engine.SetLookAhead(a, b, kind);
}

void TSable4PP::SetLookAheadCompensation(unsigned char on)
{
    m_Engine.SetLookAheadCompensation(on);
}

double TSable4PP::FitPivot()
{
    return m_Engine.FitPivot();
}

void TSable4PP::SetAdaptiveResampling(unsigned char on)
{
    m_Engine.SetAdaptiveResampling(on);
}

void TSable4PP::SetGuideLock(unsigned char on)
{
    m_Engine.SetGuideLock(on);
}

void TSable4PP::SetLinkMode(int mode)
{
    m_Engine.SetLinkMode((unsigned char)mode);
}
