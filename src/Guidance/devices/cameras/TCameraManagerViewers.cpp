/*
 * Routes captured frames to viewer widgets and decides which input each camera captures.
 * RegisterViewer and UnregisterViewer keep a device's viewer list and start, switch or stop the
 * capture according to it. A raw frame goes directly to the unpainted viewers; when the render
 * timer has marked the device due, it is also stored in the converter, whose results return
 * through the three Ready slots and are kept as the input's stored images. Frames that arrive as
 * QImage are scaled and shown here without the converter. Inputs that are not being captured show
 * their stored image as paused.
 */
#include "TCameraManager.h"
#include "TCameraManagerShared.h"

#include "TCameraViewer.h"
#include "TFactoryCameraInterface.h"
#include "TYUVTools.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

using namespace CameraManagerShared;

// Viewers and frame routing. Everything here runs in the GUI thread; a raw frame's
// buffer belongs to the capture interface and goes back to it before a slot returns.

int TCameraManager::GetSizeClass(int width)
{
    // Widths 321 and 640 both give 640, while 161 and 320 give 320. Up to 160 the width itself is
    // returned, so small viewers still compare among themselves: 160 outranks 120.
    if (width > 320)
        return 640;
    if (width > 160)
        return 320;
    return width;
}

// The pointer leads into the record, so it is valid only as long as the device stays in the table
// and its image list does not grow.
QImage *TCameraManager::StoredImage(SCameraInputImages &images, int width)
{
    switch (GetSizeClass(width)) {
    case 640:
        return &images.full;
    case 320:
        return &images.half;
    default:
        return &images.thumbnail;
    }
}

TCameraManager::SInputSettings TCameraManager::ChooseInputSettings(unsigned long id, unsigned input) const
{
    SInputSettings settings;
    BindSettingsFile(GetCameraSettingsFile(id, input));
    settings.frameRate = float(Param(MaxFrameRateParam).toInt());
    settings.greyscale = Param(GreyscaleParam).toBool();
    int minimum = 0;
    int maximum = 0;
    if (m_CaptureInterface)
        m_CaptureInterface->CameraFeatureRange(id, eColourEncoding, &minimum, &maximum);
    // Equal limits mean a single possible encoding, which wins over the file: a range of 1 to 1
    // gives 1 whatever ColourParam holds. Without a capture interface both limits stay 0, and so
    // the result is 0.
    settings.colour = ECameraColour(minimum == maximum ? minimum : Param(ColourParam).toInt());
    return settings;
}

// The viewer decides the capture: the whole frame, at its size; with switched, of its input.
static void TakeCameraOver(SCameraDevice &device, int width, int height, unsigned input,
                           const TCameraManager::SInputSettings &settings, bool switched)
{
    device.captureLeft = 0;
    device.captureTop = 0;
    device.captureWidth = TCameraInterface::FrameWidth;
    device.captureHeight = TCameraInterface::FrameHeight;
    device.viewerWidth = width;
    device.viewerHeight = height;
    if (!switched)
        return;
    // Has to be set here for a fresh start as well, because StartCamera does not record the input.
    device.currentInput = input;
    device.frameRate = settings.frameRate;
    device.colour = settings.colour;
    device.greyscale = settings.greyscale;
    // Makes the next due frame be converted at full size, whatever the viewers' sizes, so that the
    // stored full image shows the new capture. The caller has already grown the list to hold this
    // index.
    device.inputImages[int(input)].fullRendered = false;
}

