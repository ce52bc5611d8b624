#include "CameraTestSupport.h"

CameraSignals::CameraSignals(TCameraInterface *camera, bool putBack)
    : m_Camera(camera)
    , m_PutBack(putBack)
{
    connect(camera, SIGNAL(CameraPlugged(unsigned long, unsigned int)), this,
            SLOT(OnPlugged(unsigned long, unsigned int)));
    connect(camera, SIGNAL(CameraUnplugged(unsigned long)), this, SLOT(OnUnplugged(unsigned long)));
    connect(camera, SIGNAL(CameraFrameReady(unsigned long, unsigned char *, unsigned long)), this,
            SLOT(OnFrame(unsigned long, unsigned char *, unsigned long)));
}

void CameraSignals::OnPlugged(unsigned long id, unsigned inputs)
{
    plugged.append({id, inputs});
    events << QStringLiteral("+%1/%2").arg(id).arg(inputs);
}

void CameraSignals::OnUnplugged(unsigned long id)
{
    unplugged.append(id);
    events << QStringLiteral("-%1").arg(id);
}

void CameraSignals::OnFrame(unsigned long id, unsigned char *frame, unsigned long number)
{
    frames.append({id, number, QByteArray(reinterpret_cast<const char *>(frame), TCameraInterface::FrameBytes)});
    if (m_PutBack)
        m_Camera->CameraPutFrame(id, number);
}

void RunIn(QObject *object, const std::function<void()> &fn)
{
    QMetaObject::invokeMethod(object, fn, Qt::BlockingQueuedConnection);
}

QByteArray FlatFrame(char value, int bytes)
{
    return QByteArray(bytes, value);
}
