/*
 * Gives each rate channel a prescription source, either a shapefile map, an ISO XML task product
 * or a sensor, and sends the rate that source prescribes. Loading a job fills per-channel tables
 * that point into a cache of opened files. Each GPS fix then predicts where every channel's boom
 * will be once its rate takes effect, looks up the rate there and passes it to the channel's rate
 * logic. When fixes stop, a timer sends default rates to the shapefile channels. m_Lock guards the
 * tables, the cache and the ISO XML helper; methods ending in Locked expect the caller to hold it.
 */
#include "TVRCThread.h"

#include "ConsoleAccess.h"
#include "ControllersNumbers.h"

#include "LocalPlaneConversion.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TDbfFileProxy.h"
#include "TFeatureManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TSensorIF.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTroubleCodeManager.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "RecordingStorage.h"
#include "ShapelibFileHooks.h"
#include "TFileSystemHelper.h"
#include "Treatment_helper.h"

#include <QFileInfo>
#include <QReadLocker>
#include <QStringList>
#include <QTimer>
#include <QWriteLocker>

#include <algorithm>
#include <memory>
#include <cmath>
#include <limits>

using TC::Task_data::Elements::Enhanced::DDI_unit;
using TC::Task_data::Elements::Enhanced::Geo_product;

namespace {

// Section counts, channel times, rescale factors and default rates are read at the base id plus
// the boom or channel number. The two section times are read with boom and section as separate
// indices.
constexpr int BoomSectionCountParam = 48;
constexpr int SectionOnTimeParam = 4033;
constexpr int SectionOffTimeParam = 5233;
constexpr int ChannelOnTimeParam = 6942;
constexpr int ChannelOffTimeParam = 6951;
constexpr int RescaleParam = 14064;
constexpr int DefaultRateParam = 14073;

constexpr int GPSTimeoutMs = 1000;
constexpr int LoadFailureCode = 20002;
// CharacterizePoint's answer for a point inside a polygon.
constexpr int InsidePolygon = 3;

double IndexedDoubleParam(int id, int boom, int section)
{
    return ConfigManager ? ConfigManager->GetParamIndexed2(EParamID(id), boom, section).toDouble() : 0.0;
}

// The multiplier from a task product's ISO value to the channel's rate, by the DDI of the
// product's set-point process data.
double DdiFactor(int ddi)
{
    // A raw value of 25000 becomes 2.5 under DDI 1 and 250 under DDI 6 or 11; under any other DDI
    // it stays 25000.
    switch (ddi) {
    case 1: return 0.0001;
    case 6:
    case 11: return 0.01;
    default: return 1.0;
    }
}

// Frees the cache entry with both proxies; either may be null. The entry must no longer be
// reachable from m_Files or the channel tables, which hold plain pointers.
void DeleteLoadedFile(TVRCLoadedFile *file)
{
    if (file->dbf) {
        file->dbf->Clear();
        delete file->dbf;
    }
    if (file->shapefile) {
        file->shapefile->Close();
        delete file->shapefile;
    }
    delete file;
}

} // namespace

TVRCThread::TVRCThread() : TThreadedObject(QStringLiteral("VRCThread")), m_GPSTimer(std::make_unique<QTimer>())
{
    // The timer repeats, so default rates go out again each second until a new fix restarts it. It
    // is moved to the worker thread because a QTimer can only be started and stopped in the thread
    // it lives in.
    m_GPSTimer->setSingleShot(false);
    m_GPSTimer->setInterval(GPSTimeoutMs);
    MoveToThisThread(m_GPSTimer.get());
}

TVRCThread::~TVRCThread()
{
    // The cache owns the files; the channel tables only borrow the pointers and free nothing.
    for (TVRCLoadedFile *file : qAsConst(m_Files))
        DeleteLoadedFile(file);
}

void TVRCThread::Initialise()
{
    connect(m_GPSTimer.get(), &QTimer::timeout, this, &TVRCThread::OnGPSTimeout);
    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::UnLoadVRCChannel, this, &TVRCThread::OnUnLoadVRCChannel);
        connect(VerdaControllerPtr, &TVerdaController::UnLoadAllVRCChannels, this,
                &TVRCThread::OnUnLoadAllVRCChannels);
    }
}

