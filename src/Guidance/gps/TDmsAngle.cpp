/*
 * Cuts an angle's text into hemisphere, degrees, minutes and seconds by searching for each closing
 * letter in turn and removing what has been read. Comparison then works on those pieces as text,
 * so "05" and "5" differ.
 */
#include "TDmsAngle.h"

void TDmsAngle::Parse(const QByteArray &text)
{
    *this = TDmsAngle();
    QByteArray rest = text.toUpper();
    if (rest.isEmpty())
        return;
    m_Hemisphere = rest.at(0);
    if (m_Hemisphere != 'N' && m_Hemisphere != 'S' && m_Hemisphere != 'E' && m_Hemisphere != 'W')
        return;
    // Removed first so that the hemisphere letter does not end up in the degrees.
    rest.remove(0, 1);

    const int degreesEnd = rest.indexOf('D');
    if (degreesEnd < 0)
        return;
    m_Degrees = rest.left(degreesEnd);
    rest.remove(0, degreesEnd + 1);

    const int minutesEnd = rest.indexOf('M');
    if (minutesEnd < 0)
        return;
    m_Minutes = rest.left(minutesEnd);
    rest.remove(0, minutesEnd + 1);

    const int secondsEnd = rest.indexOf('S');
    // Seconds without their closing letter are left empty, and the angle still counts as valid.
    if (secondsEnd >= 0)
        m_Seconds = rest.left(secondsEnd);
    m_Valid = true;
}

bool operator==(const TDmsAngle &a, const TDmsAngle &b)
{
    return a.IsValid() && b.IsValid() && a.Hemisphere() == b.Hemisphere()
           && a.Degrees() == b.Degrees() && a.Minutes() == b.Minutes()
           && a.Seconds() == b.Seconds();
}

bool operator!=(const TDmsAngle &a, const TDmsAngle &b)
{
    return !(a == b);
}
