#ifndef TV4L2CAMERAINTERFACE_H
#define TV4L2CAMERAINTERFACE_H

#include "TCameraInterface.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <cstddef>

#include <linux/videodev2.h>

class QSocketNotifier;
class QTimer;

// One known capture device.
struct SV4l2Camera
{
    static constexpr int BufferCount = 4;
    struct SBuffer
    {
        void *start = nullptr;
        size_t length = 0;
    };

    unsigned long id = 1;
    int fd = -1;
    bool streaming = false;
    SBuffer buffers[BufferCount];
    QSocketNotifier *notifier = nullptr;
    v4l2_capability capability {};
    v4l2_std_id standard = V4L2_STD_PAL;
    // The capture input applied is 1 while the flag is 0, else 0.
    int inputFlag = 0;
    // The camera input switch's serial device, empty without one.
    QString switchDevice;
    unsigned input = 0;
    int boxVersion = 0;
    bool frameOutstanding = false;
    unsigned long frameCount = 0;
    v4l2_format format {};
    v4l2_requestbuffers bufferRequest {};
};

// The USB capture device at /dev/video0 to /dev/video3 (one at a time), with its two
// inputs or the four of a camera input switch. The device is looked for every 2000 ms;
// all device work runs in the interface's own thread, in the order of the calls.
class TV4l2CameraInterface : public TCameraInterface
{
    Q_OBJECT

public:
    static constexpr int CheckPeriodMs = 2000;
    static constexpr int DeviceNodes = 4;

    TV4l2CameraInterface();
    ~TV4l2CameraInterface() override;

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

    virtual void RemoveCamera(unsigned long id);
    virtual SV4l2Camera *AddCamera(unsigned long id, int deviceNumber);

protected:
    void Initialise() override;
    void Finalise() override;

private slots:
    void capFrame(int fd);
    void OnCheckCameras();

private:
    Q_INVOKABLE void CameraSetupPrivate(unsigned long id);
    Q_INVOKABLE void CameraUnsetupPrivate(unsigned long id);
    Q_INVOKABLE void CameraStartPrivate(unsigned long id, unsigned input, int x, int y, int width, int height,
                                        float frameRate, ECameraColour colour, bool greyscale);
    Q_INVOKABLE void CameraInputPrivate(unsigned long id, unsigned input, float frameRate, ECameraColour colour,
                                        bool greyscale);
    Q_INVOKABLE void CameraStopPrivate(unsigned long id);
    Q_INVOKABLE void CameraPutFramePrivate(unsigned long id, unsigned long frame);
    Q_INVOKABLE void CameraFeatureSetIntPrivate(unsigned long id, ECameraFeatures feature, int value);
    Q_INVOKABLE void CameraFeatureSetFloatPrivate(unsigned long id, ECameraFeatures feature, float value);
    Q_INVOKABLE void CameraFeatureSetBoolPrivate(unsigned long id, ECameraFeatures feature, bool value);

    // VIDIOC_S_STD with the camera's standard, then VIDIOC_S_INPUT with its input flag;
    // both are issued, true when both succeed.
    bool ApplyStandardAndInput(SV4l2Camera &camera);
    bool SelectCaptureInput(SV4l2Camera &camera);
    // The buffers that are mapped: what the driver granted, at most what the record holds.
    static int MappedBuffers(const SV4l2Camera &camera);
    static QString DeviceNode(unsigned long id);

    QHash<unsigned long, SV4l2Camera *> m_Cameras;
    unsigned char *const m_FrameBuffer;
    bool m_Initialised = false;
    QTimer *m_CheckTimer = nullptr;
    // Read by callers in any thread; they change only as a camera is added.
    std::atomic<bool> m_Supported[CameraFeatureCount];
    int m_RangeMinimum[CameraFeatureCount] = {};
    int m_RangeMaximum[CameraFeatureCount] = {};
};

#endif