// Mirrors the connections made in Initialise, so one added there needs its counterpart here.
void TVRCThread::Finalise()
{
    m_GPSTimer->stop();
    disconnect(m_GPSTimer.get(), &QTimer::timeout, this, &TVRCThread::OnGPSTimeout);
    if (VerdaControllerPtr) {
        disconnect(VerdaControllerPtr, &TVerdaController::UnLoadVRCChannel, this, &TVRCThread::OnUnLoadVRCChannel);
        disconnect(VerdaControllerPtr, &TVerdaController::UnLoadAllVRCChannels, this,
                   &TVRCThread::OnUnLoadAllVRCChannels);
    }
}

// Loaded tests and getters.

bool TVRCThread::IsChannelLoadedLocked(int channel) const
{
    // The caller holds m_Lock, as the tables are read without locking here. A channel outside the
    // table counts as not loaded.
    if (!IsChannel(channel))
        return false;
    switch (m_SourceType[channel]) {
    case ShapefileSource:
        // Unloading clears the two pointers but leaves the source type at ShapefileSource, so the
        // null tests are what make an unloaded channel report false.
        return m_Dbf[channel] && m_Dbf[channel]->IsLoaded() && m_ShapeFile[channel] && m_ShapeFile[channel]->IsOpen();
    case IsoXmlSource:
        // One helper serves every ISO XML channel, so they are all loaded or all unloaded
        // together.
        return m_TreatmentHelper != nullptr;
    case NitrovaSource:
    case YaraSource: {
        // Sensors have no stored load state: the channel counts as loaded as long as the feature
        // manager finds the sensor, 0 or 1 by source. SendSensorRate uses the same numbers.
        TFeatureManager *features = ConsoleFeatures();
        return features && features->FindSensor(m_SourceType[channel] == NitrovaSource ? 0 : 1);
    }
    default:
        return false;
    }
}

bool TVRCThread::IsAnyChannelLoaded() const
{
    QReadLocker locker(&m_Lock);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (IsChannelLoadedLocked(channel))
            return true;
    }
    return false;
}

void TVRCThread::SetPrescriptionRateMode(bool mode)
{
    m_RateMode = mode;
}

bool TVRCThread::IsChannelLoaded(int channel) const
{
    QReadLocker locker(&m_Lock);
    return IsChannelLoadedLocked(channel);
}

bool TVRCThread::IsAnyChannelReady() const
{
    return IsAnyChannelLoaded();
}

bool TVRCThread::IsChannelReady(int channel) const
{
    return IsChannelLoaded(channel);
}

int TVRCThread::GetChannelSourceType(int channel) const
{
    QReadLocker locker(&m_Lock);
    return IsChannel(channel) ? m_SourceType[channel] : NoSource;
}

int TVRCThread::GetChannelRateColumn(int channel) const
{
    QReadLocker locker(&m_Lock);
    return IsChannel(channel) ? m_Column[channel] : 0;
}

// The proxy remains the property of the file cache. The lock covers the reading of the pointer,
// not its later use by the caller.
TDbfFileProxy *TVRCThread::GetChannelDbfProxy(int channel) const
{
    QReadLocker locker(&m_Lock);
    return IsChannel(channel) ? m_Dbf[channel] : nullptr;
}

TShapeFileProxy *TVRCThread::GetChannelShapeFile(int channel) const
{
    QReadLocker locker(&m_Lock);
    return IsChannel(channel) ? m_ShapeFile[channel] : nullptr;
}

// The file cache.

TVRCLoadedFile *TVRCThread::FindLoadedFileLocked(const QString &key) const
{
    for (TVRCLoadedFile *file : m_Files) {
        if (file->key == key)
            return file;
    }
    return nullptr;
}

// Takes m_Lock itself, so code that already holds the lock calls FindLoadedFileLocked instead.
TVRCLoadedFile *TVRCThread::FindLoadedFile(const QString &key) const
{
    QReadLocker locker(&m_Lock);
    return FindLoadedFileLocked(key);
}

bool TVRCThread::RenameLoadedFile(const QString &oldKey, const QString &newKey)
{
    QWriteLocker locker(&m_Lock);
    TVRCLoadedFile *file = FindLoadedFileLocked(oldKey);
    if (!file)
        return false;
    // Channels refer to the file's proxies by pointer and not by key, so their assignments survive
    // the renaming.
    file->key = newKey;
    return true;
}

