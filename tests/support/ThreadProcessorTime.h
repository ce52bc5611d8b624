#ifndef THREAD_PROCESSOR_TIME_H
#define THREAD_PROCESSOR_TIME_H

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// What a process's thread has been doing, as the kernel gives it in
// /proc/<process>/task/<thread>/stat: its processor time (user and system), which a loaded
// machine does not stretch, and its state. The process's first thread (its GUI thread) has
// the process's own number.
struct SThreadStat
{
    qint64 processorMs = -1;
    // 'R' running, 'S' waiting for something to do, 'D' waiting for the disk...; 0 when
    // the thread cannot be read (it has ended).
    char state = 0;
};

inline SThreadStat ReadThreadStat(qint64 process, qint64 thread)
{
    SThreadStat stat;
    QFile file(QStringLiteral("/proc/%1/task/%2/stat").arg(process).arg(thread));
    if (!file.open(QIODevice::ReadOnly))
        return stat;
    const QByteArray line = file.readAll();
    // The thread's name, in parentheses, may hold spaces: the fields count from after it,
    // the state first, utime and stime (the line's 14th and 15th) the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (fields.size() < 13 || fields.at(0).isEmpty() || ticks <= 0)
        return stat;
    stat.state = fields.at(0).at(0);
    stat.processorMs = (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / ticks;
    return stat;
}

// The longest stretch in which a thread kept a processor without once being seen waiting
// ('S'): how long a GUI thread held its screen before it went back to its event loop, in
// processor time, which a loaded machine does not stretch. A thread of the test reads the
// thread's time on a processor (schedstat's first field, in nanoseconds) and its state about
// every millisecond; a stretch runs from one sample that saw the thread waiting to the next,
// so a wait between two samples that none saw joins two stretches into one: the figure can
// only be too long, never too short. A thread waiting for a lock reads 'S' too; its wait costs
// no processor time and so adds nothing here.
class TThreadHoldSampler
{
public:
    TThreadHoldSampler(qint64 process, qint64 thread)
    {
        const QByteArray folder = QStringLiteral("/proc/%1/task/%2/").arg(process).arg(thread).toLocal8Bit();
        m_Schedstat = ::open((folder + "schedstat").constData(), O_RDONLY | O_CLOEXEC);
        m_Stat = ::open((folder + "stat").constData(), O_RDONLY | O_CLOEXEC);
        if (m_Schedstat >= 0 && m_Stat >= 0)
            m_Sampler = std::thread([this] { Sample(); });
    }
    ~TThreadHoldSampler()
    {
        Stop();
        if (m_Schedstat >= 0)
            ::close(m_Schedstat);
        if (m_Stat >= 0)
            ::close(m_Stat);
    }
    TThreadHoldSampler(const TThreadHoldSampler &) = delete;
    TThreadHoldSampler &operator=(const TThreadHoldSampler &) = delete;

    // Ends the sampling; a stretch still open counts up to the last sample.
    void Stop()
    {
        m_Stopping = true;
        if (m_Sampler.joinable())
            m_Sampler.join();
    }
    // The longest stretch in milliseconds of processor time; -1 when the thread could not be
    // read at all (or was never seen waiting).
    double LongestHoldMs() const { return m_LongestNs < 0 ? -1.0 : m_LongestNs / 1e6; }
    // How the thread was watched: the samples taken and the longest wall time between two.
    int Samples() const { return m_Samples; }
    double LongestSampleGapMs() const { return m_LongestSampleGapNs / 1e6; }

private:
    qint64 ProcessorNs() const
    {
        char text[128];
        const ssize_t read = ::pread(m_Schedstat, text, sizeof text - 1, 0);
        if (read <= 0)
            return -1;
        text[read] = 0;
        return std::strtoll(text, nullptr, 10);
    }
    char State() const
    {
        char text[512];
        const ssize_t read = ::pread(m_Stat, text, sizeof text - 1, 0);
        if (read <= 0)
            return 0;
        const QByteArray line(text, int(read));
        const int close = line.lastIndexOf(')');
        return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
    }
    void Sample()
    {
        using Clock = std::chrono::steady_clock;
        qint64 waitedAt = -1; // the processor time when the thread was last seen waiting
        qint64 last = -1;
        Clock::time_point previous = Clock::now();
        while (!m_Stopping) {
            // Read before and after the state: a stretch starts at the earlier figure and
            // ends at the later one, so the reads' own order can only lengthen it.
            const qint64 before = ProcessorNs();
            const char state = State();
            const qint64 after = ProcessorNs();
            const Clock::time_point now = Clock::now();
            if (before < 0 || after < 0 || state == 0)
                break; // the thread has ended
            if (m_Samples++ > 0)
                m_LongestSampleGapNs = std::max<qint64>(m_LongestSampleGapNs, (now - previous).count());
            previous = now;
            last = after;
            if (state == 'S') {
                if (waitedAt >= 0)
                    m_LongestNs = std::max(m_LongestNs.load(), after - waitedAt);
                else
                    m_LongestNs = std::max<qint64>(m_LongestNs.load(), 0);
                waitedAt = before;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (waitedAt >= 0 && last >= 0)
            m_LongestNs = std::max(m_LongestNs.load(), last - waitedAt);
    }

    int m_Schedstat = -1;
    int m_Stat = -1;
    std::atomic<bool> m_Stopping {false};
    std::atomic<qint64> m_LongestNs {-1};
    std::atomic<int> m_Samples {0};
    std::atomic<qint64> m_LongestSampleGapNs {0};
    std::thread m_Sampler;
};

#endif
