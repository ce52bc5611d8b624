#ifndef TCAMERAMANAGER_H
#define TCAMERAMANAGER_H

#include "EFeature.h"
#include "TCameraInterface.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <set>

class TAppFeatures;
class TCameraViewer;
class TFactoryCameraInterface;
class TMMIFunctionRegistry;
class TYUVTools;

// A camera widget that shows one input of a camera.
struct SCameraViewer
{
    int width = 0;
    int height = 0;
    unsigned input = 0;
    bool painted = false;
    TCameraViewer *widget = nullptr;
};

// The last pictures of one input of a camera.
struct SCameraInputImages
{
    SCameraInputImages();

    bool pauseDrawn = false;
    bool fullRendered = false;
    bool framePending = false;
    QImage thumbnail;
    QImage half;
    QImage full;
};

// One connected capture camera.
struct SCameraDevice
{
    bool connected = false;
    bool started = false;
    bool renderDue = false;
    int viewerWidth = 0;
    int viewerHeight = 0;
    int captureLeft = 0;
    int captureTop = 0;
    int captureWidth = TCameraInterface::FrameWidth;
    int captureHeight = TCameraInterface::FrameHeight;
    float frameRate = 0;
    int colour = ePAL;
    bool greyscale = false;
    QVector<SCameraViewer> viewers;
    QVector<SCameraInputImages> inputImages;
    unsigned currentInput = 0;
    unsigned inputCount = 0;
};

// The cameras of the console: every input of every capture camera gets a camera number
// 0 to 15 (shown as 1 to 16), kept in a settings file of the pair (camera id, input)
// across unplugging, with its name, picture settings and hard-key function. Lives in the
// GUI thread; capture and conversion run in threads of their own while it is initialised.
class TCameraManager : public QObject
{
    Q_OBJECT

public:
    static constexpr unsigned CameraNumbers = 16;
    static constexpr unsigned NoInput = 0xFFFFFF;
    static constexpr unsigned NoNumber = 0xFFFFFF;

    // Either may be null: a console without hard keys, a test without a feature set.
    TCameraManager(TMMIFunctionRegistry *functionManager, TAppFeatures *features);
    ~TCameraManager() override;

    void Initialise();
    void ResetCameraTable();
    void SetEnabled(bool on);
    bool HasCameraInterface() const;
    void SetRenderFrameRate(int framesPerSecond);
    // The capture interface's feature for every camera at once.
    void SetInterfaceFeatureBool(ECameraFeatures feature, bool value);
    void SetInterfaceFeatureInt(ECameraFeatures feature, int value);
    void SetInterfaceFeatureFloat(ECameraFeatures feature, float value);

    int GetMaxCameras() const;
    unsigned long GetCameraUid(unsigned n) const;
    unsigned GetCameraInput(unsigned n) const;
    bool IsCameraAssigned(unsigned n) const;
    unsigned FindCameraNumber(unsigned long id, unsigned input) const;
    unsigned GetFirstCameraNumber() const;
    unsigned GetFreeCameraNumber() const;
    bool IsCameraConnected(unsigned n) const;
    int GetConnectedCameraCount() const;
    bool IsCameraStarted(unsigned n) const;
    bool IsCameraInputSelected(unsigned n) const;

    // The hard-key function id of camera number n: "Camera", the path separator 7 and
    // "CAMERA_n".
    static QString GetSettingsGroup(unsigned n);
    // "n+1: name" with the operator's name, else "Camera n+1".
    QString GetCameraName(unsigned n) const;
    void SetCameraName(unsigned n, const QString &name);
    QString GetCamerasFolder() const;
    QString GetCameraSettingsFile(unsigned long id, unsigned input) const;
    QString GetCameraSettingsFile(unsigned n) const;

    bool IsFeatureSupported(unsigned n, ECameraFeatures feature) const;
    void GetFeatureRange(unsigned n, ECameraFeatures feature, int *minimum, int *maximum) const;
    void GetFeatureRange(unsigned n, ECameraFeatures feature, float *minimum, float *maximum) const;
    void SetFeatureInt(unsigned n, ECameraFeatures feature, int value);
    void SetFeatureFloat(unsigned n, ECameraFeatures feature, float value);
    void SetFeatureBool(unsigned n, ECameraFeatures feature, bool value);
    // The picture settings of the number's settings file, to the camera.
    void ApplyCameraSettings(unsigned n);