// Opens the dbf and then the shp and adds the pair to the cache only if both succeed. A key that
// is already cached returns at once without any signal, so a caller cannot wait for a result in
// that case.
void TVRCThread::OnLoadFileListElement(QString fileKey, QString root, QString shpFilePath, QString dbfFilePath)
{
    if (FindLoadedFile(fileKey))
        return;
    // Declared outside the if so that it lives through both Open calls; nothing below refers to it
    // again.
    std::unique_ptr<ShapelibFileSource> walk;
    QString refusal;
    if (!root.isEmpty()) {
        const qint64 room = RecordingStorage::RoomForCopies(TSystemSettings::GetInternalDrivePath());
        walk = std::make_unique<ShapelibFileSource>([root, room, &refusal](const QString &path, QByteArray &bytes) {
            QString reason;
            const bool read =
                TFileSystemHelper::ReadFileBelow(root, path, TFileSystemHelper::CopyBound(path, room), bytes, &reason);
            // Only the first reason is kept, so later failed reads do not hide what went wrong
            // first.
            if (!read && refusal.isEmpty())
                refusal = reason;
            return read;
        });
    }
    // A refusal is announced before the failed result it explains. The lambda holds refusal by
    // reference and therefore sees a reason recorded after this point.
    const auto result = [this, &refusal](const QString &path, bool ok) {
        if (!ok && !refusal.isEmpty())
            emit LoadFileListElementRefused(refusal);
        emit LoadFileListElementResult(path, ok);
    };
    auto *file = new TVRCLoadedFile;
    file->key = fileKey;
    file->dbf = new TDbfFileProxy;
    file->shapefile = new TShapeFileProxy;

    // The progress signal is connected only for the duration of each Open, so a cached file sends
    // no further progress to this thread.
    connect(file->dbf, &TDbfFileProxy::DbfFileProxyPercentProgress, this, &TVRCThread::PercentProgress);
    bool ok = file->dbf->Open(dbfFilePath);
    disconnect(file->dbf, &TDbfFileProxy::DbfFileProxyPercentProgress, this, &TVRCThread::PercentProgress);
    result(dbfFilePath, ok);

    connect(file->shapefile, &TShapeFile::ShpFilePercentProgress, this, &TVRCThread::PercentProgress);
    if (ok) {
        // The write lock on the file pairs with the read lock SendShapefileRate takes while it
        // searches the polygons.
        QWriteLocker fileLocker(file->shapefile->GetLock());
        ok = file->shapefile->Open(shpFilePath, TGPSInfoProxy().GetReferencePosition());
    }
    disconnect(file->shapefile, &TShapeFile::ShpFilePercentProgress, this, &TVRCThread::PercentProgress);
    // Reported even when the dbf failed and the shp was never opened, so each new file yields
    // exactly two results.
    result(shpFilePath, ok);

    if (!ok) {
        // The file has not been added to m_Files yet, so nothing else can be using it.
        DeleteLoadedFile(file);
        return;
    }
    // m_Lock is taken only for the append, so rate look-ups of other channels are not held up
    // while the files are being read.
    QWriteLocker locker(&m_Lock);
    m_Files.append(file);
}

void TVRCThread::PurgeUnusedFiles()
{
    QWriteLocker locker(&m_Lock);
    // Runs backwards so that removeAt does not shift entries still to be visited.
    for (int i = m_Files.size() - 1; i >= 0; --i) {
        TVRCLoadedFile *file = m_Files.at(i);
        // Comparing the dbf alone is enough, because assigning and unloading a channel set the dbf
        // and shapefile pointers together.
        if (std::find(m_Dbf.begin(), m_Dbf.end(), file->dbf) != m_Dbf.end())
            continue;
        // The count is compared before it is raised. After an assignment sets it to 0, four idle
        // passes find 0, 1, 2 and 3 and keep the file; the fifth finds 4 and deletes it. A job
        // that is soon loaded again thus finds its maps still open.
        if (file->idlePasses++ > 3) {
            m_Files.removeAt(i);
            DeleteLoadedFile(file);
        }
    }
}

// Channel assignment.

