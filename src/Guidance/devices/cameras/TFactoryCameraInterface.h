#ifndef TFACTORYCAMERAINTERFACE_H
#define TFACTORYCAMERAINTERFACE_H

#include "TCameraInterface.h"

#include <QHash>
#include <QMutex>
#include <QVector>

class TAppFeatures;

// The one camera interface the camera manager talks to: it holds the kinds of camera
// interface that the console's features allow, runs their threads, relays their signals
// and sends every operation to the interface that announced the camera.
class TFactoryCameraInterface : public TCameraInterface
{
    Q_OBJECT

public:
    explicit TFactoryCameraInterface(TAppFeatures *features);
    ~TFactoryCameraInterface() override;

    using TCameraInterface::CameraFeatureRange;
    using TCameraInterface::CameraFeatureSetBool;
    using TCameraInterface::CameraFeatureSetFloat;
    using TCameraInterface::CameraFeatureSetInt;
    using TCameraInterface::CameraFeatureSupported;

    void CameraSetup(unsigned long id) override;
    void CameraUnsetup(unsigned long id) override;
    void CameraStart(unsigned long id, unsigned input, int x, int y, int width, int height, float frameRate,
                     ECameraColour colour, bool greyscale) override;
    void CameraInput(unsigned long id, unsigned input, float frameRate, ECameraColour colour,
                     bool greyscale) override;
    void CameraStop(unsigned long id) override;
    void CameraPutFrame(unsigned long id, unsigned long frame) override;
    bool CameraFeatureSupported(unsigned long id, ECameraFeatures feature) override;
    void CameraFeatureRange(unsigned long id, ECameraFeatures feature, int *minimum, int *maximum) override;
    void CameraFeatureRange(unsigned long id, ECameraFeatures feature, float *minimum, float *maximum) override;
    void CameraFeatureSetInt(unsigned long id, ECameraFeatures feature, int value) override;
    void CameraFeatureSetFloat(unsigned long id, ECameraFeatures feature, float value) override;
    void CameraFeatureSetBool(unsigned long id, ECameraFeatures feature, bool value) override;

    // The interfaces held, in the order they were created.
    const QVector<TCameraInterface *> &GetInterfaces() const { return m_Interfaces; }

protected:
    void Initialise() override;
    void Finalise() override;

private slots:
    void OnCameraFrameReady(unsigned long id, QImage frame, unsigned long frameNumber);
    void OnCameraFrameReady(unsigned long id, unsigned char *frame, unsigned long frameNumber);
    void OnCameraPlugged(unsigned long id, unsigned inputs);
    void OnCameraUnplugged(unsigned long id);

private:
    // The interface that announced the camera, null when none did or it is gone.
    TCameraInterface *Owner(unsigned long id) const;

    QVector<TCameraInterface *> m_Interfaces;
    // Written in the factory's thread as cameras are announced, read by the callers.
    mutable QMutex m_OwnersMutex;
    QHash<unsigned long, TCameraInterface *> m_Owners;
};

#endif
