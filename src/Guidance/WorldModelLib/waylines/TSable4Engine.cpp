#include "TSable4Engine.h"

#include "SableStateSettings.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

using SableState::Within;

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
    return SableState::SetPivotRadius(m_S, radius);
}

void TSable4Engine::SetPivotCentre(double x, double y)
{
    SableState::SetPivotCentre(m_S, x, y);
}

void TSable4Engine::GetPivotCentre(double &x, double &y) const
{
    x = m_S.pivotCentreX;
    y = m_S.pivotCentreY;
}

int TSable4Engine::SetTolerance(double tolerance)
{
    return SableState::SetTolerance(m_S, tolerance);
}

int TSable4Engine::SetShift(double shift)
{
    return SableState::SetShift(m_S, shift);
}

int TSable4Engine::SetOffset(double a, double b)
{
    return SableState::SetOffset(m_S, a, b);
}

void TSable4Engine::SetLookAhead(double a, double b, unsigned char kind)
{
    SableState::SetLookAhead(m_S, a, b, kind);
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
