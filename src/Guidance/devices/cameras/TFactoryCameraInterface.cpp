/*
 * Passes camera calls down to the interface that owns the camera and passes frames and plug events
 * up to whoever listens to the factory. The set of interfaces is fixed in the constructor, and
 * Initialise and Finalise start and end their threads. An id becomes usable when OnCameraPlugged
 * records its sender in m_Owners; from then on Owner finds the interface for each call. Calls for
 * an id without an owner do nothing, or answer false or a zero range. m_OwnersMutex guards the
 * owner table, while m_Interfaces needs no lock because it changes only in the constructor and
 * destructor.
 */
#include "TFactoryCameraInterface.h"

#include "TCameraManagerShared.h"

#include "EFeature.h"
#include "TAppFeatures.h"
#include "TV4l2CameraInterface.h"


TFactoryCameraInterface::TFactoryCameraInterface(TAppFeatures *features)
{
    // Without a feature object, or without the cameras feature, the list stays empty: the loops
    // below then do nothing and no id ever gets an owner.
    if (features && features->IsAvailable(CameraManagerShared::CamerasFeature))
        m_Interfaces.append(new TV4l2CameraInterface);
    for (TCameraInterface *camera : qAsConst(m_Interfaces)) {
        // Queued, because the signals come from the interfaces' own threads and the slots must run
        // in the factory's.
        connect(camera, SIGNAL(CameraFrameReady(unsigned long, QImage, unsigned long)), this,
                SLOT(OnCameraFrameReady(unsigned long, QImage, unsigned long)), Qt::QueuedConnection);
        // Only the pointer travels through the queue, not the pixels. The V4L2 interface leaves
        // its buffer untouched until CameraPutFrame, so a receiver must hand each frame back to
        // get the next.
        connect(camera, SIGNAL(CameraFrameReady(unsigned long, unsigned char *, unsigned long)), this,
                SLOT(OnCameraFrameReady(unsigned long, unsigned char *, unsigned long)), Qt::QueuedConnection);
        connect(camera, SIGNAL(CameraPlugged(unsigned long, unsigned int)), this,
                SLOT(OnCameraPlugged(unsigned long, unsigned int)), Qt::QueuedConnection);
        connect(camera, SIGNAL(CameraUnplugged(unsigned long)), this, SLOT(OnCameraUnplugged(unsigned long)),
                Qt::QueuedConnection);
    }
}

TFactoryCameraInterface::~TFactoryCameraInterface()
{
    // An interface may still be running here; the V4L2 one stops and waits for its thread in its
    // own destructor.
    qDeleteAll(m_Interfaces);
    m_Interfaces.clear();
    QMutexLocker locker(&m_OwnersMutex);
    m_Owners.clear();
}

void TFactoryCameraInterface::Initialise()
{
    for (TCameraInterface *camera : qAsConst(m_Interfaces))
        camera->start(QThread::InheritPriority);
}

void TFactoryCameraInterface::Finalise()
{
    // One interface after the other: each thread has ended before the next is told to stop, so
    // none is running when this returns.
    for (TCameraInterface *camera : qAsConst(m_Interfaces)) {
        camera->Stop();
        camera->wait();
    }
}

TCameraInterface *TFactoryCameraInterface::Owner(unsigned long id) const
{
    // The lock covers just the table lookup and is released before the caller uses the result, so
    // an interface is never called with the mutex held.
    TCameraInterface *owner = nullptr;
    {
        QMutexLocker locker(&m_OwnersMutex);
        owner = m_Owners.value(id, nullptr);
    }
    // The pointer found is compared with the list, not followed, so an entry for an interface that
    // is no longer held gives null.
    return owner && m_Interfaces.contains(owner) ? owner : nullptr;
}

void TFactoryCameraInterface::OnCameraFrameReady(unsigned long id, QImage frame, unsigned long frameNumber)
{
    emit CameraFrameReady(id, frame, frameNumber);
}

void TFactoryCameraInterface::OnCameraFrameReady(unsigned long id, unsigned char *frame, unsigned long frameNumber)
{
    emit CameraFrameReady(id, frame, frameNumber);
}

void TFactoryCameraInterface::OnCameraPlugged(unsigned long id, unsigned inputs)
{
    // sender() tells which interface announced the camera. If an id is announced again, the latest
    // sender replaces the earlier one.
    if (auto *owner = qobject_cast<TCameraInterface *>(sender())) {
        QMutexLocker locker(&m_OwnersMutex);
        m_Owners.insert(id, owner);
    }
    // Emitted after the owner is recorded and the lock released, so a receiver that calls
    // CameraSetup at once already finds the owner.
    emit CameraPlugged(id, inputs);
}

