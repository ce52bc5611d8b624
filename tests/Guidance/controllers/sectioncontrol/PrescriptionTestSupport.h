#ifndef PRESCRIPTIONTESTSUPPORT_H
#define PRESCRIPTIONTESTSUPPORT_H

#include "LocalPlaneConversion.h"
#include "SignalRecord.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECURateLogic.h"
#include "TFeatureManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TGPSUTMPosition.h"
#include "TGlobalVehImplementState.h"
#include "TJobInfo.h"
#include "TSensorIF.h"
#include "TSystemSettingsProxy.h"
#include "TVRCThread.h"
#include "TWorldPoint.h"
#include "TestSupport.h"

#include <shapefil.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QThread>
#include <QWriteLocker>

#include <atomic>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace PrescriptionTest {

// A rate logic that keeps what the prescription side told it, in order, across threads.
class TRecordingRateLogic : public TBaseECURateLogic
{
public:
    explicit TRecordingRateLogic(int channel, std::atomic<int> *sequence = nullptr)
        : TBaseECURateLogic(channel), m_Sequence(sequence)
    {
    }

    void SetPrescribedRate(float rate, int mode) override
    {
        TBaseECURateLogic::SetPrescribedRate(rate, mode);
        QMutexLocker locker(&m_Mutex);
        rates.append(rate);
        modes.append(mode);
        order.append(m_Sequence ? m_Sequence->fetch_add(1) : 0);
    }
    void SetPrescriptionMissing(bool missing) override
    {
        TBaseECURateLogic::SetPrescriptionMissing(missing);
        QMutexLocker locker(&m_Mutex);
        ++missingCalls;
    }
    SChannelStatus GetChannelStatus(int) const override { return status; }

    QList<float> Rates() const
    {
        QMutexLocker locker(&m_Mutex);
        return rates;
    }
    int MissingCalls() const
    {
        QMutexLocker locker(&m_Mutex);
        return missingCalls;
    }
    QList<int> Order() const
    {
        QMutexLocker locker(&m_Mutex);
        return order;
    }
    void Forget()
    {
        QMutexLocker locker(&m_Mutex);
        rates.clear();
        modes.clear();
        order.clear();
        missingCalls = 0;
    }

    SChannelStatus status;
    QList<float> rates;
    QList<int> modes;
    QList<int> order;
    int missingCalls = 0;

private:
    std::atomic<int> *m_Sequence;
    mutable QMutex m_Mutex;
};

// A crop sensor that reads a fixed value.
class TFixedSensor : public TSensorIF
{
public:
    TFixedSensor(int kind, float value) : m_Kind(kind), m_Value(value) {}
    int GetSensorKind() const override { return m_Kind; }
    QString GetName() const override { return QStringLiteral("sensor"); }
    bool IsOnline() const override { return true; }
    int GetValueCount() const override { return 1; }
    QString GetValueNames(int) const override { return QStringLiteral("N"); }
    float GetValue(int index) const override { return index == 0 ? m_Value : 0.0f; }
    quint8 GetValueUnitCode(int) const override { return 0; }

private:
    int m_Kind;
    float m_Value;
};

// An implement with a number of rate channels, each with a recording logic.
class TRateImplement : public TFeatureManager
{
public:
    explicit TRateImplement(int channels) : TFeatureManager(nullptr, nullptr, nullptr, nullptr), m_Count(channels)
    {
        for (int c = 0; c < channels; ++c)
            logics.push_back(std::make_unique<TRecordingRateLogic>(c, &sequence));
    }
    TBaseECURateLogic *GetRateLogic(int channel) override
    {
        return channel >= 0 && channel < m_Count ? logics[size_t(channel)].get() : nullptr;
    }
    int GetRateChannelCount() override { return m_Count; }
    QList<int> GetRateChannels(bool) override
    {
        QList<int> channels;
        for (int c = 0; c < m_Count; ++c)
            channels.append(c);
        return channels;
    }
    TBaseECUDeviceLogic *GetDeviceLogic() override { return deviceLogic; }
    TRecordingRateLogic &Logic(int channel) { return *logics[size_t(channel)]; }

    // The implement's master switch; none means it counts as on.
    TBaseECUDeviceLogic *deviceLogic = nullptr;

    std::atomic<int> sequence {0};
    std::vector<std::unique_ptr<TRecordingRateLogic>> logics;

private:
    int m_Count;
};

