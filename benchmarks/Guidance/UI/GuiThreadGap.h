#ifndef GUITHREADGAP_H
#define GUITHREADGAP_H

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

// Serves the GUI thread's event loop until done holds, and tells the longest time
// between two turns of it in ms: what a touch waits at worst meanwhile.
inline qint64 LongestGapUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = qMax(longest, now - last);
        last = now;
        if (done())
            loop.quit();
    });
    probe.start(1);
    loop.exec();
    return longest;
}

#endif
