#include "TVerdaController.h"

#include "TMediumSync.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "CoordinatorMessage.h"
#include "TAppFeatures.h"
#include "TAppliedRateManager.h"
#include "TBoundaryController.h"
#include "TBaseECULogic.h"
#include "TConfigManager.h"
#include "TFileSystemHelper.h"
#include "TFeatureManager.h"
#include "TGlobalVehImplementState.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSQualityManager.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TLocalTime.h"
#include "TPath.h"
#include "TPerPointDataProxyJob.h"
#include "TRegionSettingsProxy.h"
#include "TSensorIF.h"
#include "TSteeringAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TUserLogAccessor.h"
#include "TWorldModel.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QReadLocker>
#include <QMutexLocker>
#include <QTimer>
#include <QWriteLocker>
#include <cmath>

#include <cerrno>
#include <unistd.h>

using namespace VerdaControllerShared;

namespace {

// The implement set-up a job records with, in the job's profile.
constexpr EParamID StoredImplementParam = EParamID(14330);
constexpr EParamID StoredChannelCountParam = EParamID(14331);
constexpr EParamID StoredImplementTypeParam = EParamID(14332);
constexpr EParamID StoredChannelTypeParam = EParamID(14334);
constexpr EParamID StoredChannelListSizeParam = EParamID(14343);
constexpr EParamID StoredChannelListParam = EParamID(14344);
constexpr EParamID StoredSectionCountParam = EParamID(14345);
constexpr EParamID StoredVehicleParam = EParamID(14333);
constexpr EParamID StoredDownForceParam = EParamID(14351);
constexpr EParamID DownForceParam = EParamID(9597);
constexpr EParamID ActiveJobNameParam = EParamID(12700);
constexpr EParamID ActiveTaskIdParam = EParamID(15617);

// The stored channel types run from 14334 up to 14342 before they meet the channel-list
// size, and the stored channel list meets the section counts from its second entry on.
// The plain parameters keep what fits; the whole lists are also kept as the elements
// [0][i] of their first parameter, where nothing overlaps.
constexpr int PlainChannelTypes = StoredChannelListSizeParam - StoredChannelTypeParam;
constexpr int PlainChannelListEntries = StoredSectionCountParam - StoredChannelListParam;

constexpr int BoundaryRecording = 1;

constexpr EParamID ImplementIndexParam = EParamID(3);
constexpr EParamID ImplementWidthParam = EParamID(12);
constexpr EParamID FirstRateChannelBoomParam = EParamID(6843);
constexpr EParamID FirstTargetRateParam = EParamID(6960);
constexpr EParamID FirstRateChannelProductParam = EParamID(7014);
constexpr EParamID JobNotesParam = EParamID(13798);

constexpr int NoTankChannelType = 10;
constexpr int PlanterImplement = 3;
constexpr int ProductTypeAttribute = 3;
constexpr int ProductNameAttribute = 1;
constexpr int SectionsPerWord = 32;

const char PerPointDataSource[] = "TVerdaController::UpdateJobPerPointData";

// Unit codes of a product's rate.
int ProductUnits(int productType, int implementFunction)
{
    switch (productType) {
    case 0:
        return implementFunction == PlanterImplement ? 126 : 99;
    case 1:
        return 30;
    case 2:
        return 104;
    default:
        return 0;
    }
}

// The combinations of sensor kind, online state and number of values that a crop
// sensor may report; any other is malformed.
bool IsValidSensorData(int kind, bool online, int count)
{
    if (kind == 0)
        return online ? count == 9 || count == 16 : count == 0;
    if (kind == 1)
        return count == (online ? 1 : 0);
    return false;
}

void LogMalformedSensor(const char *what, int kind, bool online, int count)
{
    if (!UserLogAccessorPtr)
        return;
    UserLogAccessorPtr->Log(0, 2, 20001,
                            QStringLiteral("%1: SensorType==%2, Online==%3, DataItemCount==%4")
                                .arg(QLatin1String(what))
                                .arg(kind)
                                .arg(online ? 1 : 0)
                                .arg(count),
                            QLatin1String(PerPointDataSource));
}

} // namespace

void TVerdaController::ScheduleTaskDataSave()
{
    // The active task's data is written a moment later on the ISO manager's thread, as
    // after a task stop, so that the change that asked for it is in the file.
    constexpr int ArmedTaskDataSaveMs = 1500;
    if (m_isoManager)
        QTimer::singleShot(ArmedTaskDataSaveMs, m_isoManager, SLOT(SaveTaskData()));
}

void TVerdaController::StoreJob(bool flush)
{
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return;
    const TSystemSettingsProxy settings;
    if (settings.GetActiveJob().isEmpty() || !JobInfoPtr || !ConfigManager)
        return;
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        LogFiltered(16, 0, 1, 8, settings.GetActiveJobPath(), QStringLiteral("StoreJob"));
        const int sections = ConsoleParam(FirstSectionCountParam).toInt();
        JobInfoPtr->SetStoredValueCount(sections);
        for (int section = 0; section < sections; ++section)
            JobInfoPtr->SetStoredValue(section, ConfigManager->GetParamIndexed2(SectionWidthParam, 0, section).toDouble());
        StoreJobSnapshot();
        JobInfoPtr->StoreToSettings();
    }
    for (TPath *path : PathPtr) {
        if (!path)
            continue;
        QWriteLocker locker(&path->lock);
        path->FlushSegments(flush);
    }
}