bool TCameraManager::RegisterViewer(unsigned n, int width, int height, TCameraViewer *widget, bool force)
{
    if (!m_Initialised || n >= CameraNumbers || m_CameraIds[n] == TCameraInterface::NoCamera
        || m_Inputs[n] == NoInput)
        return false;
    const unsigned long id = m_CameraIds[n];
    const unsigned input = m_Inputs[n];
    const auto found = m_Devices.find(id);
    if (found == m_Devices.end())
        return true;
    SCameraDevice &device = *found;
    while (device.inputImages.size() <= int(input))
        device.inputImages.append(SCameraInputImages());

    auto viewer = std::find_if(device.viewers.begin(), device.viewers.end(),
                               [widget](const SCameraViewer &v) { return v.widget == widget; });
    if (viewer != device.viewers.end()) {
        viewer->input = input;
    } else {
        SCameraViewer added;
        added.width = width;
        added.height = height;
        added.input = input;
        added.widget = widget;
        device.viewers.append(added);
    }

    const SInputSettings settings = ChooseInputSettings(id, input);
    if (device.started) {
        const int wanted = GetSizeClass(width);
        const int current = GetSizeClass(device.viewerWidth);
        // The wider size class takes the camera over; an equal one does so only with force.
        // Against a current viewer of 320, one of 640 wins, another of 320 needs force and one of
        // 160 does not win at all.
        if (wanted > current || (wanted == current && force)) {
            const bool switched = input != device.currentInput;
            TakeCameraOver(device, width, height, input, settings, switched);
            if (switched) {
                // Input first, picture settings second: the settings go to the camera as a whole
                // and belong to the input now selected.
                SelectCameraInput(id, input, settings);
                ApplyCameraSettings(n);
            }
        }
    } else {
        TakeCameraOver(device, width, height, input, settings, true);
        StartCamera(id, input, 0, 0, TCameraInterface::FrameWidth, TCameraInterface::FrameHeight, width, height,
                    settings);
        ApplyCameraSettings(n);
    }

    // The record may have grown above; look the input up again.
    SCameraInputImages &images = m_Devices[id].inputImages[int(input)];
    widget->ShowFrame(StoredImage(images, width), 0, images.pauseDrawn);
    return true;
}

bool TCameraManager::StartCamera(unsigned long id, unsigned input, int left, int top, int captureWidth,
                                 int captureHeight, int viewerWidth, int viewerHeight, const SInputSettings &settings)
{
    if (id == TCameraInterface::NoCamera || input == NoInput || !m_CaptureInterface || !m_Initialised)
        return false;
    const auto found = m_Devices.find(id);
    if (found == m_Devices.end() || !found->connected)
        return false;
    if (m_CaptureInterface->CameraFeatureSupported(id, eInterfaceBoxVersion)) {
        const QString file = GetCameraSettingsFile(id, input);
        if (!file.isEmpty()) {
            BindSettingsFile(file);
            m_CaptureInterface->CameraFeatureSetInt(id, eInterfaceBoxVersion, Param(BoxVersionParam).toInt());
        }
    }
    m_CaptureInterface->CameraStart(id, input, left, top, captureWidth, captureHeight, settings.frameRate,
                                    settings.colour, settings.greyscale);
    found->started = true;
    found->viewerWidth = viewerWidth;
    found->viewerHeight = viewerHeight;
    found->colour = settings.colour;
    found->frameRate = settings.frameRate;
    return true;
}

bool TCameraManager::StopCamera(unsigned long id)
{
    if (id == TCameraInterface::NoCamera || !m_CaptureInterface || !m_Initialised)
        return false;
    const auto found = m_Devices.find(id);
    if (found == m_Devices.end() || !found->started)
        return false;
    // Raw frames still waiting in the event queue now go straight back to the capture interface
    // instead of to viewers.
    found->started = false;
    m_CaptureInterface->CameraStop(id);
    return true;
}

bool TCameraManager::SelectCameraInput(unsigned long id, unsigned input, const SInputSettings &settings)
{
    if (!m_Initialised || !m_CaptureInterface)
        return false;
    const auto found = m_Devices.find(id);
    if (found == m_Devices.end() || !found->connected || !found->started || input >= found->inputCount)
        return false;
    m_CaptureInterface->CameraInput(id, input, settings.frameRate, settings.colour, settings.greyscale);
    found->currentInput = input;
    return true;
}

