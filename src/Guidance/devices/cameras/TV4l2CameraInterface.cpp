/*
 * Finds a video device, streams YUYV frames from it through memory-mapped V4L2 buffers and lends
 * them out one at a time. The public calls only queue their Private counterparts or read the
 * feature tables, so device work stays in the interface's thread. A timer runs OnCheckCameras,
 * which adds or removes the camera record; after that the order is setup (open), start (map and
 * stream), stop (unmap) and unsetup (close). While streaming, a socket notifier calls capFrame,
 * which fills m_FrameBuffer and emits it. No further frame is emitted until CameraPutFrame gives
 * that one back.
 */
#include "TV4l2CameraInterface.h"

#include "CameraInputSwitch.h"
#include "TSystemRoot.h"
#include "TV4l2DeviceCalls.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>

namespace {

// Ids are the device number plus this: /dev/video0 is camera 100 and /dev/video3 is camera 103.
constexpr unsigned long FirstDeviceId = 100;
const QString SysfsRoot = QStringLiteral("/sys/devices/pci0000:00");
// The format the message names: the four characters YUY2, as the video layer calls YUYV.
constexpr unsigned RequestedFormatName = 0x32595559;

// A signal can interrupt any ioctl; it is then simply issued again.
int Xioctl(int fd, unsigned long request, void *argument)
{
    int result;
    do {
        result = TV4l2DeviceCalls::Current().Ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    // On any other failure errno is left as the call set it; CameraStartPrivate reads it to choose
    // its message, so nothing may come in between.
    return result;
}

bool ValidFeature(ECameraFeatures feature)
{
    // Guards the indexing of the feature arrays; the cast to int lets a negative value be caught
    // as well.
    return int(feature) >= 0 && int(feature) < CameraFeatureCount;
}

v4l2_buffer CaptureBuffer(unsigned index)
{
    v4l2_buffer buffer;
    // Zeroed so that the driver gets no stray values in the flags and reserved fields.
    std::memset(&buffer, 0, sizeof buffer);
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    // Names the buffer for a query or a queue request; when dequeuing, the driver overwrites it
    // with the buffer it filled.
    buffer.index = index;
    return buffer;
}

} // namespace

TV4l2CameraInterface::TV4l2CameraInterface()
    : m_FrameBuffer(new unsigned char[FrameBytes]())
{
    for (auto &supported : m_Supported)
        supported.store(false);
    // The one feature supported from the start. The box version is switched on and off by
    // AddCamera, and the others stay unsupported.
    m_Supported[eColourEncoding].store(true);
    m_RangeMinimum[eColourEncoding] = 0;
    m_RangeMaximum[eColourEncoding] = 1;
    // Kept as the box versions were first given: nothing reads this range.
    m_RangeMinimum[eInterfaceBoxVersion] = 1;
    m_RangeMaximum[eInterfaceBoxVersion] = 0;
}

TV4l2CameraInterface::~TV4l2CameraInterface()
{
    // The thread works on the camera records and the frame buffer, so it must have ended before
    // they are freed.
    if (isRunning()) {
        Stop();
        wait();
    }
    qDeleteAll(m_Cameras);
    m_Cameras.clear();
    delete[] m_FrameBuffer;
}

QString TV4l2CameraInterface::DeviceNode(unsigned long id)
{
    // Signed arithmetic, so an id below the first gives a negative number rather than a huge one:
    // 99 becomes /dev/video-1.
    return QStringLiteral("/dev/video%1").arg(long(id) - long(FirstDeviceId));
}

void TV4l2CameraInterface::Initialise()
{
    // A second call must not create a second timer.
    if (m_Initialised)
        return;
    m_Initialised = true;
    m_CheckTimer = new QTimer(this);
    connect(m_CheckTimer, SIGNAL(timeout()), this, SLOT(OnCheckCameras()));
    // The first search happens when the timer first fires, one period from now, not at once.
    m_CheckTimer->start(CheckPeriodMs);
}

void TV4l2CameraInterface::Finalise()
{
    if (!m_Initialised)
        return;
    // Lowered first, so that a setup, start or input change still waiting in the queue does
    // nothing when it is delivered.
    m_Initialised = false;
    delete m_CheckTimer;
    m_CheckTimer = nullptr;
    // Each device is stopped and closed, but its record stays in the table and no CameraUnplugged
    // is sent.
    const QList<unsigned long> ids = m_Cameras.keys();
    for (unsigned long id : ids)
        CameraUnsetupPrivate(id);
}

// The calls of the manager's thread: answered from the tables, or queued for the device.

void TV4l2CameraInterface::CameraSetup(unsigned long id)
{
    // The method is looked up by name at run time, so renaming it or changing its arguments
    // without changing this call still compiles and then fails when called. Calls queued from one
    // thread run in the order they were made, which keeps setup ahead of start.
    QMetaObject::invokeMethod(this, "CameraSetupPrivate", Qt::QueuedConnection, Q_ARG(unsigned long, id));
}

void TV4l2CameraInterface::CameraUnsetup(unsigned long id)
{
    QMetaObject::invokeMethod(this, "CameraUnsetupPrivate", Qt::QueuedConnection, Q_ARG(unsigned long, id));
}

void TV4l2CameraInterface::CameraStart(unsigned long id, unsigned input, int x, int y, int width, int height,
                                       float frameRate, ECameraColour colour, bool greyscale)
{
    QMetaObject::invokeMethod(this, "CameraStartPrivate", Qt::QueuedConnection, Q_ARG(unsigned long, id),
                              Q_ARG(unsigned, input), Q_ARG(int, x), Q_ARG(int, y), Q_ARG(int, width),
                              Q_ARG(int, height), Q_ARG(float, frameRate), Q_ARG(ECameraColour, colour),
                              Q_ARG(bool, greyscale));
}

void TV4l2CameraInterface::CameraInput(unsigned long id, unsigned input, float frameRate, ECameraColour colour,
                                       bool greyscale)
{
    QMetaObject::invokeMethod(this, "CameraInputPrivate", Qt::QueuedConnection, Q_ARG(unsigned long, id),
                              Q_ARG(unsigned, input), Q_ARG(float, frameRate), Q_ARG(ECameraColour, colour),
                              Q_ARG(bool, greyscale));
}

void TV4l2CameraInterface::CameraStop(unsigned long id)
{
    QMetaObject::invokeMethod(this, "CameraStopPrivate", Qt::QueuedConnection, Q_ARG(unsigned long, id));
}

void TV4l2CameraInterface::CameraPutFrame(unsigned long id, unsigned long frame)
{
    QMetaObject::invokeMethod(this, "CameraPutFramePrivate", Qt::QueuedConnection, Q_ARG(unsigned long, id),
                              Q_ARG(unsigned long, frame));
}

bool TV4l2CameraInterface::CameraFeatureSupported(unsigned long, ECameraFeatures feature)
{
    // Answered at once in the caller's thread, which is why the flags are atomic: AddCamera
    // changes one from the interface's thread. The id plays no part, as the flags belong to the
    // interface and not to a camera.
    return ValidFeature(feature) && m_Supported[feature].load();
}

void TV4l2CameraInterface::CameraFeatureRange(unsigned long, ECameraFeatures feature, int *minimum, int *maximum)
{
    // An unknown feature gives 0 to 0, and either pointer may be null.
    const bool valid = ValidFeature(feature);
    if (minimum)
        *minimum = valid ? m_RangeMinimum[feature] : 0;
    if (maximum)
        *maximum = valid ? m_RangeMaximum[feature] : 0;
}

void TV4l2CameraInterface::CameraFeatureRange(unsigned long, ECameraFeatures feature, float *minimum,
                                              float *maximum)
{
    const bool valid = ValidFeature(feature);
    if (minimum)
        *minimum = valid ? float(m_RangeMinimum[feature]) : 0.0f;
    if (maximum)
        *maximum = valid ? float(m_RangeMaximum[feature]) : 0.0f;
}

void TV4l2CameraInterface::CameraFeatureSetInt(unsigned long id, ECameraFeatures feature, int value)
{
    QMetaObject::invokeMethod(this, "CameraFeatureSetIntPrivate", Qt::QueuedConnection, Q_ARG(unsigned long, id),
                              Q_ARG(ECameraFeatures, feature), Q_ARG(int, value));
}

void TV4l2CameraInterface::CameraFeatureSetFloat(unsigned long id, ECameraFeatures feature, float value)
{
    QMetaObject::invokeMethod(this, "CameraFeatureSetFloatPrivate", Qt::QueuedConnection,
                              Q_ARG(unsigned long, id), Q_ARG(ECameraFeatures, feature), Q_ARG(float, value));
}

void TV4l2CameraInterface::CameraFeatureSetBool(unsigned long id, ECameraFeatures feature, bool value)
{
    QMetaObject::invokeMethod(this, "CameraFeatureSetBoolPrivate", Qt::QueuedConnection, Q_ARG(unsigned long, id),
                              Q_ARG(ECameraFeatures, feature), Q_ARG(bool, value));
}

// Plugging and unplugging.

void TV4l2CameraInterface::OnCheckCameras()
{
    // RemoveCamera takes the entry out of the table, which invalidates the iterator, so the search
    // starts afresh after each removal until no node is missing.
    for (;;) {
        auto vanished = std::find_if(m_Cameras.cbegin(), m_Cameras.cend(), [](const SV4l2Camera *camera) {
            return !QFile::exists(TSystemRoot::Resolve(DeviceNode(camera->id)));
        });
        if (vanished == m_Cameras.cend())
            break;
        RemoveCamera(vanished.key());
    }
    // A new camera is looked for only while none is held. So there is one record at a time, and
    // the single m_FrameBuffer never has to serve two cameras.
    if (!m_Cameras.isEmpty())
        return;
    // The lowest-numbered node present wins: with video1 and video2 there, camera 101 is announced
    // and video2 is left alone.
    for (int n = 0; n < DeviceNodes; ++n) {
        const unsigned long id = FirstDeviceId + unsigned(n);
        if (!QFile::exists(TSystemRoot::Resolve(DeviceNode(id))) || m_Cameras.contains(id))
            continue;
        const SV4l2Camera *camera = AddCamera(id, n);
        // Announced with two inputs when driven directly, four when a switch device was found.
        emit CameraPlugged(id, camera->switchDevice.isEmpty() ? 2 : 4);
        return;
    }
}

SV4l2Camera *TV4l2CameraInterface::AddCamera(unsigned long id, int deviceNumber)
{
    auto *camera = new SV4l2Camera;
    camera->id = id;
    // Cleared before the search, since a camera held earlier may have had a switch box and this
    // one may not.
    m_Supported[eInterfaceBoxVersion].store(false);
    QVector<QString> serialPorts;
    const QString videoPath = FindSysfsNode(SysfsRoot, QStringLiteral("video%1").arg(deviceNumber), serialPorts);
    for (const QString &serialPath : qAsConst(serialPorts)) {
        // The first serial port on the same USB branch as the video device is taken as its input
        // switch. A port path ending in ttyUSB0 gives /dev/ttyUSB0. Without a match switchDevice
        // stays empty, which the other methods read as no switch.
        if (SameUsbBranch(videoPath, serialPath)) {
            camera->switchDevice = QStringLiteral("/dev/") + QDir(serialPath).dirName();
            m_Supported[eInterfaceBoxVersion].store(true);
            break;
        }
    }
    delete m_Cameras.value(id, nullptr);
    m_Cameras.insert(id, camera);
    return camera;
}

void TV4l2CameraInterface::RemoveCamera(unsigned long id)
{
    if (!m_Cameras.contains(id))
        return;
    // Stream and descriptor are released while the record still exists, because both calls look it
    // up by id.
    CameraStopPrivate(id);
    CameraUnsetupPrivate(id);
    delete m_Cameras.take(id);
    // Sent last, when the id is no longer in the table.
    emit CameraUnplugged(id);
}

// Device work, in the interface's thread.

void TV4l2CameraInterface::CameraSetupPrivate(unsigned long id)
{
    SV4l2Camera *camera = m_Cameras.value(id, nullptr);
    // A descriptor of -1 marks a closed device, so a repeated setup leaves the open one alone.
    if (!m_Initialised || !camera || camera->fd != -1)
        return;
    const QByteArray path = QFile::encodeName(TSystemRoot::Resolve(DeviceNode(id)));
    const int fd = TV4l2DeviceCalls::Current().Open(path.constData(), O_RDWR);
    if (fd == -1)
        return;
    v4l2_capability capability;
    std::memset(&capability, 0, sizeof capability);
    if (Xioctl(fd, VIDIOC_QUERYCAP, &capability) == -1) {
        TV4l2DeviceCalls::Current().Close(fd);
        return;
    }
    // The record is changed only after the query has succeeded; after a failure it still counts as
    // closed and setup can be tried again.
    camera->capability = capability;
    camera->streaming = false;
    camera->fd = fd;
    camera->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    // Kept off until CameraStartPrivate has the stream running, so capFrame is not called for a
    // device that is not capturing.
    camera->notifier->setEnabled(false);
    connect(camera->notifier, SIGNAL(activated(int)), this, SLOT(capFrame(int)));
}

bool TV4l2CameraInterface::SelectCaptureInput(SV4l2Camera &camera)
{
    // The driver's index is the reverse of the flag: flag 0 selects driver input 1, and any other
    // flag selects driver input 0.
    int index = camera.inputFlag == 0 ? 1 : 0;
    return Xioctl(camera.fd, VIDIOC_S_INPUT, &index) != -1;
}

bool TV4l2CameraInterface::ApplyStandardAndInput(SV4l2Camera &camera)
{
    v4l2_std_id standard = camera.standard;
    // Both requests are made before the results are combined, so the input is selected even when
    // the driver refuses the standard.
    const bool standardSet = Xioctl(camera.fd, VIDIOC_S_STD, &standard) != -1;
    const bool inputSet = SelectCaptureInput(camera);
    return standardSet && inputSet;
}

int TV4l2CameraInterface::MappedBuffers(const SV4l2Camera &camera)
{
    // The driver writes the number it granted into the request, and that may be fewer or more than
    // asked. Code that indexes camera.buffers must stay below this limit.
    return int(std::min<unsigned>(camera.bufferRequest.count, SV4l2Camera::BufferCount));
}

void TV4l2CameraInterface::CameraStartPrivate(unsigned long id, unsigned input, int, int, int width, int height,
                                              float, ECameraColour colour, bool)
{
    // The position, frame rate and greyscale arguments are ignored. Input and standard are
    // recorded before the checks on the device, so they are kept even when it is closed or already
    // streaming. After that the order is fixed: format, standard and input, buffers requested,
    // mapped and queued, then stream on. A step that fails ends the start with streaming still
    // false.
    SV4l2Camera *camera = m_Cameras.value(id, nullptr);
    if (!m_Initialised || !camera)
        return;
    camera->input = input;
    if (camera->switchDevice.isEmpty()) {
        camera->inputFlag = int(input);
    } else {
        // With a switch box the box picks the camera, and the capture input depends on its version
        // alone: version 1 gives flag 1 and so driver input 0, any other version gives driver
        // input 1.
        camera->inputFlag = camera->boxVersion == 1 ? 1 : 0;
        SelectSwitchInput(camera->switchDevice, input);
    }
    // A new start does not wait for a frame lent out before it.
    camera->frameOutstanding = false;
    // Any other colour value leaves the standard already held.
    if (colour == ePAL)
        camera->standard = V4L2_STD_PAL;
    else if (colour == eNTSC)
        camera->standard = V4L2_STD_NTSC;
    if (camera->fd == -1 || camera->streaming || !(camera->capability.capabilities & V4L2_CAP_STREAMING))
        return;

    v4l2_format format;
    std::memset(&format, 0, sizeof format);
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = unsigned(width);
    format.fmt.pix.height = unsigned(height);
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    format.fmt.pix.bytesperline = 0;
    if (Xioctl(camera->fd, VIDIOC_S_FMT, &format) == -1) {
        if (errno == EINVAL)
            std::fprintf(stderr, "Can't set the requested format 0x%08X\n", RequestedFormatName);
        else
            std::perror("ioctl(VIDIOC_S_FMT)");
        return;
    }
    camera->format = format;
    // The driver may adjust what was asked for, so its current format is read back. If that fails,
    // the record keeps what the set request returned.
    Xioctl(camera->fd, VIDIOC_G_FMT, &camera->format);
    if (!ApplyStandardAndInput(*camera))
        return;

    v4l2_requestbuffers request;
    std::memset(&request, 0, sizeof request);
    request.count = SV4l2Camera::BufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Xioctl(camera->fd, VIDIOC_REQBUFS, &request) == -1)
        return;
    // Must be stored before MappedBuffers is called, which reads the count from it.
    camera->bufferRequest = request;
    // A driver that grants more buffers than the record holds keeps the rest unused.
    const int buffers = MappedBuffers(*camera);
    for (int i = 0; i < buffers; ++i) {
        v4l2_buffer buffer = CaptureBuffer(unsigned(i));
        if (Xioctl(camera->fd, VIDIOC_QUERYBUF, &buffer) == -1)
            return;
        void *start = TV4l2DeviceCalls::Current().Mmap(buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED,
                                                       camera->fd, off_t(buffer.m.offset));
        if (start == MAP_FAILED)
            return;
        camera->buffers[i].start = start;
        camera->buffers[i].length = buffer.length;
    }
    // The buffers are queued before the stream is switched on, so the driver has somewhere to put
    // the first frames.
    for (int i = 0; i < buffers; ++i) {
        v4l2_buffer buffer = CaptureBuffer(unsigned(i));
        if (Xioctl(camera->fd, VIDIOC_QBUF, &buffer) == -1)
            return;
    }
    camera->frameCount = 0;
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Xioctl(camera->fd, VIDIOC_STREAMON, &type) == -1)
        return;
    // Frames are listened for only now that the stream is on; capFrame ignores a camera whose
    // streaming flag is not set.
    camera->notifier->setEnabled(true);
    camera->streaming = true;
}

