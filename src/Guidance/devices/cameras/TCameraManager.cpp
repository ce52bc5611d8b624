/*
 * Maps camera numbers 0 to 15 to pairs of camera id and input, and carries the settings in each
 * pair's file to the camera. The capture thread reports cameras through queued signals, so the
 * table changes only in this object's thread; the other methods look a number up there and pass
 * the id on to the capture interface. Parameters go through one shared profile, so a settings file
 * has to be bound before its values are read or written. Initialise creates both worker threads
 * and ResetCameraTable ends them; outside that span the table counts as empty.
 */
#include "TCameraManager.h"
#include "TCameraManagerShared.h"

#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TFactoryCameraInterface.h"
#include "TMMIFunctionRegistry.h"
#include "TSystemSettings.h"
#include "TYUVTools.h"

#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <iterator>

// Outside any namespace, as the resource macro requires.
static void InitCameraImages()
{
    Q_INIT_RESOURCE(CameraImages);
}

namespace {

using namespace CameraManagerShared;

QImage BlackImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0);
    return image;
}

} // namespace

// Starts with black pictures of the right sizes rather than null images, so a viewer that
// registers before the first frame has something to show and the pause symbols have something to
// be painted on.
SCameraInputImages::SCameraInputImages()
    : thumbnail(BlackImage(160, 120))
    , half(BlackImage(320, 240))
    , full(BlackImage(640, 480))
{
}

TCameraManager::TCameraManager(TMMIFunctionRegistry *functionManager, TAppFeatures *features)
    : m_Functions(functionManager)
    , m_Features(features)
{
    // A number is free exactly when its id is NoCamera. Ids and inputs are parallel arrays, and a
    // change to one is matched by a change to the other at the same index.
    std::fill(std::begin(m_CameraIds), std::end(m_CameraIds), TCameraInterface::NoCamera);
    std::fill(std::begin(m_Inputs), std::end(m_Inputs), NoInput);
    InitCameraImages();
    m_PauseMiniImage.load(QStringLiteral(":/Images/Resources/CameraPauseMini.png"));
    m_PauseThumbnailImage.load(QStringLiteral(":/Images/Resources/CameraPauseThumbnail.png"));
    if (m_Features)
        connect(m_Features, &TAppFeatures::FeaturesEnabledChanged, this, &TCameraManager::OnFeaturesEnabledChanged);
}

TCameraManager::~TCameraManager()
{
    ResetCameraTable();
}

void TCameraManager::Initialise()
{
    if (m_Initialised)
        return;
    m_CaptureInterface = new TFactoryCameraInterface(m_Features);
    m_Converter = new TYUVTools;
    // Queued connections make the slots run in this object's thread, from its event loop. For the
    // raw frame overload only the pointer is queued, so the buffer has to stay valid until the
    // slot has called CameraPutFrame.
    connect(m_CaptureInterface, SIGNAL(CameraPlugged(unsigned long, unsigned int)), this,
            SLOT(OnCameraPlugged(unsigned long, unsigned int)), Qt::QueuedConnection);
    connect(m_CaptureInterface, SIGNAL(CameraUnplugged(unsigned long)), this, SLOT(OnCameraUnplugged(unsigned long)),
            Qt::QueuedConnection);
    connect(m_CaptureInterface, SIGNAL(CameraFrameReady(unsigned long, QImage, unsigned long)), this,
            SLOT(OnCameraFrameReady(unsigned long, QImage, unsigned long)), Qt::QueuedConnection);
    connect(m_CaptureInterface, SIGNAL(CameraFrameReady(unsigned long, unsigned char *, unsigned long)), this,
            SLOT(OnCameraFrameReady(unsigned long, unsigned char *, unsigned long)), Qt::QueuedConnection);
    connect(m_Converter, &TYUVTools::ThumbnailReady, this, &TCameraManager::OnThumbnailReady, Qt::QueuedConnection);
    connect(m_Converter, &TYUVTools::HalfReady, this, &TCameraManager::OnHalfReady, Qt::QueuedConnection);
    connect(m_Converter, &TYUVTools::FullReady, this, &TCameraManager::OnFullReady, Qt::QueuedConnection);
    connect(&m_RenderTimer, &QTimer::timeout, this, &TCameraManager::OnCameraRenderTimeout);
    m_Initialised = true;
    // The threads start only after the connections are made, so that no early plug signal is lost.
    m_CaptureInterface->start(QThread::InheritPriority);
    m_Converter->start(QThread::LowPriority);
    // A rate below one frame a second counts as one, so that the period stays finite.
    const int rate = std::max(1, Param(ThumbnailFrameRateParam).toInt());
    m_RenderPeriod = 1000 / rate;
    m_RenderTimer.start(m_RenderPeriod);
}