// The implement set-up the job is recorded with, as the job controller reads it back.
// It goes into the job's own file, where the job's implement check reads it at the next
// load; once there, the job's profile keeps it.
void TVerdaController::StoreJobSnapshot()
{
    const QString job = ConfigManager->GetProfilePath(TConfigManager::JobProfile);
    const auto record = [&job](EParamID id, const QVariant &value) {
        if (job.isEmpty() || ConfigManager->IsParamInFile(id, job) || !ConfigManager->SetParamInFile(id, value, job))
            ConsoleSetParam(id, value);
    };
    record(StoredImplementParam, TSystemSettingsProxy().GetActiveImplement());
    // An ISOBUS implement not yet described again (after a restart, a bus away) has no
    // channels yet: kept now, that none would stand in the job for good and refuse it at
    // the next start. The next store after the implement's adoption keeps its set-up.
    if (m_featureManager && !m_featureManager->IsControllerReady())
        return;
    // As many as the job's implement check counts: an ISOBUS implement's channels are its
    // rate channels whether or not they are switched on.
    const int channels = m_featureManager ? m_featureManager->GetRateChannelCount() : 0;
    for (int i = 0; i < channels; ++i) {
        const QVariant type = ConsoleParam(EParamID(FirstRateChannelTypeParam + i));
        if (i < PlainChannelTypes)
            record(EParamID(StoredChannelTypeParam + i), type);
        if (job.isEmpty() || !ConfigManager->SetParamIndexedInFile(StoredChannelTypeParam, 0, i, type, job))
            ConfigManager->SetParamIndexed(StoredChannelTypeParam, 0, i, type, true);
    }
    record(StoredChannelCountParam, channels);
    ConsoleSetParam(StoredImplementTypeParam, ConsoleParam(ImplementTypeParam));
    const QList<int> all = m_featureManager ? m_featureManager->GetRateChannels(true) : QList<int>();
    ConsoleSetParam(StoredChannelListSizeParam, all.size());
    for (int i = 0; i < all.size(); ++i) {
        if (i < PlainChannelListEntries)
            ConsoleSetParam(EParamID(StoredChannelListParam + i), all[i]);
        ConfigManager->SetParamIndexed(StoredChannelListParam, 0, i, all[i], true);
    }
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom)
        ConsoleSetParam(EParamID(StoredSectionCountParam + boom), ConsoleParam(EParamID(FirstSectionCountParam + boom)));
}

// The field plane's y points south, so (0, -1) is north.
float TVerdaController::ImplementHeading(const TWorldPoint &direction)
{
    const float x = qBound(-1.0f, direction.x, 1.0f);
    const float y = direction.y;
    const float a = std::fabs(std::asin(x));
    const float pi = float(M_PI);
    float angle;
    if (x >= 0.0f)
        angle = y <= 0.0f ? a : pi - a;
    else
        angle = y >= 0.0f ? pi + a : 2.0f * pi - a;
    while (angle >= 2.0f * pi)
        angle -= 2.0f * pi;
    return angle * 180.0f / pi;
}

void TVerdaController::UpdateJobPerPointData(const TGPSDataEx &gps)
{
    UpdateJobPerPointData(gps, TGlobalVehImplementState().GetVehicleImplementState(), IsMasterSwitchOn());
}

void TVerdaController::UpdateJobPerPointData(const TGPSDataEx &gps, const TVehImplementState &vehicle, bool masterOn)
{
    TPerPointDataProxyJob perPointData;
    if (!m_features || !m_features->IsEnabled(PerPointDataFeature) || !WorldModel.m_FieldValueMap.IsValid()
        || !GetJobActiveFlag() || !masterOn) {
        if (perPointData.IsOpen())
            perPointData.WriteDue();
        return;
    }
    if (!perPointData.IsOpen())
        perPointData.WriteInitialSetup(BuildPerPointDataSetup());
    if (perPointData.IsOpen())
        perPointData.AddPoint(BuildPerPointData(gps, vehicle));
}

