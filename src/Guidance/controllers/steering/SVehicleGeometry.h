#ifndef SVEHICLEGEOMETRY_H
#define SVEHICLEGEOMETRY_H

#include <cstdint>

// The vehicle's type and dimensions as the steering controller takes them, filled from
// the vehicle set-up; distances in metres.
struct SVehicleGeometry
{
    std::int32_t VehicleType = 0;
    double Wheelbase = 0.0;
    double ArticulationPoint = 0.0;
    double AxleHeight = 0.0;
    double TrackSpacing = 0.0;
    double FrontHitch = 0.0;
    double HitchPoint = 0.0;
    double MaximumTurningAngle = 0.0;
    double GPSAntennaLocation = 0.0;
    double GPSSteeringLocation = 0.0;
    double GPSHeight = 0.0;
};

#endif