void TCameraManager::ResetCameraTable()
{
    if (!m_Initialised)
        return;
    m_Initialised = false;
    std::fill(std::begin(m_CameraIds), std::end(m_CameraIds), TCameraInterface::NoCamera);
    std::fill(std::begin(m_Inputs), std::end(m_Inputs), NoInput);
    m_Devices.clear();
    m_StopQueue.clear();
    m_RenderTimer.stop();
    // Each thread is told to stop and then waited for, because deleting a QThread that still runs
    // is fatal.
    m_CaptureInterface->Stop();
    m_CaptureInterface->wait();
    // Calls already queued can still arrive after disconnecting. The slots fed by the threads
    // therefore test m_Initialised or m_CaptureInterface before they use either worker.
    disconnect(m_CaptureInterface, nullptr, this, nullptr);
    disconnect(m_Converter, nullptr, this, nullptr);
    disconnect(&m_RenderTimer, &QTimer::timeout, this, &TCameraManager::OnCameraRenderTimeout);
    delete m_CaptureInterface;
    m_CaptureInterface = nullptr;
    m_Converter->Stop();
    m_Converter->wait();
    delete m_Converter;
    m_Converter = nullptr;
}

void TCameraManager::SetEnabled(bool on)
{
    if (on)
        Initialise();
    else
        ResetCameraTable();
}

bool TCameraManager::HasCameraInterface() const
{
    return m_CaptureInterface != nullptr;
}

// Takes effect at once while the timer runs, by restarting it. Before Initialise only the period
// is stored, and Initialise replaces it with the one from ThumbnailFrameRateParam. Zero and
// negative rates count as 1, which gives 1000 ms.
void TCameraManager::SetRenderFrameRate(int framesPerSecond)
{
    m_RenderPeriod = 1000 / std::max(1, framesPerSecond);
    if (m_RenderTimer.isActive())
        m_RenderTimer.start(m_RenderPeriod);
}

void TCameraManager::SetInterfaceFeatureBool(ECameraFeatures feature, bool value)
{
    if (m_Initialised)
        m_CaptureInterface->CameraFeatureSetBool(feature, value);
}

void TCameraManager::SetInterfaceFeatureInt(ECameraFeatures feature, int value)
{
    if (m_Initialised)
        m_CaptureInterface->CameraFeatureSetInt(feature, value);
}

void TCameraManager::SetInterfaceFeatureFloat(ECameraFeatures feature, float value)
{
    if (m_Initialised)
        m_CaptureInterface->CameraFeatureSetFloat(feature, value);
}

void TCameraManager::OnFeaturesEnabledChanged(std::set<EFeature> features)
{
    if (features.count(CamerasFeature) && m_Features)
        SetEnabled(m_Features->IsEnabled(CamerasFeature));
}

// The camera table.

bool TCameraManager::IsUsed(unsigned n) const
{
    // The range test comes before the array access. A true result also means that
    // m_CaptureInterface exists, and the feature methods rely on that.
    return m_Initialised && n < CameraNumbers && m_CameraIds[n] != TCameraInterface::NoCamera;
}

int TCameraManager::GetMaxCameras() const
{
    return int(CameraNumbers);
}

unsigned long TCameraManager::GetCameraUid(unsigned n) const
{
    return m_Initialised && n < CameraNumbers ? m_CameraIds[n] : TCameraInterface::NoCamera;
}

unsigned TCameraManager::GetCameraInput(unsigned n) const
{
    return m_Initialised && n < CameraNumbers ? m_Inputs[n] : NoInput;
}

bool TCameraManager::IsCameraAssigned(unsigned n) const
{
    return GetCameraUid(n) != TCameraInterface::NoCamera;
}

