/*
 * Guards the way into the engine: swath numbers beyond the limit and absent output arrays answer
 * 0, and a measurement that is not finite becomes zeros with -1.
 */
#include "TSable4PP.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int Sable4MaxSwath = 10000;

} // namespace

int TSable4PP::SetReference(int count, const double *xs, const double *ys)
{
    return SetReferencePoints(count, xs, ys);
}

int TSable4PP::GetWayline(int n, double *xs, double *ys, int flag)
{
    if (std::abs(n) > Sable4MaxSwath || !xs || !ys)
        return 0;
    return HandOut(m_Engine.GetWayline(n, m_Engine.GetSmoothingRadius(), (unsigned char)flag, m_Transfer), xs, ys);
}

int TSable4PP::Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage)
{
    // The uncommitted pass stores the error and position the monitor decides from; the second
    // measures against whichever wayline the monitor left active.
    m_Engine.TrackPosition(x, y, 0, engage, heading, crossTrack);
    m_Engine.Monitor(engage);
    const int result = m_Engine.TrackPosition(x, y, (unsigned char)commit, engage, heading, crossTrack);
    if (std::isfinite(heading) && std::isfinite(crossTrack))
        return result;
    heading = 0.0;
    crossTrack = 0.0;
    return -1;
}
