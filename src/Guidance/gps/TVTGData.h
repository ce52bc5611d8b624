#ifndef TVTGDATA_H
#define TVTGDATA_H

// A VTG sentence: course and speed over ground. A field the receiver left empty reads 0
// and has its flag cleared, so that "no course" is not taken for north.
struct TVTGData
{
    double TrueTrack = 0.0; // degrees
    char TrueIndicator = 0; // 'T'
    double MagneticTrack = 0.0; // degrees against compass north
    char MagneticIndicator = 0; // 'M'
    double SpeedKnots = 0.0;
    char KnotsIndicator = 0; // 'N'
    double SpeedKph = 0.0;
    char KphIndicator = 0; // 'K'
    char Mode = 0; // a mode letter when the receiver sends one; N: not valid
    bool HasTrueTrack = false;
    bool HasSpeedKnots = false;
    bool HasSpeedKph = false;
};

#endif