SJobPerPointDataInitialSetup TVerdaController::BuildPerPointDataSetup() const
{
    SJobPerPointDataInitialSetup setup;
    setup.dateTime = QDateTime::currentDateTime();
    setup.jobNotes = ConsoleParam(JobNotesParam).toString();
    setup.implement.function = ConsoleParam(ImplementTypeParam).toInt();
    setup.implement.width = ConsoleParam(ImplementWidthParam).toFloat();

    QHash<QString, int> productIndexByName;
    const QStringList products = ConfigManager->GetProductList();
    for (int index = 0; index < products.size(); ++index) {
        const QString &key = products.at(index);
        const int type = ConfigManager->GetProductParam(key, ProductTypeAttribute).toInt();
        productIndexByName.insert(ConfigManager->GetProductParam(key, ProductNameAttribute).toString(), index);
        setup.products.append({type, key, ProductUnits(type, setup.implement.function)});
    }

    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        QVector<float> widths;
        const int sections = ConsoleParam(EParamID(FirstSectionCountParam + boom)).toInt();
        for (int section = 0; section < sections; ++section)
            widths.append(ConfigManager->GetParamIndexed2(SectionWidthParam, boom, section).toFloat());
        setup.implement.booms.append(widths);
    }

    for (int channel : m_featureManager->GetRateChannels(false)) {
        if (ConsoleParam(EParamID(FirstRateChannelTypeParam + channel)).toInt() == NoTankChannelType)
            continue;
        const QString product = ConsoleParam(EParamID(FirstRateChannelProductParam + channel)).toString();
        setup.implement.tanks.append(
            {ConsoleParam(EParamID(FirstRateChannelBoomParam + channel)).toInt(), productIndexByName.value(product, -1)});
    }

    // The last listed sensor decides the sensor set-up.
    const int sensors = m_featureManager->GetSensorCount();
    for (int index = 0; index < sensors; ++index) {
        const TSensorIF *sensor = m_featureManager->GetSensor(index);
        if (!sensor)
            continue;
        const int kind = sensor->GetSensorKind();
        const bool online = sensor->IsOnline();
        const int count = sensor->GetValueCount();
        SSensorSetup sensorSetup;
        if (IsValidSensorData(kind, online, count)) {
            sensorSetup.type = kind;
            for (int value = 0; online && value < count; ++value)
                sensorSetup.items.append({sensor->GetValueUnitCode(value), sensor->GetValueNames(value)});
        } else {
            LogMalformedSensor("Malformed sensor setup data ignored", kind, online, count);
        }
        setup.sensorSetup = sensorSetup;
    }
    return setup;
}

SJobPerPointData TVerdaController::BuildPerPointData(const TGPSDataEx &gps) const
{
    return BuildPerPointData(gps, TGlobalVehImplementState().GetVehicleImplementState());
}

SJobPerPointData TVerdaController::BuildPerPointData(const TGPSDataEx &gps, const TVehImplementState &vehicle) const
{
    SJobPerPointData sample;
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        const TBaseECULogic *logic = m_featureManager->GetECULogic(boom);
        if (!logic)
            continue;
        const TBoomSectionState state = logic->GetSectionStates();
        const int lastWord = int(state.Size()) / SectionsPerWord;
        QVector<quint32> words;
        for (int word = 0; word <= lastWord; ++word) {
            const int first = word * SectionsPerWord;
            const unsigned int count = word < lastWord ? SectionsPerWord : state.Size() - unsigned(first);
            words.append(state.Subset(first, count).GetLegacyMask());
        }
        sample.boomMasks.append(words);
    }

    const int channels = AppliedRateManagerPtr ? TAppliedRateManager::CountRateChannels(nullptr) : 0;
    for (int channel = 0; channel < channels; ++channel) {
        sample.tankTargetRates.append(ConsoleParam(EParamID(FirstTargetRateParam + channel)).toFloat());
        sample.tankActualRates.append(TAppliedRateManager::GetAppliedRate(channel));
    }
    sample.gpsHrms = GetGPSHrms();
    sample.date = TLocalTime::currentDate();
    sample.time = TLocalTime::currentTime();

    if (const int sensors = m_featureManager->GetSensorCount()) {
        if (const TSensorIF *sensor = m_featureManager->GetSensor(sensors - 1)) {
            sample.sensorData.online = sensor->IsOnline();
            sample.sensorData.type = sensor->GetSensorKind();
            const int count = sensor->GetValueCount();
            for (int value = 0; value < count; ++value)
                sample.sensorData.values.append(sensor->GetValue(value));
            if (!IsValidSensorData(sample.sensorData.type, sample.sensorData.online, sample.sensorData.values.size())) {
                LogMalformedSensor("Malformed sensor data ignored", sample.sensorData.type, sample.sensorData.online,
                                   sample.sensorData.values.size());
                sample.sensorData = SSensorData();
            }
        }
    }

    const TGPSInfoProxy position;
    position.WorldPointToLatLon(vehicle.GetVehicleReferencePoint(), sample.vehicleSteerPointLatitude,
                                sample.vehicleSteerPointLongitude);
    position.WorldPointToLatLon(vehicle.GetImplementPoint(), sample.implementMidPointLatitude,
                                sample.implementMidPointLongitude);
    sample.implementHeading = ImplementHeading(vehicle.GetImplementHeadingAt(ConsoleParam(ImplementIndexParam).toInt() - 1));
    sample.vehicleSteerPointAltitude = gps.Altitude;
    sample.speed = gps.Speed;
    sample.distance = 0.0f;
    sample.vehicleHeading = float(gps.Heading * 180.0f / float(M_PI));
    sample.masterSwitchStatus = true;
    return sample;
}

bool TVerdaController::GetJobActiveFlag() const
{
    return m_jobActive;
}

void TVerdaController::OnPPDDataUnavailable()
{
    emit PPDDataAvailable(false);
}

void TVerdaController::OnPPDDataAvailable()
{
    emit PPDDataAvailable(true);
}