void TV4l2CameraInterface::capFrame(int fd)
{
    // The notifier hands over just a descriptor, so the camera is found by it. A notification that
    // arrives after the stream was stopped finds nothing and is dropped.
    auto found = std::find_if(m_Cameras.cbegin(), m_Cameras.cend(), [fd](const SV4l2Camera *camera) {
        return camera->streaming && camera->fd == fd;
    });
    if (found == m_Cameras.cend())
        return;
    SV4l2Camera *camera = *found;
    v4l2_buffer buffer = CaptureBuffer(0);
    if (Xioctl(fd, VIDIOC_DQBUF, &buffer) == -1) {
        // Unplugged or broken: closed now, dropped once its node has gone.
        CameraStopPrivate(camera->id);
        CameraUnsetupPrivate(camera->id);
        return;
    }
    // Counts every frame taken from the driver, also those not passed on. If frame 5 is lent out
    // while 6 and 7 arrive and is then returned, the receiver sees 5 followed by 8.
    ++camera->frameCount;
    // Straight back to the driver, so that it always holds every buffer.
    v4l2_buffer requeue = CaptureBuffer(buffer.index);
    if (Xioctl(fd, VIDIOC_QBUF, &requeue) == -1) {
        std::perror("ioctl(VIDIOC_QBUF_)");
        return;
    }
    // While the receiver holds m_FrameBuffer it must not be overwritten, so the new frame is
    // skipped. The index check keeps out buffers beyond those mapped.
    if (camera->frameOutstanding || buffer.index >= unsigned(MappedBuffers(*camera)))
        return;
    const SV4l2Camera::SBuffer &mapped = camera->buffers[buffer.index];
    if (!mapped.start)
        return;
    // A driver that changed the format hands over less than a full frame: the rest is black.
    const size_t copied = std::min<size_t>(mapped.length, FrameBytes);
    std::memcpy(m_FrameBuffer, mapped.start, copied);
    std::memset(m_FrameBuffer + copied, 0, FrameBytes - copied);
    // Set before the signal goes out; CameraPutFramePrivate or a new start clears it.
    camera->frameOutstanding = true;
    emit CameraFrameReady(camera->id, m_FrameBuffer, camera->frameCount);
}