unsigned TCameraManager::FindCameraNumber(unsigned long id, unsigned input) const
{
    if (!m_Initialised)
        return NoNumber;
    for (unsigned n = 0; n < CameraNumbers; ++n) {
        if (m_CameraIds[n] == id && m_Inputs[n] == input)
            return n;
    }
    return NoNumber;
}

unsigned TCameraManager::GetFirstCameraNumber() const
{
    for (unsigned n = 0; n < CameraNumbers; ++n) {
        if (IsUsed(n))
            return n;
    }
    return NoNumber;
}

unsigned TCameraManager::GetFreeCameraNumber() const
{
    if (!m_Initialised)
        return NoNumber;
    for (unsigned n = 0; n < CameraNumbers; ++n) {
        if (m_CameraIds[n] == TCameraInterface::NoCamera)
            return n;
    }
    // Only when no entry is free is one reused whose camera is not connected. The passes stay
    // separate because IsCameraConnected is false for free entries too, so a merged loop could
    // take an assigned number ahead of a free one.
    for (unsigned n = 0; n < CameraNumbers; ++n) {
        if (!IsCameraConnected(n))
            return n;
    }
    return NoNumber;
}

bool TCameraManager::IsCameraConnected(unsigned n) const
{
    if (!IsUsed(n))
        return false;
    const auto device = m_Devices.constFind(m_CameraIds[n]);
    return device != m_Devices.cend() && device->connected;
}

// Counts numbers, not devices: a connected camera with four numbered inputs adds 4.
int TCameraManager::GetConnectedCameraCount() const
{
    int count = 0;
    for (unsigned n = 0; n < CameraNumbers; ++n)
        count += IsCameraConnected(n) ? 1 : 0;
    return count;
}

bool TCameraManager::IsCameraStarted(unsigned n) const
{
    if (!IsUsed(n))
        return false;
    const auto device = m_Devices.constFind(m_CameraIds[n]);
    return device != m_Devices.cend() && device->started;
}

bool TCameraManager::IsCameraInputSelected(unsigned n) const
{
    if (!IsUsed(n))
        return false;
    const auto device = m_Devices.constFind(m_CameraIds[n]);
    return device != m_Devices.cend() && device->currentInput == m_Inputs[n];
}

// Names and files.

QString TCameraManager::GetSettingsGroup(unsigned n)
{
    return QStringLiteral("Camera") + QChar(0x07) + QStringLiteral("CAMERA_%1").arg(n);
}

QString TCameraManager::GetCameraName(unsigned n) const
{
    QString name;
    const QString file = GetCameraSettingsFile(n);
    // The file is named in the call instead of being bound, so this method does not itself change
    // which file later Param calls read.
    if (!file.isEmpty() && ConfigManager)
        name = ConfigManager->GetParamFromFile(EParamID(CameraNameParam), file).toString();
    if (!name.isEmpty())
        return QStringLiteral("%1: ").arg(n + 1) + name;
    return tr("Camera %1").arg(n + 1);
}

// Changes only the text of the hard-key function. The name is not written to the settings file, so
// GetCameraName keeps returning what the file holds.
void TCameraManager::SetCameraName(unsigned n, const QString &name)
{
    const QString displayName = name.isEmpty() ? tr("Camera %1").arg(n + 1) : QStringLiteral("%1: ").arg(n + 1) + name;
    if (m_Functions)
        m_Functions->SetFunctionText(FunctionGroup, GetSettingsGroup(n), tr("Camera") + QChar(0x07) + displayName,
                                     displayName);
}

QString TCameraManager::GetCamerasFolder() const
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::CamerasFolder + QLatin1Char('/');
}

QString TCameraManager::GetCameraSettingsFile(unsigned long id, unsigned input) const
{
    // Id 1234 with input 1 becomes 1234_1 plus the extension. The name depends on the pair alone,
    // which is how a camera finds its settings again after unplugging, whatever its number.
    return GetCamerasFolder() + QStringLiteral("%1_%2").arg(id).arg(input) + TSystemSettings::IniExtension;
}

QString TCameraManager::GetCameraSettingsFile(unsigned n) const
{
    if (n >= CameraNumbers || m_CameraIds[n] == TCameraInterface::NoCamera || m_Inputs[n] == NoInput)
        return QString();
    return GetCameraSettingsFile(m_CameraIds[n], m_Inputs[n]);
}

// Plugging.