bool TVRCThread::AssignShapefileChannel(int channel, const QString &key, const QString &shpPath,
                                        const QString &dbfPath, const QString &units, int column)
{
    if (!IsChannel(channel))
        return false;
    // Called before m_Lock is taken, since it locks for itself. It does nothing for a cached key
    // and returns no status, so the look-up below decides whether the map is available.
    OnLoadFileListElement(key, QString(), shpPath, dbfPath);
    QWriteLocker locker(&m_Lock);
    TVRCLoadedFile *file = FindLoadedFileLocked(key);
    if (!file)
        return false;
    m_ShapeFile[channel] = file->shapefile;
    m_Dbf[channel] = file->dbf;
    file->idlePasses = 0;
    m_SourceType[channel] = ShapefileSource;
    m_Factor[channel] = TUnits::GetConversionFactor(units);
    m_Column[channel] = column;
    return true;
}

bool TVRCThread::AssignSensorChannel(int channel, int source)
{
    // A sensor entry for a channel the table does not have is ignored.
    if (!IsChannel(channel))
        return false;
    QWriteLocker locker(&m_Lock);
    m_SourceType[channel] = source;
    return true;
}

bool TVRCThread::AssignNitrovaChannel(int channel)
{
    return AssignSensorChannel(channel, NitrovaSource);
}

bool TVRCThread::AssignYaraChannel(int channel)
{
    return AssignSensorChannel(channel, YaraSource);
}

// Adds the source in quotes to failures, which LoadFromJob shows in one alarm at the end, while
// the log entry and the trouble code are written at once for each failed entry.
void TVRCThread::ReportFailedEntry(QString &failures, const QString &source, const QString &logMessage,
                                   const QString &troubleText)
{
    failures += QStringLiteral(" \"") + source + QStringLiteral("\" ");
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 2, LoadFailureCode, logMessage, source);
    if (TroubleCodeManager)
        TroubleCodeManager->ReportTroubleCode(LoadFailureCode, 0, QStringLiteral("E"), troubleText);
}

void TVRCThread::LoadFromJob()
{
    if (!JobInfoPtr)
        return;
    const QString jobFolder = QFileInfo(TSystemSettingsProxy().GetActiveJobPath()).absolutePath();
    // Held until the function returns, because job refers to the shared object and is read
    // throughout the loading.
    QReadLocker jobLocker(&JobInfoPtr->GetLock());
    const TJobInfo &job = *JobInfoPtr;
    if (!job.IsVRCJob())
        return;

    const int entries = job.GetVRCChannelCount();
    // The key is the map's path without its extension; the shp and dbf paths are made from it by
    // appending one.
    const auto keyOf = [&](int entry) { return jobFolder + QLatin1Char('/') + job.GetVRCMapSource(entry); };
    QStringList toLoad;
    for (int i = 0; i < entries; ++i) {
        const QString key = keyOf(i);
        // Two channels using the same map add it once, and maps still in the cache are not
        // announced at all.
        if (job.GetVRCMapSourceKind(i) == ShapefileSource && !toLoad.contains(key) && !FindLoadedFile(key))
            toLoad.append(key);
    }
    // Each map reports one result for its dbf and one for its shp, hence the factor: three new
    // maps announce 6.
    if (!toLoad.isEmpty())
        emit VRCLoadStarted(2 * toLoad.size());

    TFeatureManager *features = ConsoleFeatures();
    // Without a feature manager the count is 0, and all shapefile and ISO XML entries are then
    // passed over.
    const int channels = features ? features->GetRateChannelCount() : 0;
    QString failures;
    int failed = 0;
    for (int i = 0; i < entries; ++i) {
        const int channel = job.GetVRCChannelIndex(i);
        switch (job.GetVRCMapSourceKind(i)) {
        case ShapefileSource: {
            // An entry beyond the console's channel count is skipped silently and not counted as a
            // failure.
            if (channel >= channels)
                break;
            const QString key = keyOf(i);
            // A channel the table does not have fails like a map that does not load.
            if (!AssignShapefileChannel(channel, key, key + TSystemSettings::ShpExtension,
                                        key + TSystemSettings::DbfExtension, job.GetVRCMapUnits(i),
                                        job.GetVRCChannelValue(i))) {
                ReportFailedEntry(failures, job.GetVRCMapSource(i), QStringLiteral("VRC Prescription Map load failed"),
                                  tr("VRC Prescription Map load failed."));
                ++failed;
            }
            break;
        }
        case IsoXmlSource: {
            if (channel >= channels)
                break;
            // The value is used as the product's index in the task, not as a yes or no.
            const int product = job.IsVRCChannelMapped(i);
            if (!AssignIsoXmlChannel(channel, product)) {
                const QString text = QStringLiteral("ISOXML: Task %1, Product %2").arg(job.GetVRCMapOption()).arg(product);
                ReportFailedEntry(failures, text, QStringLiteral("Failed loading the VRC ISOXML Prescription Map"),
                                  tr("Failed loading the VRC ISOXML Prescription Map"));
                ++failed;
            }
            break;
        }
        case NitrovaSource:
            AssignNitrovaChannel(channel);
            break;
        case YaraSource:
            AssignYaraChannel(channel);
            break;
        default:
            break;
        }
    }

    TAlarm *alarm = VerdaControllerPtr ? VerdaControllerPtr->m_prescriptionMapLoadAlarm : nullptr;
    TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    if (!alarms)
        return;
    // A load without failures clears an alarm left by an earlier one.
    if (failed > 0 && !failures.isEmpty()) {
        if (alarm)
            alarm->SetAlarmLongString(tr("The following prescription Map(s) could not be loaded: ") + failures);
        alarms->ActivateAlarm(alarm);
    } else {
        alarms->DeactivateAlarm(alarm);
    }
}

