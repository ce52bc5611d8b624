#ifndef TDMSPOSITION_H
#define TDMSPOSITION_H

#include "TDmsAngle.h"

#include <QByteArray>

// A datum-tagged position string such as "{W84,N51D30M12.3456S,W001D15M02.5S,120.4}",
// as guidance patterns store it and the receiver reports it. Only the WGS-84 tag "W84"
// (in any case) is understood; the height is kept as its text.
class TDmsPosition
{
public:
    TDmsPosition() = default;
    explicit TDmsPosition(const QByteArray &text);

    const TDmsAngle &Latitude() const { return m_Latitude; }
    const TDmsAngle &Longitude() const { return m_Longitude; }
    const QByteArray &Height() const { return m_Height; }
    bool IsValid() const { return m_Valid; }

private:
    TDmsAngle m_Latitude;
    TDmsAngle m_Longitude;
    QByteArray m_Height;
    bool m_Valid = false;
};

// Equal when both are valid with equal angles and equal height texts; an invalid
// position equals nothing, not even itself.
bool operator==(const TDmsPosition &a, const TDmsPosition &b);
bool operator!=(const TDmsPosition &a, const TDmsPosition &b);

#endif
