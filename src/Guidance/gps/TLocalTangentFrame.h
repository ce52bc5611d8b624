#ifndef TLOCALTANGENTFRAME_H
#define TLOCALTANGENTFRAME_H

#include "TMat3.h"
#include "TVec3.h"

// The north-east-down frame at one geodetic origin on the WGS-84 ellipsoid. Angles are
// radians, lengths metres.
//
// A frame is usable only after Init or InitFromECEF. Until then every conversion answers
// false and leaves its outputs untouched: an origin closer than 1000 m to the earth's
// centre marks the frame as unset.
class TLocalTangentFrame
{
public:
    TLocalTangentFrame();

    void Init(double latitude, double longitude, double height);
    void InitFromECEF(double x, double y, double z);

    bool LocalToECEF(double north, double east, double &x, double &y, double &z) const;
    // The down component of the point is dropped.
    bool ECEFToLocal(double x, double y, double z, double &north, double &east) const;
    bool LocalToGeodetic(double north, double east, double &latitude, double &longitude,
                         double &height) const;
    bool GeodeticToLocal(double latitude, double longitude, double height, double &north,
                         double &east) const;

    bool GetOriginECEF(double &x, double &y, double &z) const;
    bool GetOriginGeodetic(double &latitude, double &longitude, double &height) const;

private:
    bool IsSet() const;

    TVec3 m_Origin;
    double m_OriginLatitude = 0.0;
    double m_OriginLongitude = 0.0;
    double m_OriginHeight = 0.0;
    // ECEF to local: rows are the north, east and down axes as ECEF unit vectors.
    TMat3 m_Rotation;
    // Local to ECEF.
    TMat3 m_RotationTransposed;
};

#endif
