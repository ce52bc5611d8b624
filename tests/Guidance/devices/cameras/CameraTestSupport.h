#ifndef CAMERATESTSUPPORT_H
#define CAMERATESTSUPPORT_H

#include "TCameraInterface.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>
#include <QStringList>

#include <utility>
#include <functional>

// Records what a camera interface announces, in the receiving (test) thread. With
// putBack, each raw frame is given back to the camera as a consumer does.
class CameraSignals : public QObject
{
    Q_OBJECT

public:
    explicit CameraSignals(TCameraInterface *camera, bool putBack = false);

    struct SFrame
    {
        unsigned long id = 0;
        unsigned long number = 0;
        QByteArray bytes;
    };

    QVector<std::pair<unsigned long, unsigned>> plugged;
    QVector<unsigned long> unplugged;
    QVector<SFrame> frames;
    // Plugged as "+id/inputs", unplugged as "-id", in order.
    QStringList events;

private slots:
    void OnPlugged(unsigned long id, unsigned inputs);
    void OnUnplugged(unsigned long id);
    void OnFrame(unsigned long id, unsigned char *frame, unsigned long number);

private:
    TCameraInterface *m_Camera;
    bool m_PutBack;
};

// Runs fn in object's thread and waits for it.
void RunIn(QObject *object, const std::function<void()> &fn);

// A YUYV frame whose every byte is value.
QByteArray FlatFrame(char value, int bytes = TCameraInterface::FrameBytes);

#endif