void TVerdaController::RestoreJob(bool newJob)
{
    const QString jobPath = TSystemSettingsProxy().GetActiveJobPath();
    if (m_featureManager)
        m_featureManager->EmitJobLoading();
    LogFiltered(16, 0, 1, 8, jobPath, QStringLiteral("RestoreJob"));
    SetJobActiveFlag(false);
    if (TJobInfo::RemoveTornLock(jobPath))
        LogFiltered(16, 0, 1, 8, QStringLiteral("Torn settings lock removed: ") + jobPath, QStringLiteral("RestoreJob"));
    if (ConfigManager)
        ConfigManager->SetProfilePath(TConfigManager::JobProfile, jobPath);
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->RestoreFromSettings(jobPath);
        // A job that has stored nothing yet (made and not stored before the console
        // stopped) is begun here in the current format, as a job made anew is, so that
        // the console does not call its own job older ever after. Stored coverage
        // without the job's information keeps the format the console reads it with, as
        // the coverage files do not record theirs.
        if (JobInfoPtr->GetJobName().isEmpty() && !TSystemSettingsProxy().GetActiveJob().isEmpty()
            && !TPath::HasCoverageFile(jobPath))
            JobInfoPtr->SetJobLogNumber(NewJobLogNumber);
    }
    // A job's information, with the implement it is recorded with, is on the drive before
    // anything is recorded into it: coverage of a job whose file a power cut kept from
    // being written would be refused at the next start as recorded with an unknown
    // implement, and the job dropped.
    // A file a power cut left empty holds no information either: it is written anew, from
    // the job's name and the implement the records go on with.
    bool informationLost = false;
    {
        QReadLocker locker(&JobInfoPtr->GetLock());
        informationLost = JobInfoPtr->GetJobName().isEmpty();
    }
    if (!jobPath.isEmpty() && (!QFileInfo::exists(jobPath) || informationLost)) {
        if (TPath::HasCoverageFile(jobPath))
            LogFiltered(16, 0, 1, 8, QStringLiteral("Job information missing beside its records, rebuilt: ") + jobPath,
                        QStringLiteral("RestoreJob"));
        {
            QWriteLocker locker(&JobInfoPtr->GetLock());
            JobInfoPtr->SetJobName(TSystemSettingsProxy().GetActiveJob());
        }
        StoreJob(false);
    }
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        RestoreCoverage();
        TC::Task_data::Elements::Client::Task task;
        if (!IsTaskDataEnabled() && m_isoManager)
            task = BuildJobTaskData();
        UnloadPrescriptions();
        if (m_isoManager && task.valid()) {
            m_isoManager->SelectTask(task);
            AllocateTaskDevices();
            m_isoManager->SaveTaskData(true);
        }
        if (JobInfoPtr->IsVRCJob() && m_featureManager && m_featureManager->IsVRCAvailable(nullptr))
            emit AssignFilesToVRC();
        JobInfoPtr->SetJobName(TSystemSettingsProxy().GetActiveJob());
    }
    // The screens that show the job's figures and name read them by the configuration's
    // job name: the restored job is the active one there too.
    ConsoleSetParam(ActiveJobNameParam, TSystemSettingsProxy().GetActiveJob());
    ClearVRCMap();
    emit JobLoaded(newJob);
    if (m_featureManager)
        m_featureManager->EmitLoadJobRelatedData();
    if (m_features && m_features->IsAvailable(SmartRefillFeature))
        DeactivateSmartRefill();
    SetHeadlandActive(newJob);
    if (m_features && m_features->IsAvailable(WorkToZeroFeature))
        emit SetWorkToZeroActive(false);
}

void TVerdaController::RestoreCoverage()
{
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Restore coverage"));
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::RestoreCoverageType);
}

void TVerdaController::MarkJobActive()
{
    SetJobActiveFlag(true);
}

// The logging coordinator tells the end of a coverage reload: the job it belongs to
// becomes active, which announces JobLoadIsComplete().
void TVerdaController::SetJobLoadComplete(bool complete)
{
    m_jobLoadComplete = complete;
    if (complete) {
        m_jobLoadInProgress = false;
        MarkJobActive();
    } else if (IsMasterSwitchOn()) {
        ScheduleTaskDataSave();
    }
}

TJobExportOptions TVerdaController::GetExportFlags() const
{
    QMutexLocker locker(&m_exportMutex);
    return m_exportOptions;
}

int TVerdaController::GetExportSelection() const
{
    QMutexLocker locker(&m_exportMutex);
    return m_exportSelection;
}

bool TVerdaController::TakeExportJobList(QList<QFileInfo> &jobs)
{
    QMutexLocker locker(&m_exportMutex);
    if (m_exportFiles.isEmpty())
        return false;
    jobs = m_exportFiles;
    m_exportFiles.clear();
    return true;
}

// The first coverage of a job marks it in progress, once.
void TVerdaController::OnCoverageAdded()
{
    if (!JobInfoPtr)
        return;
    {
        QReadLocker locker(&JobInfoPtr->GetLock());
        if (JobInfoPtr->IsJobInProgress())
            return;
    }
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        ConsoleSetParam(StoredDownForceParam, ConsoleParam(DownForceParam));
        JobInfoPtr->SetJobInProgress(true);
    }
    StoreJob(false);
}

void TVerdaController::SetJobActiveFlag(bool active)
{
    m_jobActive = active;
    if (active) {
        StoreJobVehicleName(false);
        emit JobLoadIsComplete();
    } else {
        ReleaseMasterSwitch();
    }
}

