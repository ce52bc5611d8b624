#ifndef FAKEV4L2DEVICE_H
#define FAKEV4L2DEVICE_H

#include "TV4l2DeviceCalls.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>

#include <deque>
#include <map>
#include <vector>

// A capture device under the interface's system calls for the object's lifetime: each
// open gives a pipe that turns readable once per pushed frame while streaming; the
// buffers are plain memory of the granted size; every ioctl is logged by name.
class FakeV4l2Device : public TV4l2DeviceCalls
{
public:
    FakeV4l2Device();
    ~FakeV4l2Device() override;

    int Open(const char *path, int flags) override;
    int Close(int fd) override;
    int Ioctl(int fd, unsigned long request, void *argument) override;
    void *Mmap(size_t length, int protection, int flags, int fd, off_t offset) override;
    int Munmap(void *start, size_t length) override;

    // What the driver grants from then on.
    void SetGrantedBuffers(unsigned count);
    void SetGrantedSize(unsigned width, unsigned height);
    void FailFormat(int error);
    void FailNextDequeue();

    // Fills the next buffer the driver holds and makes the device readable; false when
    // no device streams or the driver holds no buffer.
    bool PushFrame(const QByteArray &frame);
    // Frames the interface has taken from the driver.
    int Dequeued() const;
    bool IsOpen() const;

    QStringList Log() const;
    void ClearLog();

private:
    struct SNode
    {
        int readFd = -1;
        int writeFd = -1;
        bool streaming = false;
        std::vector<QByteArray> buffers;
        std::deque<unsigned> queued;
        std::deque<unsigned> filled;
    };
    SNode *Find(int fd);

    mutable QMutex m_Mutex;
    std::map<int, SNode> m_Nodes;
    QStringList m_Log;
    unsigned m_GrantedBuffers = 4;
    unsigned m_Width = 640;
    unsigned m_Height = 480;
    int m_FormatError = 0;
    bool m_FailDequeue = false;
    int m_Dequeued = 0;
};

#endif