void TCameraManager::UnregisterViewer(unsigned n, TCameraViewer *widget)
{
    if (!m_Initialised || n >= CameraNumbers || m_CameraIds[n] == TCameraInterface::NoCamera)
        return;
    const unsigned long id = m_CameraIds[n];
    const auto found = m_Devices.find(id);
    if (found == m_Devices.end())
        return;
    SCameraDevice &device = *found;
    int position = -1;
    const SCameraViewer *widest = nullptr;
    // One pass finds both the entry to remove and the widest of the others. The comparison is
    // strict, so among equal widths the one registered first wins.
    for (int i = 0; i < device.viewers.size(); ++i) {
        const SCameraViewer &viewer = device.viewers.at(i);
        if (viewer.widget == widget) {
            if (position < 0)
                position = i;
            continue;
        }
        if (!widest || viewer.width > widest->width)
            widest = &viewer;
    }
    // Copied, because removing an entry shifts the list and the pointer would no longer lead to
    // the same viewer.
    SCameraViewer kept;
    if (widest)
        kept = *widest;
    if (position >= 0) {
        device.viewers.remove(position);
        // Width 0 ranks below every positive width, so a viewer that registers during the stop
        // delay takes over the still running camera.
        device.viewerWidth = 0;
        device.viewerHeight = 0;
    }
    if (device.viewers.isEmpty()) {
        m_StopQueue.append(id);
        QTimer::singleShot(StopDelay, this, &TCameraManager::OnCameraStopTimeout);
        return;
    }
    device.viewerWidth = kept.width;
    device.viewerHeight = kept.height;
    // If a 640 viewer of input 0 leaves while a 320 one of input 2 and a 160 one of input 1
    // remain, the camera switches to input 2. No switch is needed when the widest remaining viewer
    // shows the captured input.
    if (kept.input == device.currentInput)
        return;
    device.currentInput = kept.input;
    const SInputSettings settings = ChooseInputSettings(id, kept.input);
    device.frameRate = settings.frameRate;
    device.colour = settings.colour;
    device.greyscale = settings.greyscale;
    SelectCameraInput(id, kept.input, settings);
    ApplyCameraSettings(FindCameraNumber(id, kept.input));
}

void TCameraManager::OnCameraStopTimeout()
{
    if (m_StopQueue.isEmpty())
        return;
    // Each timeout takes one id. The conditions are checked again because a viewer may have
    // registered during the delay or the camera may have been unplugged.
    const unsigned long id = m_StopQueue.takeFirst();
    const auto found = m_Devices.constFind(id);
    if (found != m_Devices.cend() && found->viewers.isEmpty() && found->started)
        StopCamera(id);
}

void TCameraManager::SetViewerPainted(unsigned n, TCameraViewer *widget, bool painted)
{
    if (!m_Initialised || n >= CameraNumbers)
        return;
    const unsigned long id = m_CameraIds[n];
    const unsigned input = m_Inputs[n];
    const auto found = m_Devices.find(id);
    if (found == m_Devices.end() || input == NoInput)
        return;
    SCameraDevice &device = *found;
    const auto viewer = std::find_if(device.viewers.begin(), device.viewers.end(),
                                     [widget](const SCameraViewer &v) { return v.widget == widget; });
    if (viewer == device.viewers.end())
        return;
    viewer->painted = painted;
    if (!painted)
        return;
    while (device.inputImages.size() <= int(input))
        device.inputImages.append(SCameraInputImages());
    SCameraInputImages &images = device.inputImages[int(input)];
    // A frame stored but not yet converted at full size is newer than the stored full image, so it
    // is converted now and arrives through OnFullReady. With fullRendered false, the next due
    // frame is converted at full size anyway.
    if (images.framePending && images.fullRendered) {
        m_Converter->SoftwareRenderFull(id, true);
        images.framePending = false;
    } else {
        widget->ShowFrame(StoredImage(images, viewer->width), 0, images.pauseDrawn);
    }
}

void TCameraManager::RestartRenderTimer(int period)
{
    // Calling start() on a running timer begins the period anew. The timer serves all cameras, so
    // a frame converted for one also moves the next due time of the others.
    m_RenderTimer.start(period);
}