bool TVerdaController::IsJobActive() const
{
    return GetJobActiveFlag() && !TSystemSettingsProxy().GetActiveJob().isEmpty();
}

namespace {

// The task's logged times go: its time elements, and its time logs with their files in
// the task data's save folder. A file that cannot be deleted stays; its reference goes.
void DiscardLoggedTimes(TC::Task_data::Elements::Client::Task &task)
{
    while (task.num_times() > 0)
        task.remove_time(0);
    const QDir folder(task.get_taskdata_save_path());
    while (task.num_time_logs() > 0) {
        const QString name = QString::asprintf("TLG%05u", task.get_time_log(0).file_name());
        task.remove_time_log(0);
        if (folder.path().isEmpty())
            continue;
        QFile::remove(folder.absoluteFilePath(name + QStringLiteral(".xml")));
        QFile::remove(folder.absoluteFilePath(name + QStringLiteral(".bin")));
    }
}

template <typename Action>
void ForEachPath(Action action)
{
    for (TPath *path : PathPtr) {
        if (!path)
            continue;
        QWriteLocker locker(&path->lock);
        action(path);
    }
}

// The job information of no job, and every coverage path closed; the information's lock
// and a path's lock are never held together.
void EmptyJobInformationAndPaths()
{
    if (JobInfoPtr) {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->ResetAll();
        JobInfoPtr->SetJobName(QString());
    }
    ForEachPath([](TPath *path) { path->Close(); });
    if (JobInfoPtr) {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetJobInProgress(false);
        JobInfoPtr->SetVRCJob(false);
    }
}

} // namespace

void TVerdaController::ResetJob()
{
    LogFiltered(16, 0, 1, 9, QString(), QStringLiteral("Reset job"));
    WorldModel.CancelPPDLoad();
    if (JobInfoPtr) {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->ResetAreas();
        JobInfoPtr->ResetTimesAndTotals();
        JobInfoPtr->SetJobLogNumber(NewJobLogNumber);
    }
    if (m_isoManager) {
        TC::Task_data::Elements::Client::Task task = m_isoManager->GetSelectedTask();
        if (task.valid()) {
            DiscardLoggedTimes(task);
            m_isoManager->SaveTaskData(true);
        }
    }
    StoreJob(true);
    ForEachPath([](TPath *path) { path->DeleteCoverage(); });
    if (m_features && m_features->IsAvailable(PerPointDataFeature))
        TPerPointDataProxyJob().DeleteFiles();
    WorldModel.ResetPPDLoad();
    WorldModel.GetFlagPoints();
    if (m_features && m_features->IsAvailable(SmartRefillFeature))
        DeactivateSmartRefill();
    if (m_featureManager)
        m_featureManager->EmitResetJobRelatedData(EAreaCountersSetting(1));
}

// The console's record of the active job is both the configuration's job name and the
// system settings' active job: with the job closed, neither names it any more, so that
// no later store writes the emptied job information into the closed job.
void TVerdaController::CloseJob()
{
    ReleaseMasterSwitch();
    WorldModel.CancelPPDLoad();
    if (m_features && m_features->IsAvailable(PerPointDataFeature))
        TPerPointDataProxyJob().Close(true);
    SetJobActiveFlag(false);
    StoreJob(true);
    EmptyJobInformationAndPaths();
    emit UnLoadAllVRCChannels();
    UnloadPrescriptions();
    if (m_featureManager)
        m_featureManager->EmitJobUnloaded();
    ConsoleSetParam(ActiveJobNameParam, QString());
    TSystemSettingsProxy().SetActiveJobFolder(QString());
    if (!IsTaskDataEnabled()) {
        if (m_isoManager)
            m_isoManager->SelectTask(TC::Task_data::Elements::Client::Task());
        return;
    }
    TTaskDataHelper::LoadJobForClientFarmField(QString(), QString(), QString(), QString(), true);
    ConsoleSetParam(ActiveTaskIdParam, 0);
}

void TVerdaController::UnloadJob()
{
    WorldModel.CancelPPDLoad();
    EmptyJobInformationAndPaths();
    if (m_features && m_features->IsAvailable(PerPointDataFeature))
        TPerPointDataProxyJob().Close(true);
    WorldModel.ClearFieldValueMap();
    if (IsMasterSwitchOn())
        ToggleMasterSwitch();
    if (m_steeringAPI)
        m_steeringAPI->ClearPath();
    OnGuidanceClearPattern();
    emit UnLoadAllVRCChannels();
    UnloadPrescriptions();
    if (ConfigManager)
        ConfigManager->RefreshProfile(TConfigManager::JobProfile);
    SetJobActiveFlag(false);
    if (m_featureManager)
        m_featureManager->EmitJobUnloaded();
    ClearVRCMap();
    emit FieldChanged();
}

bool TVerdaController::GetActiveRecording(QString &category) const
{
    bool recording = false;
    if (IsSteeringRecording()) {
        category = TSystemSettings::CurvesFolder;
        recording = true;
    }
    if (BoundaryControllerPtr && BoundaryControllerPtr->GetRecordingState() == BoundaryRecording) {
        category = QStringLiteral("Boundary");
        recording = true;
    }
    if (IsMasterSwitchOn()) {
        category = TSystemSettings::JobsFolder;
        recording = true;
    }
    return recording;
}

