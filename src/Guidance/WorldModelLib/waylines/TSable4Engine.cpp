#include "TSable4Engine.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Written so that a value that is not a number is outside as well.
bool Within(double v, double low, double high)
{
    return v >= low && v <= high;
}

// A change this small does not make the monitor regenerate the wayline.
constexpr double SettingsTolerance = 0.01;

} // namespace

void TSable4Engine::Diagnostic(int selector, const char *format, ...) const
{
    if (m_S.diagnostic != selector)
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

int TSable4Engine::SetPatternType(int type)
{
    if (type < 1 || type > 5)
        return 0;
    m_S.moduleType = type;
    return 1;
}

int TSable4Engine::SetSwathWidth(double width)
{
    if (!Within(width, 0.1, 10000.0))
        return 0;
    if (std::abs(width - m_S.swathWidth) > SettingsTolerance)
        m_S.settingsChanged = 1;
    m_S.swathWidth = width;
    return 1;
}

int TSable4Engine::SetSmoothingRadius(double radius)
{
    if (!Within(radius, 0.0, 50.0))
        return 0;
    if (std::abs(radius - m_S.smR) > SettingsTolerance)
        m_S.settingsChanged = 1;
    m_S.smR = radius;
    return 1;
}

int TSable4Engine::SetPivotRadius(double radius)
{
    if (!Within(radius, 1.0, 10000.0))
        return 0;
    m_S.pivotRadius = radius;
    return 1;
}

// A centre that is not a place in the field plane is ignored.
void TSable4Engine::SetPivotCentre(double x, double y)
{
    if (!Sable4::IsPlace(x, y))
        return;
    m_S.pivotCentreX = x;
    m_S.pivotCentreY = y;
}

void TSable4Engine::GetPivotCentre(double &x, double &y) const
{
    x = m_S.pivotCentreX;
    y = m_S.pivotCentreY;
}

int TSable4Engine::SetTolerance(double tolerance)
{
    if (!Within(tolerance, 0.01, 0.3))
        return 0;
    m_S.tolerance = tolerance;
    return 1;
}

int TSable4Engine::SetShift(double shift)
{
    if (!Within(shift, -100.0, 100.0))
        return 0;
    m_S.shift = shift;
    return 1;
}

int TSable4Engine::SetOffset(double a, double b)
{
    if (!Within(a, -100.0, 100.0) || !Within(b, -100.0, 100.0))
        return 0;
    m_S.offsetA = a;
    m_S.offsetB = b;
    return 1;
}

// Parameters that are not numbers are ignored; the compensation they feed must stay one.
void TSable4Engine::SetLookAhead(double a, double b, unsigned char kind)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    m_S.lookAheadA = a;
    m_S.lookAheadB = b;
    m_S.lookAheadKind = kind;
}

void TSable4Engine::SetCurrentSwath(int n)
{
    m_S.cID = n;
    m_S.fSwath = 0;
}

int TSable4Engine::GetGeneratedSwath() const
{
    return m_S.referenceValid ? m_S.gID : 0;
}

double TSable4Engine::GetHeading() const
{
    return m_S.referenceValid ? m_S.committedHeading : 0.0;
}

double TSable4Engine::GetPreHeading() const
{
    return m_S.referenceValid ? m_S.preHeading : 0.0;
}

double TSable4Engine::GetPreCrossTrack() const
{
    return m_S.referenceValid ? m_S.cPTrack : 0.0;
}

double TSable4Engine::GetCurrentTrack() const
{
    return m_S.referenceValid ? m_S.cTrack : 0.0;
}
