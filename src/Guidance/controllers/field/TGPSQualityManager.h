#ifndef TGPSQUALITYMANAGER_H
#define TGPSQUALITYMANAGER_H

// The handle through which the guidance code asks for the ground speed. It holds no
// state; the one object only announces itself in GPSQualityManagerPtr.
class TGPSQualityManager
{
public:
    TGPSQualityManager();
    ~TGPSQualityManager();

    TGPSQualityManager(const TGPSQualityManager &) = delete;
    TGPSQualityManager &operator=(const TGPSQualityManager &) = delete;
};

// The one GPS quality manager; null before it exists.
extern TGPSQualityManager *GPSQualityManagerPtr;

// The root-mean-square error of the GPS position in metres (HRMS), as the active
// receiver reports it; -1 without a fix, a receiver or its answer.
float GetGPSHrms();

#endif
