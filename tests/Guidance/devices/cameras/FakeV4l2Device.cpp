#include "FakeV4l2Device.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr off_t BufferOffsetStep = 4096;

} // namespace

FakeV4l2Device::FakeV4l2Device()
{
    Install(this);
}

FakeV4l2Device::~FakeV4l2Device()
{
    Install(nullptr);
    for (auto &node : m_Nodes) {
        ::close(node.second.readFd);
        ::close(node.second.writeFd);
    }
}

FakeV4l2Device::SNode *FakeV4l2Device::Find(int fd)
{
    const auto node = m_Nodes.find(fd);
    return node == m_Nodes.end() ? nullptr : &node->second;
}

int FakeV4l2Device::Open(const char *path, int)
{
    if (::access(path, F_OK) != 0) {
        errno = ENOENT;
        return -1;
    }
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return -1;
    QMutexLocker locker(&m_Mutex);
    SNode &node = m_Nodes[fds[0]];
    node.readFd = fds[0];
    node.writeFd = fds[1];
    m_Log << QStringLiteral("open %1").arg(QString::fromLocal8Bit(path).section(QLatin1Char('/'), -1));
    return fds[0];
}

int FakeV4l2Device::Close(int fd)
{
    QMutexLocker locker(&m_Mutex);
    SNode *node = Find(fd);
    if (!node) {
        errno = EBADF;
        return -1;
    }
    ::close(node->readFd);
    ::close(node->writeFd);
    m_Nodes.erase(fd);
    m_Log << QStringLiteral("close");
    return 0;
}

int FakeV4l2Device::Ioctl(int fd, unsigned long request, void *argument)
{
    QMutexLocker locker(&m_Mutex);
    SNode *node = Find(fd);
    if (!node) {
        errno = EBADF;
        return -1;
    }
    switch (request) {
    case VIDIOC_QUERYCAP: {
        auto *capability = static_cast<v4l2_capability *>(argument);
        capability->capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
        m_Log << QStringLiteral("QUERYCAP");
        return 0;
    }
    case VIDIOC_S_FMT:
    case VIDIOC_G_FMT: {
        auto *format = static_cast<v4l2_format *>(argument);
        const bool set = request == VIDIOC_S_FMT;
        m_Log << (set ? QStringLiteral("S_FMT %1x%2 %3")
                            .arg(format->fmt.pix.width)
                            .arg(format->fmt.pix.height)
                            .arg(QString::fromLatin1(reinterpret_cast<const char *>(&format->fmt.pix.pixelformat), 4))
                      : QStringLiteral("G_FMT"));
        if (set && m_FormatError != 0) {
            errno = m_FormatError;
            return -1;
        }
        format->fmt.pix.width = m_Width;
        format->fmt.pix.height = m_Height;
        format->fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
        format->fmt.pix.bytesperline = m_Width * 2;
        format->fmt.pix.sizeimage = m_Width * m_Height * 2;
        return 0;
    }
    case VIDIOC_S_STD:
        m_Log << QStringLiteral("S_STD 0x%1").arg(*static_cast<v4l2_std_id *>(argument), 0, 16);
        return 0;
    case VIDIOC_S_INPUT:
        m_Log << QStringLiteral("S_INPUT %1").arg(*static_cast<int *>(argument));
        return 0;
    case VIDIOC_REQBUFS: {
        auto *buffers = static_cast<v4l2_requestbuffers *>(argument);
        m_Log << QStringLiteral("REQBUFS %1").arg(buffers->count);
        buffers->count = m_GrantedBuffers;
        node->buffers.assign(m_GrantedBuffers, QByteArray(int(m_Width * m_Height * 2), '\0'));
        return 0;
    }
    case VIDIOC_QUERYBUF:
    case VIDIOC_QBUF: {
        auto *buffer = static_cast<v4l2_buffer *>(argument);
        const bool query = request == VIDIOC_QUERYBUF;
        if (buffer->index >= node->buffers.size()) {
            errno = EINVAL;
            return -1;
        }
        if (query) {
            m_Log << QStringLiteral("QUERYBUF %1").arg(buffer->index);
            buffer->length = unsigned(node->buffers[buffer->index].size());
            buffer->m.offset = unsigned(buffer->index * BufferOffsetStep);
        } else {
            // Logged only while starting: a streaming camera queues every frame again.
            if (!node->streaming)
                m_Log << QStringLiteral("QBUF %1").arg(buffer->index);
            node->queued.push_back(buffer->index);
        }
        return 0;
    }
    case VIDIOC_DQBUF: {
        char byte;
        const bool readable = ::read(node->readFd, &byte, 1) == 1;
        if (m_FailDequeue) {
            m_FailDequeue = false;
            m_Log << QStringLiteral("DQBUF failed");
            errno = ENODEV;
            return -1;
        }
        if (!readable || node->filled.empty()) {
            errno = EAGAIN;
            return -1;
        }
        static_cast<v4l2_buffer *>(argument)->index = node->filled.front();
        node->filled.pop_front();
        ++m_Dequeued;
        return 0;
    }
    case VIDIOC_STREAMON:
        m_Log << QStringLiteral("STREAMON");
        node->streaming = true;
        return 0;
    case VIDIOC_STREAMOFF:
        m_Log << QStringLiteral("STREAMOFF");
        node->streaming = false;
        node->queued.clear();
        node->filled.clear();
        return 0;
    default:
        errno = ENOTTY;
        return -1;
    }
}