void TCameraManager::OnCameraFrameReady(unsigned long id, unsigned char *data, unsigned long frameNumber)
{
    const auto found = m_Devices.find(id);
    if (found == m_Devices.end() || !m_Initialised)
        return;
    SCameraDevice &device = *found;
    // Raw frames without a use go back at once. Numbers 0 to 5 are dropped, and 6 is the first one
    // shown.
    if (!device.started || device.viewers.isEmpty() || frameNumber < FirstShownFrame) {
        m_CaptureInterface->CameraPutFrame(id, frameNumber);
        return;
    }
    const unsigned current = device.currentInput;
    // A viewer may unregister while it is shown a frame; walk a copy.
    const QVector<SCameraViewer> viewers = device.viewers;
    for (const SCameraViewer &viewer : viewers) {
        // Unpainted viewers get each raw frame of the captured input, regardless of the render
        // period. The buffer goes back before this slot ends, so the pointer is good only during
        // the call.
        if (viewer.input == current && !viewer.painted)
            viewer.widget->ShowVideoFrame(data, frameNumber);
    }
    // Limits conversions to the render period. With a painted viewer, 100 ms and frames at 0, 40,
    // 80 and 120 ms, converting the first restarts the timer, which fires at 100, so the next
    // converted frame is the one at 120.
    if (!device.renderDue) {
        m_CaptureInterface->CameraPutFrame(id, frameNumber);
        return;
    }
    while (device.inputImages.size() <= int(current))
        device.inputImages.append(SCameraInputImages());
    SCameraInputImages &images = device.inputImages[int(current)];
    images.framePending = true;
    m_Converter->StoreFrame(id, current, frameNumber, data);

    bool full = !images.fullRendered;
    bool half = false;
    bool thumbnail = false;
    for (const SCameraViewer &viewer : qAsConst(device.viewers)) {
        if (!viewer.painted || viewer.input != current)
            continue;
        const int size = GetSizeClass(viewer.width);
        full = full || size == 640;
        half = half || size == 320;
        thumbnail = thumbnail || size < 320;
    }
    if (full) {
        m_Converter->SoftwareRenderFull(id, true);
        images.framePending = false;
        images.fullRendered = true;
        RestartRenderTimer(m_RenderPeriod);
    } else if (half) {
        m_Converter->SoftwareRenderHalf(id, true);
        RestartRenderTimer(m_RenderPeriod);
    } else if (thumbnail) {
        m_Converter->SoftwareRenderThumbnail(id, true);
        RestartRenderTimer(m_RenderPeriod);
    } else {
        // No painted viewer watches this input. The frame stays pending in the converter, for
        // SetViewerPainted or OnNotifyScreenShot to have it converted later, and the timer slows
        // to 1000 ms.
        RestartRenderTimer(IdleRenderPeriod);
    }
    device.renderDue = false;
    ShowPausedInputs(device);
    m_CaptureInterface->CameraPutFrame(id, frameNumber);
}

void TCameraManager::ShowPausedInputs(SCameraDevice &device)
{
    const unsigned current = device.currentInput;
    for (int i = 0; i < device.inputImages.size(); ++i) {
        SCameraInputImages &images = device.inputImages[i];
        if (unsigned(i) == current) {
            images.pauseDrawn = false;
            continue;
        }
        // The symbol is blended into the stored image itself, so it may go in only once; repeated
        // blending would thicken translucent parts. The full image gets none, and its viewers only
        // receive the paused flag.
        if (images.pauseDrawn)
            continue;
        images.pauseDrawn = true;
        QPainter half(&images.half);
        half.setCompositionMode(QPainter::CompositionMode_SourceOver);
        half.drawImage(QPoint(0, 0), m_PauseMiniImage);
        half.end();
        QPainter thumbnail(&images.thumbnail);
        thumbnail.setCompositionMode(QPainter::CompositionMode_SourceOver);
        thumbnail.drawImage(QPoint(0, 0), m_PauseThumbnailImage);
    }
    const QVector<SCameraViewer> viewers = device.viewers;
    for (const SCameraViewer &viewer : viewers) {
        if (viewer.input == current || int(viewer.input) >= device.inputImages.size())
            continue;
        viewer.widget->ShowFrame(StoredImage(device.inputImages[int(viewer.input)], viewer.width), 0, true);
    }
}

// Handles frames that arrive as finished images: they skip the converter and the render period,
// and each is scaled and shown at once.
void TCameraManager::OnCameraFrameReady(unsigned long id, QImage image, unsigned long frameNumber)
{
    const auto found = m_Devices.find(id);
    if (found == m_Devices.end() || !m_Initialised)
        return;
    SCameraDevice &device = *found;
    const unsigned current = device.currentInput;
    while (device.inputImages.size() <= int(current))
        device.inputImages.append(SCameraInputImages());
    bool madeHalf = false;
    bool madeThumbnail = false;
    const QVector<SCameraViewer> viewers = device.viewers;
    for (const SCameraViewer &viewer : viewers) {
        if (viewer.input != current)
            continue;
        SCameraInputImages &images = m_Devices[id].inputImages[int(current)];
        QImage *shown = nullptr;
        switch (GetSizeClass(viewer.width)) {
        case 640:
            images.full = image;
            shown = &images.full;
            break;
        case 320:
            if (!madeHalf)
                images.half = image.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            madeHalf = true;
            shown = &images.half;
            break;
        default:
            if (!madeThumbnail)
                images.thumbnail = image.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            madeThumbnail = true;
            shown = &images.thumbnail;
            break;
        }
        viewer.widget->ShowFrame(shown, frameNumber, false);
    }
    m_CaptureInterface->CameraPutFrame(id, frameNumber);
    // Looked up again, since showing frames runs widget code that may have changed the table.
    const auto again = m_Devices.find(id);
    if (again != m_Devices.end())
        ShowPausedInputs(*again);
}

