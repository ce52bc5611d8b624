/*
 * Passes calls on to the engine; a wayline goes through m_Transfer, which HandOut gets together
 * with the arrays of the caller.
 */
#include "TSable3PP.h"

#include "WorldModelNumbers.h"

#include <cstdlib>


int TSable3PP::SetReference(int count, const double *xs, const double *ys)
{
    return SetReferencePoints(count, xs, ys);
}

int TSable3PP::GetWayline(int n, double *xs, double *ys, int)
{
    // Refused before the engine runs, so m_Transfer stays as it was.
    if (std::abs(n) > Sable3MaxSwath || !xs || !ys)
        return 0;
    return HandOut(m_Engine.GetWayline(n, m_Engine.GetSmoothingRadius(), m_Transfer), xs, ys);
}

int TSable3PP::Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage)
{
    return m_Engine.Track(x, y, (unsigned char)commit, engage, heading, crossTrack);
}