// A map of polygons given in the local plane, written with shapelib as a prescription
// tool writes one: the polygons in geographic degrees, a table with a "RATE" column
// (field 0) and a "NOTE" text column.
inline bool WriteMap(const QString &base, const std::vector<std::vector<TWorldPoint>> &polygons,
                     const std::vector<double> &rates)
{
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    const QByteArray layer = QFile::encodeName(base);
    SHPHandle shp = SHPCreate(layer.constData(), SHPT_POLYGON);
    DBFHandle dbf = DBFCreate(layer.constData());
    if (!shp || !dbf)
        return false;
    DBFAddField(dbf, "RATE", FTDouble, 12, 2);
    DBFAddField(dbf, "NOTE", FTString, 16, 0);
    for (size_t i = 0; i < polygons.size(); ++i) {
        std::vector<double> x;
        std::vector<double> y;
        std::vector<TWorldPoint> ring = polygons[i];
        ring.push_back(ring.front());
        for (const TWorldPoint &point : ring) {
            const TGeographicPoint place = LocalToGeo(point, reference);
            x.push_back(place.longitude);
            y.push_back(place.latitude);
        }
        SHPObject *object = SHPCreateSimpleObject(SHPT_POLYGON, int(x.size()), x.data(), y.data(), nullptr);
        SHPWriteObject(shp, -1, object);
        SHPDestroyObject(object);
        DBFWriteDoubleAttribute(dbf, int(i), 0, rates[i]);
        DBFWriteStringAttribute(dbf, int(i), 1, "zone");
    }
    SHPClose(shp);
    DBFClose(dbf);
    return true;
}

// Moves object, living in worker, back to the application's thread and ends worker.
inline void EndWorker(QObject &object, QThread &worker)
{
    QMetaObject::invokeMethod(&object, [&object] { object.moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

// A rectangle from (x0, y0) to (x1, y1) of the local plane.
inline std::vector<TWorldPoint> Rectangle(float x0, float y0, float x1, float y1)
{
    return {TWorldPoint(x0, y0), TWorldPoint(x1, y0), TWorldPoint(x1, y1), TWorldPoint(x0, y1)};
}

// The active job in jobFolder, made here, with one shapefile prescription "seed" on
// channel 0: 150 from 20 m north of the reference point on. False when the folder or
// the map cannot be written.
inline bool MakeSeedMapJob(TJobInfo &job, const QString &jobFolder)
{
    if (!QDir().mkpath(jobFolder))
        return false;
    TSystemSettingsProxy().SetActiveJobFolder(jobFolder);
    if (!WriteMap(jobFolder + QStringLiteral("/seed"), {Rectangle(0.0f, -200.0f, 100.0f, -20.0f)}, {150.0}))
        return false;
    QWriteLocker locker(&job.GetLock());
    job.SetVRCJob(true);
    job.SetVRCChannelCount(1);
    job.SetVRCMapSource(0, QStringLiteral("seed"));
    job.SetVRCChannelIndex(0, 0);
    job.SetVRCMapUnits(0, QStringLiteral("kg/ha"));
    job.SetVRCChannelValue(0, 0);
    return true;
}

// Starts the feature manager's prescription thread and lets a queued pass assign the
// job's entries; the thread once channel 0 is loaded, else null.
inline TVRCThread *StartWithJobMaps(TFeatureManager &features)
{
    features.StartVRCThread();
    TVRCThread *thread = features.GetVRCThread();
    if (!thread)
        return nullptr;
    TestSupport::SignalRecord connected(thread, &TVRCThread::VRCThreadConnected);
    QMetaObject::invokeMethod(thread, "OnAssignFilesToVRC", Qt::QueuedConnection);
    // Reading the maps may take long on a busy machine; the bound only matters for a failure.
    const bool loaded = TestSupport::WaitForSignals(connected, 1, 60000);
    return loaded && thread->IsChannelLoaded(0) ? thread : nullptr;
}

// The GPS reference point the tests work around.
inline void SetReference()
{
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    reference.Height = 10.0;
    TGPSInfoProxy().SetReferenceData(reference);
}

// The vehicle at position heading north (-y) at speed metres per second, as the GPS
// coordinator leaves the vehicle state and the GPS information after an epoch.
inline void SetVehicle(const TWorldPoint &position, float speed, int fixQuality)
{
    const TWorldPoint north(0.0f, -1.0f);
    TGlobalVehImplementState global;
    global.UpdatePosition(position, north);
    global.UpdateImplementPosition(north, true, true);
    TGPSInfoProxy gps;
    TGPSUTMPosition local;
    local.LocalX = position.x;
    local.LocalY = position.y;
    gps.SetUTMPosition(local);
    TGPSDataEx record;
    record.FixQuality = fixQuality;
    record.Heading = 0.0f;
    record.Speed = speed;
    gps.SetGPSDataEx(record, true);
}

} // namespace PrescriptionTest

#endif