void *FakeV4l2Device::Mmap(size_t length, int, int, int fd, off_t offset)
{
    QMutexLocker locker(&m_Mutex);
    SNode *node = Find(fd);
    const size_t index = size_t(offset / BufferOffsetStep);
    if (!node || index >= node->buffers.size() || length != size_t(node->buffers[index].size())) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    m_Log << QStringLiteral("mmap %1").arg(index);
    return node->buffers[index].data();
}

int FakeV4l2Device::Munmap(void *, size_t)
{
    QMutexLocker locker(&m_Mutex);
    m_Log << QStringLiteral("munmap");
    return 0;
}

void FakeV4l2Device::SetGrantedBuffers(unsigned count)
{
    QMutexLocker locker(&m_Mutex);
    m_GrantedBuffers = count;
}

void FakeV4l2Device::SetGrantedSize(unsigned width, unsigned height)
{
    QMutexLocker locker(&m_Mutex);
    m_Width = width;
    m_Height = height;
}

void FakeV4l2Device::FailFormat(int error)
{
    QMutexLocker locker(&m_Mutex);
    m_FormatError = error;
}

void FakeV4l2Device::FailNextDequeue()
{
    QMutexLocker locker(&m_Mutex);
    m_FailDequeue = true;
}

bool FakeV4l2Device::PushFrame(const QByteArray &frame)
{
    QMutexLocker locker(&m_Mutex);
    for (auto &entry : m_Nodes) {
        SNode &node = entry.second;
        if (!node.streaming)
            continue;
        if (node.queued.empty() && !m_FailDequeue)
            return false;
        if (!node.queued.empty()) {
            const unsigned index = node.queued.front();
            node.queued.pop_front();
            QByteArray &buffer = node.buffers[index];
            std::memcpy(buffer.data(), frame.constData(), size_t(std::min(buffer.size(), frame.size())));
            node.filled.push_back(index);
        }
        const char byte = 1;
        return ::write(node.writeFd, &byte, 1) == 1;
    }
    return false;
}

int FakeV4l2Device::Dequeued() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Dequeued;
}

bool FakeV4l2Device::IsOpen() const
{
    QMutexLocker locker(&m_Mutex);
    return !m_Nodes.empty();
}

QStringList FakeV4l2Device::Log() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Log;
}

void FakeV4l2Device::ClearLog()
{
    QMutexLocker locker(&m_Mutex);
    m_Log.clear();
}