// The order matters. Unloading drops the old assignments, loading then finds maps of the new job
// in the cache without reopening them, and purging comes last so that it ages only files no
// channel uses any more.
void TVRCThread::OnAssignFilesToVRC()
{
    OnUnLoadAllVRCChannels();
    LoadFromJob();
    PurgeUnusedFiles();
    emit VRCThreadConnected();
}

void TVRCThread::OnUnLoadVRCChannel(int channel)
{
    QWriteLocker locker(&m_Lock);
    if (!IsChannel(channel) || m_SourceType[channel] != ShapefileSource)
        return;
    // Only the channel's pointers are dropped. The file stays cached for a quick reassignment
    // until PurgeUnusedFiles removes it.
    m_ShapeFile[channel] = nullptr;
    m_Dbf[channel] = nullptr;
}

void TVRCThread::OnUnLoadAllVRCChannels()
{
    QWriteLocker locker(&m_Lock);
    bool isoXml = false;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (m_SourceType[channel] == ShapefileSource) {
            m_ShapeFile[channel] = nullptr;
            m_Dbf[channel] = nullptr;
        }
        isoXml = isoXml || m_SourceType[channel] == IsoXmlSource;
    }
    // The ISO XML state is shared by all channels, so it is cleared once after the loop and not
    // for each channel.
    if (isoXml) {
        ClearIsoXmlLocked();
        m_IsoProduct.fill(false);
    }
}

void TVRCThread::HandleProgress(int progress, int maxProgress)
{
    // Whole percent, rounded down: 3 of 8 gives 37. A maximum of zero reports 0 instead of
    // dividing by it.
    emit PercentProgress(maxProgress > 0 ? progress * 100 / maxProgress : 0);
}

// The rate look-up.

QList<QPair<float, int>> TVRCThread::TankPredictionTimes()
{
    // Pairs each channel with its delay, the time first so that sorting the pairs orders them by
    // delay. The delay is the mean of the channel's on and off times plus the same mean for the
    // middle section of its boom. Channel times 1.0 and 0.6 with section times 0.4 and 0.2 give
    // 0.8 + 0.3 = 1.1.
    QList<QPair<float, int>> times;
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return times;
    const int channels = features->GetRateChannelCount();
    for (int c = 0; c < channels; ++c) {
        const float own = float((ConsoleParam(ChannelOnTimeParam + c).toDouble() + ConsoleParam(ChannelOffTimeParam + c).toDouble()) * 0.5);
        const int boom = ConsoleParam(ChannelBoomParam + c).toInt();
        const int middle = ConsoleParam(BoomSectionCountParam + boom).toInt() / 2;
        const float section = float((IndexedDoubleParam(SectionOnTimeParam, boom, middle)
                                     + IndexedDoubleParam(SectionOffTimeParam, boom, middle))
                                    * 0.5);
        times.append(qMakePair(own + section, c));
    }
    return times;
}