    // Viewers. A widget registered as viewer of number n gets that number's pictures and
    // makes its camera capture: the widest viewer decides which input a camera with a
    // camera input switch captures; viewers of the other inputs see their last pictures
    // paused. Capture stops 5000 ms after the last viewer left.
    bool RegisterViewer(unsigned n, int width, int height, TCameraViewer *widget, bool force);
    void UnregisterViewer(unsigned n, TCameraViewer *widget);
    // painted: the widget wants converted images instead of raw frames for XVideo.
    void SetViewerPainted(unsigned n, TCameraViewer *widget, bool painted);
    // The image class of a viewer width: 640 (full), 320 (half), else the width itself.
    static int GetSizeClass(int width);
    int GetRenderPeriod() const { return m_RenderPeriod; }
    // How a camera input is captured, from its settings file.
    struct SInputSettings
    {
        float frameRate = 0;
        ECameraColour colour = ePAL;
        bool greyscale = false;
    };
    static constexpr int StopDelay = 5000;
    static constexpr int IdleRenderPeriod = 1000;
    // The first frames of a capture are never shown.
    static constexpr unsigned long FirstShownFrame = 6;

signals:
    void CameraPlugged(unsigned cameraNumber);
    void CameraUnplugged(unsigned cameraNumber);
    void HideAllCameraControls(bool hide);
    // A camera input found no free camera number.
    void MaxCameraLimitExceeded();
    void MaxCameraLimitWithoutMaxModeExceeded();

public slots:
    void OnCameraPlugged(unsigned long id, unsigned inputCount);
    void OnCameraUnplugged(unsigned long id);
    void OnCameraFrameReady(unsigned long id, QImage frame, unsigned long frameNumber);
    void OnCameraFrameReady(unsigned long id, unsigned char *frame, unsigned long frameNumber);
    void OnCameraRenderTimeout();
    void OnThumbnailReady(unsigned long uid, unsigned input, QImage image, unsigned long frame);
    void OnHalfReady(unsigned long uid, unsigned input, QImage image, unsigned long frame);
    void OnFullReady(unsigned long uid, unsigned input, QImage image, unsigned long frame);
    void OnShowingCameraControls();
    void OnCameraStopTimeout();
    void OnNotifyScreenShot(bool started);

private slots:
    void OnFeaturesEnabledChanged(std::set<EFeature> features);

private:
    bool IsUsed(unsigned n) const;
    SInputSettings ChooseInputSettings(unsigned long id, unsigned input) const;
    bool StartCamera(unsigned long id, unsigned input, int left, int top, int captureWidth, int captureHeight,
                     int viewerWidth, int viewerHeight, const SInputSettings &settings);
    bool StopCamera(unsigned long id);
    bool SelectCameraInput(unsigned long id, unsigned input, const SInputSettings &settings);
    // The stored image of the input for a viewer of that width.
    static QImage *StoredImage(SCameraInputImages &images, int width);
    // Pause symbols on the other inputs' images, and their paused pictures to their viewers.
    void ShowPausedInputs(SCameraDevice &device);
    void RestartRenderTimer(int period);
    void ApplyAutoAndLevel(unsigned n, int autoParam, int levelParam, ECameraFeatures autoFeature,
                           ECameraFeatures levelFeature);

    bool m_Initialised = false;
    QImage m_PauseMiniImage;
    QImage m_PauseThumbnailImage;
    TFactoryCameraInterface *m_CaptureInterface = nullptr;
    TMMIFunctionRegistry *const m_Functions;
    TYUVTools *m_Converter = nullptr;
    QTimer m_RenderTimer;
    int m_RenderPeriod = 0;
    QHash<unsigned long, SCameraDevice> m_Devices;
    unsigned long m_CameraIds[CameraNumbers];
    unsigned m_Inputs[CameraNumbers];
    QList<unsigned long> m_StopQueue;
    TAppFeatures *const m_Features;
};

#endif