void TV4l2CameraInterface::CameraPutFramePrivate(unsigned long id, unsigned long)
{
    SV4l2Camera *camera = m_Cameras.value(id, nullptr);
    // The frame number is not compared: any return frees the buffer for the next frame.
    if (m_Initialised && camera)
        camera->frameOutstanding = false;
}

void TV4l2CameraInterface::CameraInputPrivate(unsigned long id, unsigned input, float, ECameraColour colour, bool)
{
    SV4l2Camera *camera = m_Cameras.value(id, nullptr);
    if (!m_Initialised || !camera)
        return;
    // Numbering starts again with each call, even when the input stays the same, so the next frame
    // is number 1.
    camera->frameCount = 0;
    // Zero stands for a colour that is neither PAL nor NTSC, and leaves the standard as it is.
    const v4l2_std_id standard = colour == ePAL ? V4L2_STD_PAL : colour == eNTSC ? V4L2_STD_NTSC : 0;
    if (standard != 0 && camera->standard != standard) {
        camera->standard = standard;
        ApplyStandardAndInput(*camera);
    }
    // Comes after the standard, so a new standard takes effect even when the input does not
    // change.
    if (input == camera->input)
        return;
    camera->input = input;
    // The switch box changes the picture by itself, so the driver's input stays put. Without a box
    // the driver is told only while streaming; otherwise CameraStartPrivate sets the flag from its
    // own input.
    if (!camera->switchDevice.isEmpty()) {
        SelectSwitchInput(camera->switchDevice, input);
    } else if (camera->streaming) {
        camera->inputFlag = int(input);
        SelectCaptureInput(*camera);
    }
}