void TCameraManager::OnCameraPlugged(unsigned long id, unsigned inputCount)
{
    if (id == TCameraInterface::NoCamera || !m_CaptureInterface || inputCount == 0)
        return;
    for (unsigned input = 0; input < inputCount; ++input) {
        const QString file = GetCameraSettingsFile(id, input);
        // Tested before anything is written, since afterwards a new file could no longer be told
        // from an old one. Only a new file receives the global default colour.
        const bool existed = QFileInfo::exists(file);
        const int defaultColour = Param(DefaultColourParam).toInt();
        BindSettingsFile(file);
        if (!existed)
            SetParam(ColourParam, defaultColour);
        unsigned n = Param(CameraNumberParam).toUInt();
        // The pair keeps its number while nobody else took it.
        if (n >= CameraNumbers || (m_CameraIds[n] != TCameraInterface::NoCamera && m_CameraIds[n] != id))
            n = GetFreeCameraNumber();
        // Without a number the input is skipped and the loop goes on. A new two-input camera emits
        // the signal twice when all 16 numbers belong to other connected cameras.
        if (n == NoNumber) {
            emit MaxCameraLimitExceeded();
            continue;
        }
        SetParam(CameraNumberParam, n);
        SCameraDevice &device = m_Devices[id];
        // Set up by the first input that got a number (input 0 unless all were taken).
        if (!device.connected) {
            m_CaptureInterface->CameraSetup(id);
            device.connected = true;
            device.started = false;
            device.inputCount = inputCount;
            device.currentInput = 0;
        }
        // Indexed by input: inputs that found no number keep their place.
        while (device.inputImages.size() <= int(input))
            device.inputImages.append(SCameraInputImages());
        // The table is filled before the signal goes out, so a receiver can call RegisterViewer
        // for the number straight away.
        m_CameraIds[n] = id;
        m_Inputs[n] = input;
        if (m_Functions)
            m_Functions->SetFunctionsEnabled(FunctionGroup, GetSettingsGroup(n), true);
        emit CameraPlugged(n);
    }
}

void TCameraManager::OnCameraUnplugged(unsigned long id)
{
    if (id == TCameraInterface::NoCamera || !m_CaptureInterface)
        return;
    m_CaptureInterface->CameraUnsetup(id);
    // The record takes its viewer list along, so widgets have to register again once the camera is
    // back. The settings files stay.
    m_Devices.remove(id);
    QList<unsigned> freed;
    for (unsigned n = 0; n < CameraNumbers; ++n) {
        if (m_CameraIds[n] == id) {
            m_CameraIds[n] = TCameraInterface::NoCamera;
            m_Inputs[n] = NoInput;
            freed.append(n);
        }
    }
    // Signals follow only after the whole table is cleared. If a camera held numbers 2 and 5,
    // receivers of the signal for 2 already find 5 free.
    for (unsigned n : qAsConst(freed)) {
        if (m_Functions)
            m_Functions->SetFunctionsEnabled(FunctionGroup, GetSettingsGroup(n), false);
        emit CameraUnplugged(n);
    }
}

void TCameraManager::OnShowingCameraControls()
{
    emit HideAllCameraControls(false);
}

// Features.

bool TCameraManager::IsFeatureSupported(unsigned n, ECameraFeatures feature) const
{
    return IsUsed(n) && m_CaptureInterface->CameraFeatureSupported(m_CameraIds[n], feature);
}

void TCameraManager::GetFeatureRange(unsigned n, ECameraFeatures feature, int *minimum, int *maximum) const
{
    // For an unused number the two outputs are left as they were, so callers should set them
    // beforehand.
    if (IsUsed(n))
        m_CaptureInterface->CameraFeatureRange(m_CameraIds[n], feature, minimum, maximum);
}

void TCameraManager::GetFeatureRange(unsigned n, ECameraFeatures feature, float *minimum, float *maximum) const
{
    if (IsUsed(n))
        m_CaptureInterface->CameraFeatureRange(m_CameraIds[n], feature, minimum, maximum);
}