void TFactoryCameraInterface::OnCameraUnplugged(unsigned long id)
{
    // The owner stays recorded: calls for the camera still reach it and do nothing there.
    emit CameraUnplugged(id);
}

void TFactoryCameraInterface::CameraSetup(unsigned long id)
{
    if (TCameraInterface *owner = Owner(id))
        owner->CameraSetup(id);
}

void TFactoryCameraInterface::CameraUnsetup(unsigned long id)
{
    if (TCameraInterface *owner = Owner(id))
        owner->CameraUnsetup(id);
}

void TFactoryCameraInterface::CameraStart(unsigned long id, unsigned input, int x, int y, int width, int height,
                                          float frameRate, ECameraColour colour, bool greyscale)
{
    if (TCameraInterface *owner = Owner(id))
        owner->CameraStart(id, input, x, y, width, height, frameRate, colour, greyscale);
}

void TFactoryCameraInterface::CameraInput(unsigned long id, unsigned input, float frameRate, ECameraColour colour,
                                          bool greyscale)
{
    if (TCameraInterface *owner = Owner(id))
        owner->CameraInput(id, input, frameRate, colour, greyscale);
}

void TFactoryCameraInterface::CameraStop(unsigned long id)
{
    if (TCameraInterface *owner = Owner(id))
        owner->CameraStop(id);
}

// Reaches the interface that lent the frame, which then may fill its buffer again.
void TFactoryCameraInterface::CameraPutFrame(unsigned long id, unsigned long frame)
{
    if (TCameraInterface *owner = Owner(id))
        owner->CameraPutFrame(id, frame);
}

bool TFactoryCameraInterface::CameraFeatureSupported(unsigned long id, ECameraFeatures feature)
{
    if (id == NoCamera)
        return false;
    // Asks the interfaces themselves, so this can answer before any camera has been plugged in.
    if (id == AllCameras) {
        bool supported = false;
        // The call stands left of the ||, so every interface is asked even after one has said yes.
        for (TCameraInterface *camera : qAsConst(m_Interfaces))
            supported = camera->CameraFeatureSupported(feature) || supported;
        return supported;
    }
    TCameraInterface *owner = Owner(id);
    return owner && owner->CameraFeatureSupported(id, feature);
}

void TFactoryCameraInterface::CameraFeatureRange(unsigned long id, ECameraFeatures feature, int *minimum,
                                                 int *maximum)
{
    if (TCameraInterface *owner = Owner(id)) {
        owner->CameraFeatureRange(id, feature, minimum, maximum);
        return;
    }
    // With no owner the range is 0 to 0. Either pointer may be null here when the caller wants
    // just one end.
    if (minimum)
        *minimum = 0;
    if (maximum)
        *maximum = 0;
}

void TFactoryCameraInterface::CameraFeatureRange(unsigned long id, ECameraFeatures feature, float *minimum,
                                                 float *maximum)
{
    if (TCameraInterface *owner = Owner(id)) {
        owner->CameraFeatureRange(id, feature, minimum, maximum);
        return;
    }
    if (minimum)
        *minimum = 0;
    if (maximum)
        *maximum = 0;
}

void TFactoryCameraInterface::CameraFeatureSetInt(unsigned long id, ECameraFeatures feature, int value)
{
    if (id == NoCamera)
        return;
    // A setting for all cameras goes to every interface through the overload without an id, and
    // the owner table is not consulted.
    if (id == AllCameras) {
        for (TCameraInterface *camera : qAsConst(m_Interfaces))
            camera->CameraFeatureSetInt(feature, value);
    } else if (TCameraInterface *owner = Owner(id)) {
        owner->CameraFeatureSetInt(id, feature, value);
    }
}

void TFactoryCameraInterface::CameraFeatureSetFloat(unsigned long id, ECameraFeatures feature, float value)
{
    if (id == NoCamera)
        return;
    if (id == AllCameras) {
        for (TCameraInterface *camera : qAsConst(m_Interfaces))
            camera->CameraFeatureSetFloat(feature, value);
    } else if (TCameraInterface *owner = Owner(id)) {
        owner->CameraFeatureSetFloat(id, feature, value);
    }
}

void TFactoryCameraInterface::CameraFeatureSetBool(unsigned long id, ECameraFeatures feature, bool value)
{
    if (id == NoCamera)
        return;
    if (id == AllCameras) {
        for (TCameraInterface *camera : qAsConst(m_Interfaces))
            camera->CameraFeatureSetBool(feature, value);
    } else if (TCameraInterface *owner = Owner(id)) {
        owner->CameraFeatureSetBool(id, feature, value);
    }
}