void TV4l2CameraInterface::CameraFeatureSetIntPrivate(unsigned long id, ECameraFeatures feature, int value)
{
    if (id == AllCameras) {
        // Applies the setting to each known camera by calling itself with that camera's id; with
        // none known, nothing happens.
        const QList<unsigned long> ids = m_Cameras.keys();
        for (unsigned long known : ids)
            CameraFeatureSetIntPrivate(known, feature, value);
        return;
    }
    SV4l2Camera *camera = m_Cameras.value(id, nullptr);
    if (!camera)
        return;
    if (feature == eColourEncoding) {
        const v4l2_std_id standard = value == ePAL ? V4L2_STD_PAL : value == eNTSC ? V4L2_STD_NTSC : 0;
        if (standard != 0 && camera->standard != standard) {
            camera->standard = standard;
            ApplyStandardAndInput(*camera);
        }
    } else if (feature == eInterfaceBoxVersion) {
        // Stored even when the device is idle, because CameraStartPrivate derives the flag from it
        // again. The driver is told at once only if a stream is running behind a switch box.
        camera->boxVersion = value;
        camera->inputFlag = value == 1 ? 1 : 0;
        if (camera->streaming && !camera->switchDevice.isEmpty())
            SelectCaptureInput(*camera);
    }
}