void TVRCThread::OnGPSDataAvailable()
{
    TGPSInfoProxy gps;
    // Returning before the timer restarts is deliberate in effect: without a fix the timer runs
    // out and OnGPSTimeout takes over.
    if (gps.GetFixQuality() == 0)
        return;
    m_GPSTimer->start(GPSTimeoutMs);

    QList<QPair<float, int>> times = TankPredictionTimes();
    // Ascending order is required, because the predictor is moved on from channel to channel and
    // each step must lead forward.
    std::sort(times.begin(), times.end());
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;

    const float speed = gps.GetGPSDataEx().Speed;
    // Brings the predictor up to date before the loop, whose travelled distance starts from zero
    // again on each fix.
    m_Predictor.Refresh(ConsoleParam(GuidanceModeParam).toInt(), VerdaControllerPtr->m_steeringAPI);
    float travelled = 0.0f;
    for (const QPair<float, int> &entry : qAsConst(times)) {
        const int channel = entry.second;
        // Only the distance beyond the previous channel is added. At speed 5 with delays 0.5 and
        // 1.1 the targets are 2.5 and 5.5, so the steps are 2.5 and 3.0. The step is made before
        // the skips below, which keeps the predictor and travelled in agreement.
        const float step = speed * entry.first - travelled;
        m_Predictor.AdvanceVehicleState(step);
        travelled += step;

        TBaseECURateLogic *logic = features->GetRateLogic(channel);
        if (!logic || logic->IsPrescriptionLocked())
            continue;
        if (!IsChannelLoaded(channel)) {
            logic->SetPrescriptionMissing(true);
            continue;
        }
        SendChannelRate(channel, logic, m_Predictor.GetSectionPoint(ConsoleParam(ChannelBoomParam + channel).toInt()));
    }
}

void TVRCThread::SendChannelRate(int channel, TBaseECURateLogic *logic, const TWorldPoint &sectionPoint)
{
    int source = NoSource;
    {
        // The lock is released before the switch, because the shapefile and ISO XML senders take
        // it again themselves.
        QReadLocker locker(&m_Lock);
        source = m_SourceType[channel];
    }
    switch (source) {
    case ShapefileSource:
        SendShapefileRate(channel, logic, sectionPoint);
        break;
    case IsoXmlSource:
        SendIsoXmlRate(channel, logic, sectionPoint);
        break;
    case NitrovaSource:
    case YaraSource:
        SendSensorRate(source, logic);
        break;
    default:
        break;
    }
}

void TVRCThread::SendShapefileRate(int channel, TBaseECURateLogic *logic, const TWorldPoint &sectionPoint)
{
    TShapeFileProxy *shapefile = nullptr;
    TDbfFileProxy *dbf = nullptr;
    double factor = 0.0;
    int column = 0;
    {
        // Copies all four values under one lock so that they belong to the same assignment.
        QReadLocker locker(&m_Lock);
        shapefile = m_ShapeFile[channel];
        dbf = m_Dbf[channel];
        factor = m_Factor[channel];
        column = m_Column[channel];
    }
    // The channel may have been unloaded since the loaded test in OnGPSDataAvailable; no rate is
    // sent then.
    if (!shapefile || !dbf)
        return;
    const TGeographicPoint place = LocalToGeo(sectionPoint, TGPSInfoProxy().GetReferencePosition());
    QReadLocker fileLocker(shapefile->GetLock());
    // The default applies outside every polygon and is not rescaled. With a rescale value of 1.1,
    // a map value of 120 gives 132, while a default of 100 stays 100; both are then multiplied by
    // the channel's unit factor.
    double rate = ConsoleParam(DefaultRateParam + channel).toDouble();
    if (shapefile->CharacterizePoint(place, m_LastPolygon) == InsidePolygon && m_LastPolygon >= 0) {
        // The polygon number doubles as the record number in the dbf, and a negative column reads
        // column 0.
        rate = dbf->GetValue(unsigned(m_LastPolygon), unsigned(std::max(column, 0)))
             * ConsoleParam(RescaleParam + channel).toDouble();
        // Holds a negative map value at zero; the default above does not pass through this limit.
        rate = std::max(rate, 0.0);
    }
    SendPrescribedRate(logic, rate * factor);
}