void TCameraManager::OnCameraRenderTimeout()
{
    for (SCameraDevice &device : m_Devices)
        device.renderDue = true;
}

namespace {

enum class EImageKind
{
    Thumbnail,
    Half,
    Full,
};

} // namespace

static void DeliverConverted(QHash<unsigned long, SCameraDevice> &devices, unsigned long uid, unsigned input,
                             const QImage &image, unsigned long frame, EImageKind kind)
{
    const auto found = devices.find(uid);
    if (found == devices.end())
        return;
    while (found->inputImages.size() <= int(input))
        found->inputImages.append(SCameraInputImages());
    // The images are chosen by the input the frame was taken from, which may no longer be the
    // captured one when the result arrives.
    SCameraInputImages &images = found->inputImages[int(input)];
    QImage *stored = kind == EImageKind::Full ? &images.full : kind == EImageKind::Half ? &images.half : &images.thumbnail;
    *stored = image;
    // The fresh picture has no pause symbol. If its input is no longer captured, ShowPausedInputs
    // draws the symbol again on its next call.
    images.pauseDrawn = false;
    const QVector<SCameraViewer> viewers = found->viewers;
    for (const SCameraViewer &viewer : viewers) {
        if (viewer.input != input)
            continue;
        // Painted viewers above 320 take full images, painted ones up to 320 take half images, and
        // those up to 160 take thumbnails whether painted or not. So a painted viewer of 160
        // accepts both half images and thumbnails.
        const bool wanted = kind == EImageKind::Full   ? viewer.painted && viewer.width > 320
                            : kind == EImageKind::Half ? viewer.painted && viewer.width <= 320
                                                       : viewer.width <= 160;
        if (!wanted)
            continue;
        // A viewer may have gone with an earlier one; the stored image is still the record's.
        const auto current = devices.find(uid);
        if (current == devices.end())
            return;
        SCameraInputImages &now = current->inputImages[int(input)];
        viewer.widget->ShowFrame(kind == EImageKind::Full ? &now.full : kind == EImageKind::Half ? &now.half : &now.thumbnail,
                                 frame, false);
    }
}

void TCameraManager::OnThumbnailReady(unsigned long uid, unsigned input, QImage image, unsigned long frame)
{
    // Results still queued when the table was reset are dropped here.
    if (m_Initialised)
        DeliverConverted(m_Devices, uid, input, image, frame, EImageKind::Thumbnail);
}

void TCameraManager::OnHalfReady(unsigned long uid, unsigned input, QImage image, unsigned long frame)
{
    if (m_Initialised)
        DeliverConverted(m_Devices, uid, input, image, frame, EImageKind::Half);
}

void TCameraManager::OnFullReady(unsigned long uid, unsigned input, QImage image, unsigned long frame)
{
    if (m_Initialised)
        DeliverConverted(m_Devices, uid, input, image, frame, EImageKind::Full);
}

// When a screenshot starts, requests a full-size conversion for each camera whose latest stored
// frame has not had one. The stored full image is not yet updated on return; the result arrives
// later through OnFullReady.
void TCameraManager::OnNotifyScreenShot(bool started)
{
    if (!started || !m_Initialised)
        return;
    for (auto device = m_Devices.begin(); device != m_Devices.end(); ++device) {
        if (int(device->currentInput) >= device->inputImages.size())
            continue;
        SCameraInputImages &images = device->inputImages[int(device->currentInput)];
        if (images.framePending && images.fullRendered) {
            m_Converter->SoftwareRenderFull(device.key(), false);
            images.framePending = false;
        }
    }
}
