#ifndef TCAMERAINTERFACE_H
#define TCAMERAINTERFACE_H

#include "TThreadedObject.h"

#include <QImage>
#include <QMetaType>

// What a camera can be asked to change. Values 1, 7 and 11 are not used.
enum ECameraFeatures
{
    eAutoBrightness = 0,
    eBrightness = 2,
    eContrast = 3,
    eColourEncoding = 4,
    eGreyscale = 5,
    eAutoWhiteBalance = 6,
    eBlueWhiteBalance = 8,
    eRedWhiteBalance = 9,
    eAutoGain = 10,
    eGain = 12,
    eGamma = 13,
    eHue = 14,
    eSaturation = 15,
    eMaxFrameRate = 16,
    eNetworkType = 17,
    // Which input of the capture device the camera input switch box is wired to.
    eInterfaceBoxVersion = 18,
};
constexpr int CameraFeatureCount = 19;

enum ECameraColour
{
    ePAL = 0,
    eNTSC = 1,
};

Q_DECLARE_METATYPE(ECameraFeatures)
Q_DECLARE_METATYPE(ECameraColour)

// A kind of camera device, served in its own thread "CameraThread". Cameras are named by
// an id: 100 + N for the capture device /dev/videoN, 0 for every camera, 1 for none.
// A raw frame is 640 x 480 YUYV (614400 bytes); its receiver reads it until it gives it
// back with CameraPutFrame, and the camera delivers nothing more until then.
class TCameraInterface : public TThreadedObject
{
    Q_OBJECT

public:
    static constexpr unsigned long AllCameras = 0;
    static constexpr unsigned long NoCamera = 1;
    static constexpr int FrameWidth = 640;
    static constexpr int FrameHeight = 480;
    static constexpr int FrameBytes = FrameWidth * FrameHeight * 2;

    TCameraInterface();

    virtual void CameraSetup(unsigned long id) = 0;
    virtual void CameraUnsetup(unsigned long id) = 0;
    virtual void CameraStart(unsigned long id, unsigned input, int x, int y, int width, int height, float frameRate,
                             ECameraColour colour, bool greyscale) = 0;
    virtual void CameraInput(unsigned long id, unsigned input, float frameRate, ECameraColour colour,
                             bool greyscale) = 0;
    virtual void CameraStop(unsigned long id) = 0;
    virtual void CameraPutFrame(unsigned long id, unsigned long frame) = 0;
    virtual bool CameraFeatureSupported(unsigned long id, ECameraFeatures feature) = 0;
    virtual void CameraFeatureRange(unsigned long id, ECameraFeatures feature, int *minimum, int *maximum) = 0;
    virtual void CameraFeatureRange(unsigned long id, ECameraFeatures feature, float *minimum, float *maximum) = 0;
    virtual void CameraFeatureSetInt(unsigned long id, ECameraFeatures feature, int value) = 0;
    virtual void CameraFeatureSetFloat(unsigned long id, ECameraFeatures feature, float value) = 0;
    virtual void CameraFeatureSetBool(unsigned long id, ECameraFeatures feature, bool value) = 0;

    // The same for every camera of the interface.
    virtual bool CameraFeatureSupported(ECameraFeatures feature);
    virtual void CameraFeatureRange(ECameraFeatures feature, int *minimum, int *maximum);
    virtual void CameraFeatureRange(ECameraFeatures feature, float *minimum, float *maximum);
    virtual void CameraFeatureSetInt(ECameraFeatures feature, int value);
    virtual void CameraFeatureSetFloat(ECameraFeatures feature, float value);
    virtual void CameraFeatureSetBool(ECameraFeatures feature, bool value);

signals:
    void CameraFrameReady(unsigned long id, QImage frame, unsigned long frameNumber);
    void CameraFrameReady(unsigned long id, unsigned char *frame, unsigned long frameNumber);
    // inputs: 4 when a camera input switch belongs to the camera, else 2.
    void CameraPlugged(unsigned long id, unsigned inputs);
    void CameraUnplugged(unsigned long id);
};

#endif
