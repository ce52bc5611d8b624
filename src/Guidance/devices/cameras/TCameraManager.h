#ifndef TCAMERAMANAGER_H
#define TCAMERAMANAGER_H

#include <QObject>
#include <QString>

class TAppFeatures;
class TMMIFunctionManager;

// The cameras connected to the console: up to sixteen camera numbers, their names and
// their hard-key functions.
class TCameraManager : public QObject
{
    Q_OBJECT

public:
    TCameraManager(TMMIFunctionManager *functionManager, TAppFeatures *features);

    // The hard-key function id of camera number n: "Camera", the path separator 7 and
    // "CAMERA_n".
    static QString GetSettingsGroup(unsigned n);
    // The operator's name of camera number n: "Camera n+1" until a name is configured.
    QString GetCameraName(unsigned n) const;
    // Whether camera number n is a connected camera; none is without a capture device.
    bool IsCameraConnected(unsigned n) const;

    // Starts and, at shut-down, stops the capture and conversion of the cameras.
    void Initialise();
    void ResetCameraTable();
};

#endif