void TV4l2CameraInterface::CameraFeatureSetFloatPrivate(unsigned long id, ECameraFeatures feature, float value)
{
    // The fraction is dropped towards zero, so 1.9 is handled as 1.
    CameraFeatureSetIntPrivate(id, feature, int(value));
}

void TV4l2CameraInterface::CameraFeatureSetBoolPrivate(unsigned long id, ECameraFeatures feature, bool value)
{
    CameraFeatureSetIntPrivate(id, feature, value ? 0 : 1);
}

void TV4l2CameraInterface::CameraStopPrivate(unsigned long id)
{
    SV4l2Camera *camera = m_Cameras.value(id, nullptr);
    // Makes a second stop harmless, which RemoveCamera relies on: it calls this directly and again
    // through CameraUnsetupPrivate.
    if (!camera || camera->fd == -1 || !camera->streaming)
        return;
    camera->streaming = false;
    // Silenced before the stream goes off, so no further notification is raised for it.
    camera->notifier->setEnabled(false);
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Xioctl(camera->fd, VIDIOC_STREAMOFF, &type);
    // Unmapped only after the stream is off, when the driver has stopped filling the buffers. Each
    // entry is reset because a null start means not mapped, both here and in capFrame. The
    // descriptor stays open, so the camera can be started again without another setup.
    for (auto &buffer : camera->buffers) {
        if (buffer.start)
            TV4l2DeviceCalls::Current().Munmap(buffer.start, buffer.length);
        buffer = SV4l2Camera::SBuffer();
    }
}

void TV4l2CameraInterface::CameraUnsetupPrivate(unsigned long id)
{
    SV4l2Camera *camera = m_Cameras.value(id, nullptr);
    if (!camera)
        return;
    // Stopping needs the open descriptor, so it comes before the close.
    CameraStopPrivate(id);
    if (camera->fd == -1)
        return;
    TV4l2DeviceCalls::Current().Close(camera->fd);
    // Marks the device closed, which lets CameraSetupPrivate open it again.
    camera->fd = -1;
    // The notifier may be the one whose signal is being served (a failed dequeue).
    camera->notifier->setEnabled(false);
    camera->notifier->deleteLater();
    camera->notifier = nullptr;
}