namespace {

const QString JobTaskDataFolderName = QStringLiteral("TASKDATA");
const char BelvorManufacturer[] = "belvor";

// The drive's own folder that folder lies on: the stick's or the internal drive's.
QString DriveOf(const QString &folder)
{
    for (const QString &drive : {TSystemSettings::GetExternalDrivePath(), TSystemSettings::GetInternalDrivePath()}) {
        const QString root = QFileInfo(drive).canonicalFilePath();
        if (!root.isEmpty() && root != QLatin1String("/") && folder.startsWith(root + "/"))
            return root;
    }
    return QFileInfo(folder).absolutePath();
}

// The plain files of the folder whose names match the task-data file's in any letter case,
// listed on its descriptor walked from its drive's own folder.
QFileInfoList TaskDataFiles(const QString &folder)
{
    QStringList folders;
    QStringList names;
    TFileSystemHelper::ListBelow(DriveOf(folder), folder, folders, names);
    QFileInfoList files;
    for (const QString &name : qAsConst(names)) {
        if (name.compare(TSystemSettings::TaskDataXml, Qt::CaseInsensitive) == 0)
            files.append(QFileInfo(folder + "/" + name));
    }
    std::sort(files.begin(), files.end(), [](const QFileInfo &first, const QFileInfo &second) {
        return first.fileName().compare(second.fileName(), Qt::CaseInsensitive) < 0;
    });
    return files;
}

// One task-data file of exactly the configured name is left of the case variants: the
// exact one, else the first renamed to it.
void TidyTaskDataFolder(const QString &folder, const QString &file)
{
    const QFileInfoList entries = TaskDataFiles(folder);
    if (entries.isEmpty())
        return;
    int kept = -1;
    for (int i = 0; i < entries.size() && kept < 0; ++i) {
        if (entries[i].fileName() == TSystemSettings::TaskDataXml)
            kept = i;
    }
    if (kept < 0) {
        kept = 0;
        // The variants go only once the kept one's new name is on the medium: a power cut
        // must not leave none of them.
        if (!QFile::rename(entries[0].absoluteFilePath(), file) || !TMediumSync::SyncFolder(folder))
            return;
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (i != kept)
            QFile::remove(entries[i].absoluteFilePath());
    }
}

// The drive a job's stored prescription name lies on, taken as it is spelt: the drive's
// own folder (canonical, as the drive's other paths here are) in root and the names below
// it in names. False when the name lies on neither drive.
bool NameOnDrive(const QString &stored, QString &root, QStringList &names)
{
    root.clear();
    names.clear();
    int longest = -1;
    for (const QString &drive : {TSystemSettings::GetExternalDrivePath(), TSystemSettings::GetInternalDrivePath()}) {
        const QString canonical = QFileInfo(drive).canonicalFilePath();
        if (canonical.isEmpty() || canonical == QLatin1String("/"))
            continue;
        // The drive's folder is trusted as the console spells it, links and all.
        for (const QString &spelt : {QDir::cleanPath(drive), canonical}) {
            if (spelt.size() > longest && stored.startsWith(spelt + "/")) {
                longest = spelt.size();
                root = canonical;
                names = stored.mid(spelt.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
            }
        }
    }
    return !root.isEmpty();
}

// Why the walk from root does not go through names up to count (a link or no folder on
// the way, naming it), or empty when it reaches a folder of its own there or the first
// name missing.
QString WalkRefusal(const QString &root, const QStringList &names, int count)
{
    QString walked = root;
    for (int i = 0; i < count; ++i) {
        walked += "/" + names[i];
        const int folder = TFileSystemHelper::OpenFolderBelow(root, walked, false);
        if (folder >= 0) {
            ::close(folder);
            continue;
        }
        return errno == ENOENT ? QString() : QStringLiteral("'%1' is a link or no folder").arg(names[i]);
    }
    return QString();
}

// The prescription's task-data file of the job's stored name: the file itself, else the
// first task-data file in the folder it names or, when it is missing, in its folder;
// empty when there is none. The name is a name, not a path to follow: resolved one name
// at a time below the drive it lies on (in root) through the walk, never through a link,
// a "." or a "..", and every refusal logged with what it refused. A name on neither drive
// is only ever served from where it is (root stays empty).
QString PrescriptionFile(const QString &vrcTaskName, QString &root)
{
    QStringList names;
    if (vrcTaskName.isEmpty() || !NameOnDrive(vrcTaskName, root, names))
        return vrcTaskName;
    const auto refuse = [&vrcTaskName](const QString &why) {
        LogFiltered(16, 0, 1, 8, vrcTaskName + ": " + why,
                    QStringLiteral("RestoreJob: prescription refused, its name is not followed"));
        return QString();
    };
    for (const QString &name : qAsConst(names)) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return refuse(QStringLiteral("'%1' on its way is no name of a folder").arg(name));
    }
    const QString path = names.isEmpty() ? root : root + "/" + names.join(QLatin1Char('/'));
    const QString onTheWay = WalkRefusal(root, names, names.size() - 1);
    if (!onTheWay.isEmpty())
        return refuse(onTheWay);
    if (TFileSystemHelper::PlainFileBelow(root, path))
        return path;
    QString folder = QFileInfo(path).path();
    if (names.isEmpty() || TFileSystemHelper::ExistsBelow(root, path)) {
        const int opened = TFileSystemHelper::OpenFolderBelow(root, path, false);
        if (opened < 0)
            return refuse(QStringLiteral("'%1' is a link or no plain file").arg(names.value(names.size() - 1)));
        ::close(opened);
        folder = path;
    }
    const QFileInfoList entries = TaskDataFiles(folder);
    return entries.isEmpty() ? QString() : folder + "/" + entries.first().fileName();
}

// The prescription is this job's own single task, written by this console for the
// active client, farm, field and job.
bool BelongsToJob(const QString &prescription, const QString &jobTaskDataFile, const QString &job)
{
    if (prescription != QFileInfo(jobTaskDataFile).canonicalFilePath())
        return false;
    const TC::Task_data::Elements::Client::Task_data taskData = TTaskDataHelper::LoadTaskData(prescription);
    if (taskData.num_tasks() != 1
        || !taskData.management_software_manufacturer().contains(QLatin1String(BelvorManufacturer), Qt::CaseInsensitive))
        return false;
    const TC::Task_data::Elements::Client::Task task = taskData.get_tasks(0);
    const TC::Task_data::Elements::Client::Element customer = task.customer().target();
    const TC::Task_data::Elements::Client::Element farm = task.farm().target();
    const TC::Task_data::Elements::Client::Element field = task.partfield().target();
    if (!customer.valid() || !farm.valid() || !field.valid())
        return false;
    return job.startsWith(task.GetDesignator())
           && ConsoleParam(ActiveClientParam).toString().startsWith(customer.GetDesignator())
           && ConsoleParam(ActiveFarmParam).toString().startsWith(farm.GetDesignator())
           && ConsoleParam(ActiveFieldParam).toString().startsWith(field.GetDesignator());
}

// A prescription folder may go once it was taken over only when it is a task-data folder
// below the drive its name was resolved on (root), never the drive itself, nor the job's
// own task-data folder, nor a folder holding the job.
bool IsMovablePrescriptionFolder(const QString &folder, const QString &root, const QString &jobFolder,
                                 const QString &jobTaskDataFolder)
{
    if (root.isEmpty() || !folder.startsWith(root + "/") || TaskDataFiles(folder).isEmpty())
        return false;
    return folder != jobTaskDataFolder && !(jobFolder + "/").startsWith(folder + "/");
}

// A folder of its own in the temporary folder, made here and nowhere else: a name taken
// already gets a number.
QString MakeCopyFolder()
{
    const QString stamp = QDateTime(TRegionSettingsProxy::GetDate(), TRegionSettingsProxy::GetTime(), Qt::LocalTime)
                              .toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString name = QStringLiteral("TASKDATA_COPY_%1").arg(stamp);
    QDir temp(QDir::tempPath());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = attempt == 0 ? name : name + QStringLiteral("_%1").arg(attempt);
        if (temp.mkdir(candidate))
            return QFileInfo(temp.filePath(candidate)).canonicalFilePath();
    }
    return QString();
}

