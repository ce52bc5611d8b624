#ifndef COORDINATORTESTSUPPORT_H
#define COORDINATORTESTSUPPORT_H

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGeographicPoint.h"
#include "TQueue.h"
#include "TUserLogAccessor.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// What happened, in order, noted from any thread.
class TCallLog
{
public:
    void Note(const QString &call)
    {
        QMutexLocker locker(&m_Mutex);
        m_Calls << call;
    }

    QStringList Calls() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Calls;
    }

    int Count(const QString &call) const { return Calls().count(call); }

    void Clear()
    {
        QMutexLocker locker(&m_Mutex);
        m_Calls.clear();
    }

private:
    mutable QMutex m_Mutex;
    QStringList m_Calls;
};

// The configuration store and the user log that the coordinators and the proxies they
// read write to, and GPS information back in its start state afterwards.
class TCoordinatorEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TGPSInfoProxy().ClearReferenceData();
        TGPSInfoProxy().Reset();
    }

    void TearDown() override
    {
        TGPSInfoProxy().ClearReferenceData();
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    // The local plane's origin, as the GPS coordinator stores it.
    static void SetReference(const TGeographicPoint &origin)
    {
        TGPSReferenceData reference;
        reference.Latitude = origin.latitude;
        reference.Longitude = origin.longitude;
        reference.Height = origin.height;
        origin.ToUTM(reference.Easting, reference.Northing, reference.Zone);
        TGPSInfoProxy().SetReferenceData(reference);
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
};

// A coordinator's queue outlives its thread; a test that made one under a coordinator's
// name removes it once every thread using it has ended, for the next test.
inline void RemoveQueue(TQueue *queue)
{
    if (queue)
        TQueue::DestroyQueue(queue->GetQueueId());
}

// Polls condition from a thread without an event loop of interest; answers condition().
inline bool WaitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 3000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

#endif