void TCameraManager::SetFeatureInt(unsigned n, ECameraFeatures feature, int value)
{
    if (!IsFeatureSupported(n, feature) || int(feature) > int(eInterfaceBoxVersion) || feature == eGreyscale)
        return;
    if (feature == eInterfaceBoxVersion) {
        // All inputs of one camera keep the same box version.
        for (unsigned m = 0; m < CameraNumbers; ++m) {
            const QString file = GetCameraSettingsFile(m);
            if (m_CameraIds[m] == m_CameraIds[n] && !file.isEmpty()) {
                // Each match rebinds the shared profile, so afterwards it stays on the file of the
                // highest matching number, not necessarily on that of n.
                BindSettingsFile(file);
                SetParam(BoxVersionParam, value);
            }
        }
    }
    m_CaptureInterface->CameraFeatureSetInt(m_CameraIds[n], feature, value);
}

void TCameraManager::SetFeatureFloat(unsigned n, ECameraFeatures feature, float value)
{
    if (IsFeatureSupported(n, feature))
        m_CaptureInterface->CameraFeatureSetFloat(m_CameraIds[n], feature, value);
}

void TCameraManager::SetFeatureBool(unsigned n, ECameraFeatures feature, bool value)
{
    if (IsFeatureSupported(n, feature))
        m_CaptureInterface->CameraFeatureSetBool(m_CameraIds[n], feature, value);
}

// Sends a value that can be automatic or manual. It reads the bound profile, so the caller binds
// the settings file first. With automatic 1 and level 40, a camera that supports the automatic
// gets only the switch, while one that does not gets level 40.
void TCameraManager::ApplyAutoAndLevel(unsigned n, int autoParam, int levelParam, ECameraFeatures autoFeature,
                                       ECameraFeatures levelFeature)
{
    const int automatic = Param(autoParam).toInt();
    const int level = Param(levelParam).toInt();
    const bool autoSupported = IsFeatureSupported(n, autoFeature);
    if (automatic != 0) {
        if (autoSupported)
            SetFeatureBool(n, autoFeature, true);
        else if (IsFeatureSupported(n, levelFeature))
            SetFeatureInt(n, levelFeature, level);
    } else if (autoSupported) {
        // The automatic goes off first, so the level is not sent while it is still on.
        // SetFeatureInt drops the level if the camera does not support it.
        SetFeatureBool(n, autoFeature, false);
        SetFeatureInt(n, levelFeature, level);
    } else if (IsFeatureSupported(n, levelFeature)) {
        SetFeatureInt(n, levelFeature, level);
    }
}

void TCameraManager::ApplyCameraSettings(unsigned n)
{
    const QString file = GetCameraSettingsFile(n);
    if (!m_Initialised || file.isEmpty())
        return;
    BindSettingsFile(file);
    ApplyAutoAndLevel(n, AutoBrightnessParam, BrightnessParam, eAutoBrightness, eBrightness);
    if (IsFeatureSupported(n, eContrast))
        SetFeatureInt(n, eContrast, Param(ContrastParam).toInt());
    ApplyAutoAndLevel(n, AutoGainParam, GainParam, eAutoGain, eGain);
    const int autoWhiteBalance = Param(AutoWhiteBalanceParam).toInt();
    const bool autoWhiteSupported = IsFeatureSupported(n, eAutoWhiteBalance);
    if (autoWhiteBalance != 0 && autoWhiteSupported) {
        SetFeatureBool(n, eAutoWhiteBalance, true);
    } else {
        if (autoWhiteBalance == 0 && autoWhiteSupported)
            SetFeatureBool(n, eAutoWhiteBalance, false);
        // Manual values are also sent when the file asks for automatic but the camera lacks it.
        // Blue and red then go only as a pair; where the automatic exists, SetFeatureInt drops a
        // channel the camera does not support.
        if (autoWhiteSupported
            || (IsFeatureSupported(n, eBlueWhiteBalance) && IsFeatureSupported(n, eRedWhiteBalance))) {
            SetFeatureInt(n, eBlueWhiteBalance, Param(BlueWhiteBalanceParam).toInt());
            SetFeatureInt(n, eRedWhiteBalance, Param(RedWhiteBalanceParam).toInt());
        }
    }
    if (IsFeatureSupported(n, eGamma))
        SetFeatureFloat(n, eGamma, float(Param(GammaParam).toDouble()));
    if (IsFeatureSupported(n, eHue))
        SetFeatureInt(n, eHue, Param(HueParam).toInt());
    if (IsFeatureSupported(n, eSaturation))
        SetFeatureInt(n, eSaturation, Param(SaturationParam).toInt());
}