// The prescription's task of the copied task data, taken over into the job's task; the
// task data it was read from comes back in source, to check the job's file against. A
// zone with a vertex off the earth refuses the whole prescription: nothing is taken.
bool ImportPrescription(const QString &copyFolder, int taskIndex, TC::Task_data::Elements::Client::Task_data jobTaskData,
                        TC::Task_data::Elements::Client::Task jobTask,
                        TC::Task_data::Elements::Client::Task_data &source)
{
    const QFileInfoList entries = TaskDataFiles(copyFolder);
    source = TTaskDataHelper::LoadTaskData(entries.size() == 1 ? entries.first().absoluteFilePath() : QString());
    const TC::Task_data::Elements::Client::Task sourceTask =
        taskIndex >= 0 && taskIndex < source.num_tasks() ? source.get_tasks(taskIndex)
                                                         : TC::Task_data::Elements::Client::Task();
    for (int zone = 0; zone < sourceTask.num_treatment_zones(); ++zone) {
        if (sourceTask.get_treatment_zones(zone).outline_damaged()) {
            LogFiltered(16, 0, 1, 8, QStringLiteral("zone %1 of %2").arg(zone).arg(sourceTask.GetDesignator()),
                        QStringLiteral("RestoreJob: prescription refused, a zone vertex lies off the earth"));
            return false;
        }
    }
    TTaskDataHelper::CopyProductGroups(source, jobTaskData);
    TTaskDataHelper::CopyProducts(source, jobTaskData);
    int options = TTaskDataHelper::CopyWholePrescription;
    TTaskDataHelper::CopyTaskTreatmentZones(sourceTask, jobTask, options);
    return sourceTask.valid();
}