void TVRCThread::SendIsoXmlRate(int channel, TBaseECURateLogic *logic, const TWorldPoint &sectionPoint)
{
    const TGeographicPoint place = LocalToGeo(sectionPoint, TGPSInfoProxy().GetReferencePosition());
    // Held to the end, because UpdateTreatmentHelper may replace the helper under the write lock
    // while the point is being looked up.
    QReadLocker locker(&m_Lock);
    if (!m_TreatmentHelper || !m_IsoProduct[channel])
        return;
    const int value =
        m_TreatmentHelper->treatment_from_point(QPointF(place.longitude, place.latitude), m_Column[channel], true);
    // Truncated to a whole prescribed value as the task controller would send it, held
    // within what an int holds: a rate near the top of the range times a factor above 1
    // would not fit. A negative or unknown rate is none.
    double rescaled = std::trunc(double(value) * ConsoleParam(RescaleParam + channel).toDouble());
    rescaled = rescaled > 0.0 ? std::min(rescaled, double(std::numeric_limits<int>::max())) : 0.0;
    // A value of 15001 with a rescale of 1.1 is cut from 16501.1 to 16501, and a factor of 0.01
    // makes it 165.01. The factor comes after the truncation, so the decimals it produces are
    // kept.
    SendPrescribedRate(logic, std::max(rescaled * m_Factor[channel], 0.0));
}

void TVRCThread::SendSensorRate(int source, TBaseECURateLogic *logic) const
{
    TFeatureManager *features = ConsoleFeatures();
    // The sensor of the channel's kind, as the loaded test found it.
    TSensorIF *sensor = features ? features->FindSensor(source == NitrovaSource ? 0 : 1) : nullptr;
    if (sensor)
        SendPrescribedRate(logic, sensor->GetValue(0));
}

// All senders and the timeout end here. m_RateMode is read for every rate, so a change of mode
// takes effect with the next one sent.
void TVRCThread::SendPrescribedRate(TBaseECURateLogic *logic, double rate) const
{
    logic->SetPrescribedRate(float(rate), m_RateMode ? 2 : 0);
}

// Handles lost positions: a shapefile channel gets its default rate times its unit factor, the
// same result as for a point outside every polygon.
void TVRCThread::OnGPSTimeout()
{
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return;
    for (int channel : features->GetRateChannels(false)) {
        TBaseECURateLogic *logic = features->GetRateLogic(channel);
        if (!logic || logic->IsPrescriptionLocked())
            continue;
        if (!IsChannelLoaded(channel)) {
            logic->SetPrescriptionMissing(true);
            continue;
        }
        double factor = 0.0;
        {
            QReadLocker locker(&m_Lock);
            // ISO XML and sensor channels are sent nothing on a timeout. The continue also leaves
            // the scope and so releases the lock.
            if (m_SourceType[channel] != ShapefileSource)
                continue;
            factor = m_Factor[channel];
        }
        SendPrescribedRate(logic, ConsoleParam(DefaultRateParam + channel).toDouble() * factor);
    }
}

// ISO XML prescriptions.

std::unique_ptr<TVRCThread::TTreatmentHelper> TVRCThread::BuildTreatmentHelper()
{
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
    if (!iso)
        return nullptr;
    const TC::Task_data::Elements::Client::Task task = iso->GetSelectedTask();
    // Null stands for no ISO manager or no valid selected task, and callers treat it as having no
    // ISO XML prescription.
    return task.valid() ? std::make_unique<TTreatmentHelper>(task) : nullptr;
}

// The caller holds the write lock. Cached images and bounds were derived from the helper, so their
// flags must fall together with it or old results would be served for a new task.
void TVRCThread::ClearIsoXmlLocked()
{
    m_TreatmentHelper.reset();
    m_ImageCached.fill(false);
    m_BoundsValid = false;
}

// Rebuilds the helper for the task selected now. The lock ends before the map is cleared and the
// signal sent, so that slots called directly may use methods that take m_Lock.
void TVRCThread::UpdateTreatmentHelper()
{
    {
        QWriteLocker locker(&m_Lock);
        ClearIsoXmlLocked();
        m_TreatmentHelper = BuildTreatmentHelper();
    }
    if (VerdaControllerPtr)
        VerdaControllerPtr->ClearVRCMap();
    emit TreatmentHelperUpdated();
    if (VerdaControllerPtr)
        VerdaControllerPtr->RequestMapUpdate();
}