// The job's file, read past every cache, holds the job's task with all that was taken
// of the prescription's task.
bool FileHoldsPrescription(const QString &file, const TC::Task_data::Elements::Client::Task &jobTask,
                           const TC::Task_data::Elements::Client::Task &sourceTask)
{
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly))
        return false;
    const TC::Task_data::Elements::Client::Task_data written = TTaskDataHelper::ReadTaskData(stored.readAll());
    for (int index = 0; index < written.num_tasks(); ++index) {
        const TC::Task_data::Elements::Client::Task task = written.get_tasks(index);
        if (task.GetDesignator() == jobTask.GetDesignator() && TTaskDataHelper::HoldsPrescription(task, sourceTask))
            return true;
    }
    return false;
}

} // namespace

// Without the console's task-data feature the console is the task controller of its own
// jobs: each job keeps a task-data file of its own with the job's task. The job
// information's lock is held by the caller.
TC::Task_data::Elements::Client::Task TVerdaController::BuildJobTaskData()
{
    const QString job = TSystemSettingsProxy().GetActiveJob();
    const QString jobFolder = QFileInfo(TSystemSettingsProxy().GetActiveJobFolder()).canonicalFilePath();
    if (job.isEmpty() || jobFolder.isEmpty())
        return TC::Task_data::Elements::Client::Task();
    const QString folder = jobFolder + "/" + JobTaskDataFolderName;
    const QString file = folder + "/" + TSystemSettings::TaskDataXml;
    TidyTaskDataFolder(folder, file);

    QString prescriptionRoot;
    const QString prescription =
        JobInfoPtr->IsVRCJob() ? PrescriptionFile(JobInfoPtr->GetVRCTaskName(), prescriptionRoot) : QString();
    const QString prescriptionFolder = QFileInfo(prescription).path();
    QString copyFolder;
    QStringList prescriptionFiles;
    if (!prescription.isEmpty()) {
        if (BelongsToJob(prescription, file, job)) {
            JobInfoPtr->SetVRCTaskName(QString());
        } else if (m_isoManager->GetIsoManager()
                   && IsMovablePrescriptionFolder(prescriptionFolder, prescriptionRoot, jobFolder, folder)) {
            // The prescription is taken over from a copy of its own: the original stays
            // until nothing of it can be lost. The copy may lower the case of extensions.
            // Only what the prescription names is taken (its file, its external files, grids,
            // logs and attached files), each through the walk from its drive's own folder: the
            // farmer's other files in the folder are neither copied nor, later, removed.
            copyFolder = MakeCopyFolder();
            prescriptionFiles = TTaskDataHelper::ReadTaskDataFolder(prescription, prescriptionRoot);
            bool copied = !copyFolder.isEmpty() && !prescriptionFiles.isEmpty();
            for (const QString &named : qAsConst(prescriptionFiles)) {
                copied = copied
                    && TFileSystemHelper::FileCopyBelow(prescriptionRoot, named, copyFolder,
                                                        copyFolder + "/" + QFileInfo(named).fileName(), -1, nullptr,
                                                        nullptr, nullptr, true, false);
            }
            if (!copyFolder.isEmpty() && !copied) {
                TFileSystemHelper::DeleteDirGeneric(copyFolder, true, true);
                copyFolder.clear();
            }
        }
        if (!JobInfoPtr->GetVRCTaskName().isEmpty() && copyFolder.isEmpty())
            LogFiltered(16, 0, 1, 8, prescription, QStringLiteral("RestoreJob: prescription kept in place"));
    }

    TTaskDataHelper::CreateTaskDataFile(file, TTaskDataHelper::GetDefaultRootAttributes());
    m_isoManager->CreateTaskData(file);
    TC::Task_data::Elements::Client::Task_data taskData;
    TC::Task_data::Elements::Client::Task task;
    if (m_isoManager->GetTaskData(taskData))
        task = TTaskDataHelper::CreateTask(taskData, ConsoleParam(ActiveClientParam).toString(),
                                           ConsoleParam(ActiveFarmParam).toString(), ConsoleParam(ActiveFieldParam).toString(),
                                           job);
    if (!copyFolder.isEmpty()) {
        const int taskIndex = JobInfoPtr->GetVRCMapOption();
        TC::Task_data::Elements::Client::Task_data source;
        const bool imported = ImportPrescription(copyFolder, taskIndex, taskData, task, source);
        // A refused prescription stays the job's, where it is.
        if (imported) {
            JobInfoPtr->SetVRCTaskName(QString());
            JobInfoPtr->SetVRCMapOption(0);
        }
        // The imported folder goes only once the job's own file holds what came of it.
        m_isoManager->SaveTaskData(false);
        if (imported && task.valid() && FileHoldsPrescription(file, task, source.get_tasks(taskIndex))) {
            for (const QString &named : qAsConst(prescriptionFiles))
                TFileSystemHelper::RemoveFileBelow(prescriptionRoot, named);
            // The folder goes with them only when nothing else is left in it.
            TFileSystemHelper::RemoveEmptyFolderBelow(prescriptionRoot, prescriptionFolder);
            LogFiltered(16, 0, 1, 8, prescriptionFolder,
                        QStringLiteral("RestoreJob: imported prescription's %1 files removed").arg(prescriptionFiles.size()));
        } else
            LogFiltered(16, 0, 1, 8, prescriptionFolder, QStringLiteral("RestoreJob: imported prescription folder kept"));
        TFileSystemHelper::DeleteDirGeneric(copyFolder, true, true);
    }
    return task;
}