bool TVRCThread::AssignIsoXmlChannel(int channel, int product)
{
    if (!IsChannel(channel))
        return false;
    QWriteLocker locker(&m_Lock);
    // The first ISO XML channel builds the helper and later ones share it. A new helper is not
    // kept when the product number lies beyond its products.
    if (!m_TreatmentHelper) {
        std::unique_ptr<TTreatmentHelper> helper = BuildTreatmentHelper();
        if (helper && product < helper->num_geo_products())
            m_TreatmentHelper = std::move(helper);
    }
    // Repeats the range test because a helper that already existed has not been checked against
    // this product.
    if (!m_TreatmentHelper || product < 0 || product >= m_TreatmentHelper->num_geo_products())
        return false;
    // m_Column holds a dbf column for shapefile channels and the product's index for ISO XML ones,
    // so it has meaning only together with m_SourceType.
    m_Column[channel] = product;
    m_Factor[channel] = DdiFactor(m_TreatmentHelper->product(product).ddi);
    m_SourceType[channel] = IsoXmlSource;
    m_IsoProduct[channel] = true;
    return true;
}

void TVRCThread::OnLoadImage(uint channel, QColor colour, int xMaxPixels, int yMaxPixels, double expwr)
{
    QWriteLocker locker(&m_Lock);
    // The channel is unsigned, so one comparison covers the whole range; it must precede every use
    // of the channel as an index.
    const bool known = channel < uint(ChannelCount);
    if (known && m_TreatmentHelper
        && (!m_ImageCached[channel] || colour != m_LastColour || xMaxPixels != m_LastXPixels
            || yMaxPixels != m_LastYPixels || expwr != m_LastExponent)) {
        connect(m_TreatmentHelper.get(), &TTreatmentHelper::progress, this, &TVRCThread::HandleProgress);
        // Announces one step and reports one result below, unlike a map file, which reports two.
        emit VRCLoadStarted(1);
        m_Images[channel] = m_TreatmentHelper->get_as_image(QRectF(0.0, 0.0, 0.0, 0.0), int(channel), colour,
                                                            xMaxPixels, yMaxPixels, expwr, -1.0);
        m_ImageCached[channel] = true;
        m_LastColour = colour;
        m_LastXPixels = xMaxPixels;
        m_LastYPixels = yMaxPixels;
        m_LastExponent = expwr;
        disconnect(m_TreatmentHelper.get(), &TTreatmentHelper::progress, this, &TVRCThread::HandleProgress);
        emit LoadFileListElementResult(QStringLiteral("ISO XML"), true);
    }
    // Every call ends with one answer; a channel outside the table gets an empty image.
    emit ImageLoaded(known ? m_Images[channel] : QImage());
}

const QRectF *TVRCThread::GetTreatmentBounds()
{
    if (m_BoundsValid)
        return &m_Bounds;
    QWriteLocker locker(&m_Lock);
    if (!m_TreatmentHelper)
        return nullptr;
    // Computed once and kept until ClearIsoXmlLocked drops the flag. The caller receives a pointer
    // to the member and must not delete it.
    m_Bounds = m_TreatmentHelper->get_bounding();
    m_BoundsValid = true;
    return &m_Bounds;
}

QPair<double, double> TVRCThread::GetChannelIsoXmlRateRange(int index) const
{
    QReadLocker locker(&m_Lock);
    if (!m_TreatmentHelper)
        return {0.0, 0.0};
    // The meaning of index depends on this setting: with task data enabled it is a product number,
    // otherwise a channel whose product is found through m_Column. In both cases a range of zero
    // to zero stands for no prescription.
    if (VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled()) {
        if (index < 0 || index >= m_TreatmentHelper->num_geo_products())
            return {0.0, 0.0};
        const Geo_product product = m_TreatmentHelper->product(index);
        const DDI_unit unit(product.ddi);
        return {unit.convert_val_from_iso(product.min), unit.convert_val_from_iso(product.max)};
    }
    if (!IsChannel(index) || m_Column[index] < 0 || m_Column[index] >= m_TreatmentHelper->num_geo_products())
        return {0.0, 0.0};
    const Geo_product product = m_TreatmentHelper->product(m_Column[index]);
    // With a factor of 0.01, product limits of 10000 and 25000 give a range of 100 to 250.
    return {m_Factor[index] * product.min, m_Factor[index] * product.max};
}
