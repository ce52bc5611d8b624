#ifndef TVERDACONTROLLER_H
#define TVERDACONTROLLER_H

#include "EGuidanceMode.h"
#include "SJobPerPointData.h"
#include "SJobPerPointDataInitialSetup.h"
#include "TConfigManager.h"
#include "TImplementInfo.h"
#include "TJobExportOptions.h"
#include "TVehImplementState.h"
#include "TVerdaControllerLayerServices.h"
#include "TWorldPoint.h"

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class QByteArray;
class QDir;
class QTemporaryDir;
class QTimer;
class TASCCoordinator;
class TAlarm;
class TAlarmManager;
class TAppFeatures;
class TAppUserLevels;
class TBrightnessController;
class TCameraManager;
class TColorManager;
class TConnection;
class TControlledTrafficManager;
class TCropvaneThread;
class TDataLoader;
class TDiagnosticsManager;
class TDisengageAlarm;
class TEndOfRow;
class TFeatureManager;
class TGPSAPI;
class TGPSCoordinator;
struct TGPSDataEx;
class TGPSLostAlarm;
class TGPSOtherAPI;
class TGPSOutPutThread;
class TGPSOutputSend;
class TGuidanceCoordinator;
class THeadlandManager;
class TISO_Manager;
class TJobCoordinator;
struct TJobExportResult;
class TLightBar;
class TLoggingCoordinator;
class TMMIFunctionManager;
class TMMIGuidanceFunctions;
class TMMIManager;
class TMasterSwitchViaConsole;
class TNitrovaManager;
class TPort;
class TQueue;
class TQuillonAPI;
class TRadarFrequencyOutput;
struct SStoredRename;
class TRemoteAssistanceManager;
class TRemoteDataManager;
class TRemoteViewCameraManager;
class TRemoteViewECUManager;
class TRemoteViewManager;
class TRenderSurface;
class TReverseSwitchViaConsole;
class TSceneCoordinator;
class TSerialPort;
class TSerializer;
class TSmartRefillController;
class TSmartRefillManager;
class TSpeedManager;
class TSteeringAPI;
class TSteeringThread;
class TStevraAPI;
class TThessorLink;
class TVirtualPort;
class TVncClientThread;
class TViewManager;
class TWatchdogCoordinator;
class TWeatherAPI;
class TWirelessNetworkManager;
class TWorkerThread;
namespace TC::Task_data::Elements::Client {
class Task;
}


// The console's one central controller, reached everywhere through VerdaControllerPtr.
// Its constructor builds the running system in a fixed order (managers, coordinators,
// worker threads, console device clients, remote-view services, the controller's own
// alarms), records start-up failures, initialises and, without a failure, starts the
// threads; its destructor takes everything down again in a fixed order. Between the
// two it ties the system together: the links to the receiver, the steering controller
// and the console's outputs, posting to the coordinators, and the state that software
// keeps for the whole console (such as the driving direction).
//
// It lives in the GUI thread. A member whose feature is off on this console stays null.
class TVerdaController : public QObject
{
    Q_OBJECT

public:
    // Coordinators that PostMessage reaches, as bits of its mask.
    enum EPostTarget : int
    {
        PostToJob = 0x02,
        PostToGuidance = 0x04,
        PostToLogging = 0x08,
        PostToDataLoader = 0x40,
        PostToAll = 0xFF,
    };

    // Start-up error numbers of the controller's own checks.
    enum EStartupError : int
    {
        NVRAMFailure = 11,
        BrandMismatch = 12,
        BrandNotSupported = 13,
        DBusFailure = 14,
    };

    // A controller with only its alarm manager, for the parts of the console that need
    // VerdaControllerPtr and nothing it builds. The objects others hand to its members
    // stay theirs: it deletes its alarm manager alone.
    TVerdaController();
    // The console's controller: builds the system for the feature set and runs it.
    TVerdaController(TAppUserLevels *userLevels, TAppFeatures *features);
    // Deletes what the controller owns in a fixed order; it stops the ISO manager's
    // thread, and any other owned thread that is still running, before deleting it.
    ~TVerdaController() override;

    // True when the ISO manager runs an ISOBUS task.
    virtual bool IsTaskActive();

    bool HasStartupFailure() const { return m_startupFailed; }
    // The start-up error's number; 0 without a failure.
    int GetStartupErrorCode() const { return m_startupErrorCode; }
    // Records a start-up failure: a later code overwrites an earlier one; the flag, once
    // set, stays.
    void SetStartupError(int code);

    void Initialize();
    // The start's check of the active implement: a profile that asks more of the console
    // than it can do, or a controller its features do not allow, is replaced by the
    // default implement, and the alarm and the user log say why.
    void CheckActiveImplement();
    void Start();
    // Saves what must survive and stops every thread. Runs once per process; later
    // calls return at once.
    void ShutDown(bool restart);
    void StopThreads();

    // Moves object into the main worker thread, where its slots then run; false for a
    // null object or while the worker thread does not run.
    bool MoveToMainWorkerThread(QObject *object);

    // Sends coordinator message (domain, type) to the coordinators whose bits the mask
    // holds (EPostTarget), waiting for room in a full queue. A coordinator whose queue
    // does not exist yet is skipped and looked for again at the next post. Any thread.
    int PostMessage(int mask, unsigned int domain, unsigned int type);
    // The coordinators' queues, found by name on first use and kept; null while a
    // coordinator's queue does not exist.
    TQueue *GetGuidanceQueue();
    TQueue *GetJobQueue();
    TQueue *GetDataLoaderQueue();
    // Asks the logging coordinator to store the job information, unless the job's
    // stored data is still being read back or a job export runs.
    void RequestJobInfoStore();
    void RequestZenfaJobExport();
    void RequestBoundaryRestore();
    // Tells the job and guidance coordinators and every map view that a setting the
    // guidance depends on changed.
    void NotifyGuidanceSettingsChanged();

    // The rendering thread of map view 0 (main map) or 1 (mini map); null when none.
    TSceneCoordinator *GetSceneCoordinator(int view) const;
    TViewManager *GetViewManager() const { return m_viewManager; }
    // Once a field has been loaded; it stays so.
    bool IsFieldLoaded() const { return m_fieldLoaded; }
    TColorManager *GetColorManager() const { return m_colorManager; }
    // The configured size of a map view in pixels, raised to a multiple of 4.
    int GetViewWidth(int view) const;
    int GetViewHeight(int view) const;
    // GPS time has been received and the GPS reference position is known; the map
    // draws no vehicle or implement before.
    bool IsGPSTimeValid() const;
    // Asks every map view, queued to its rendering thread, to bring its map up to date.
    void RequestMapUpdate();
    // The surface the view's map widget paints; null without a rendering thread for the
    // view. The handle keeps the surface alive while the view is resized.
    std::shared_ptr<TRenderSurface> GetRenderSurface(int view) const;
    // The map-view settings of a view as a record on a serializer: the view's own
    // settings, then the pan state of the view modes, which both views share. Applying
    // fails, with nothing changed, when the record does not open.
    bool StoreViewSettings(TSerializer &serializer, int view);
    bool ApplyViewSettings(TSerializer &serializer, int view);
    // The refresh requests of the map views, run on each view's rendering thread.
    void UpdateVehicleLayer();
    void ClearVRCMap();
    // Drops the loaded prescription maps; nothing without a prescription-map thread.
    void UnloadPrescriptions();
    // A map view's size in pixels; the view's map is brought up to date.
    void SetMapViewSize(int view, int width, int height);
    // The main map's sideways offset for docked panels.
    void RequestMapUpdateWithOptions(int offset, bool flag);

    // Turns one GPS epoch into a per-point sample of the active job, the set-up record
    // first when the job's per-point data file has none yet. Runs on the section-control
    // coordinator's thread. The positions and the master switch come from the vehicle
    // state and the switch as they were at the epoch; without them, as they are now: an
    // epoch handled late, after the switch went off, is still recorded, and one from
    // before it came on is not.
    void UpdateJobPerPointData(const TGPSDataEx &gps);
    void UpdateJobPerPointData(const TGPSDataEx &gps, const TVehImplementState &vehicle, bool masterOn);
    // The set-up record and the sample that an epoch hands to the per-point data.
    SJobPerPointDataInitialSetup BuildPerPointDataSetup() const;
    SJobPerPointData BuildPerPointData(const TGPSDataEx &gps) const;
    SJobPerPointData BuildPerPointData(const TGPSDataEx &gps, const TVehImplementState &vehicle) const;
    // The compass heading in degrees, 0 to 360, of a direction of the field plane.
    static float ImplementHeading(const TWorldPoint &direction);
    bool GetJobActiveFlag() const;
    void SetJobActiveFlag(bool active);
    // Some section of the implement went on, or every section off.
    void OnImplementWorkingChanged(bool working);
    bool IsImplementWorking() const { return m_implementWorking; }

    // Builds (atStart) or re-applies the receiver, steering and GPS-output configuration;
    // false when a set-up step failed, with its code recorded.
    bool ApplyConfiguration(bool atStart);
    // Inverts the integrated-receiver setting; the change waits for a restart.
    void ToggleReceiverSetting(bool unused);
    // The prescription-map thread follows the GPS epochs while it is connected.
    void ConnectGPSDataToFeatureManager();
    void DisconnectGPSDataFromFeatureManager();
    // Receiver types 2 and 5 are steering controllers with an integrated receiver; with
    // checkReady the steering link must also report the receiver ready.
    bool IsIntegratedSteeringReceiver(bool checkReady) const;
    // Receiver type 4 (the console's own receiver) once its interface knows the firmware;
    // without an interface yet the type alone decides. False for every other type.
    bool IsQuillonReceiverReady() const;
    // Whether the console's master switch is on; off without a master-switch input.
    bool IsMasterSwitchOn() const;
    // With restartNeeded the new configuration waits for the next start; otherwise the
    // receiver, steering and path-planning settings are applied again at once.
    void RefreshConfiguration(bool restartNeeded);
    bool IsRestartRequired() const { return m_configurationRefreshPending; }
    // The latched receiver/steering-link event (0 none) and steering subsystem event (1:
    // the valve needs a power cycle); taking one clears it.
    int TakeDeviceLinkEvent();
    int TakeSteeringSubsystemEvent();
    bool IsTaskDataEnabled() const;
    // Whether one of the configured rate channels has channel type 8.
    bool HasRateChannelOfType() const;
    bool IsOnRoadMode() const;
    // Whether product may be applied and work recorded. False with requestPending set when
    // the one thing missing is a request the section-control interface still holds open.
    virtual bool IsReadyToApply(bool *requestPending);
    bool IsJobFieldOrTaskDataOperationActive() const { return m_jobFieldOrTaskDataOperationActive; }

    // The version of the installed firmware package of a device; empty when none is
    // installed.
    QString GetInstalledFirmwareVersion(int deviceType, int versionKind) const;
    // The display name of the configured receiver type; the default for other types.
    QString GetReceiverName(const QString &otherReceiverName, const QString &defaultName) const;
    // True when the receiver's boot loader version (up to its first blank) has a larger
    // character sum than the installed loader package's.
    bool IsReceiverBootloaderOutdated() const;
    void LoadImplement(const TImplementInfo &implement);
    // Loads the task named by the stored task id again (task-data mode), else
    // re-applies the active field.
    void ReloadTaskDataJob();
    void ReinitialiseSteering();
    void CloseTaskData();
    // A new GPS reference point is taken at the next good epoch, and the field re-applied.
    void ResetReferencePoint();
    void ConnectVRCThread(bool connected);
    // Brings every boom's section-to-switch mapping and section states into line with
    // the section and switch configuration of the active implement.
    void UpdateSectionConfiguration(bool resetMapping, bool resetSwitchStates);
    // Brings the steering controller's copy of the vehicle geometry, the guidance boom's
    // implement geometry and the vehicle profile up to date, each part on request.
    void UpdateVehicleImplementState(bool vehicle, bool implement, bool profile);
    void UpdateSwathWidth(int boom, double width);
    void SetGuidelineRecording(bool recording, bool automatic);
    // Stores the job, the flag points and the pattern of the current guidance mode.
    void StoreActiveData();
    // Writes the active job's information and the implement set-up it records with into
    // the job's profile and flushes the coverage paths (closing their files with flush).
    // Nothing is stored before the first reference position or without an active job.
    void StoreJob(bool flush);
    // Saves the active AB line when it has unsaved changes.
    void StoreABLine();
    // Closes the current job and makes the client, farm and field of the task data
    // active.
    void SetActiveTaskData(const QString &client, const QString &farm, const QString &field);
    // Brings the running system onto the active job: its profile, job information and
    // coverage; the job becomes active once the logging coordinator has reloaded the
    // coverage (MarkJobActive). newJob is passed on with JobLoaded(bool).
    void RestoreJob(bool newJob);
    // Has the logging coordinator reload the active job's coverage on its own thread.
    void RestoreCoverage();
    // Re-applies what depends on the active field: its boundary, the active job and the
    // guidance pattern of the current guidance mode.
    void ReloadField();
    // The pattern of the current guidance mode is loaded again on the logging
    // coordinator's thread.
    void RestoreActivePattern();
    void RestoreABLine();
    // The job's coverage is loaded: recording may start.
    void MarkJobActive();
    void LogDeviceLinkEvent(int event);
    void ScheduleTaskDataSave();
    void UpdateDriveDirection();

    // The reverse state kept by software.
    bool IsReverseDetected() const;

    // Toggles the reverse state. A toggle while the vehicle stands or has no valid
    // heading is remembered, and the next manual toggle once it moves is swallowed, so
    // that one operator action counts once. lock tells whether the GPS information must
    // be locked for the moving test (false when the caller holds it already).
    void IsSoftwareReverseTogglePreempted(bool lock, bool manual);

    // Whether the vehicle drives in reverse, as the GPS information stores it with each
    // record: the console's reverse switch, or the receiver's heading test when the
    // receiver decides (an integrated steering receiver, or parameter 12664 on).
    // toggleAllowed lets a heading jump toggle the direction.
    bool IsDrivingInReverse(bool toggleAllowed);

    // Lets the active receiver or steering link fill in the name of the correction base
    // position the vehicle works against; answers the link's result, 0 without a link
    // that knows one (the bytes then stay as they were).
    int SendGuidelineToReceiver(QByteArray &basePosition);

    // Hands a recorded pivot to the steering link and answers whether the link took it;
    // false without a steering link.
    bool SendPivotToSteering(const TWorldPoint &centre, double radius);

    // The implement's logic objects and what the configured implement can do; null
    // while the controller has none.
    TFeatureManager *GetFeatureManager() const { return m_featureManager; }
    // The console's monotonic millisecond count when the controller had built its
    // system, before any of its threads ran.
    qint64 GetStartTime() const { return m_startTime; }

    // Set by the first ShutDown and never cleared; long reads stop when it is set.
    static std::atomic<bool> m_shutDownInProgress;

    // What the coordinator threads ask of the controller and tell through it. They call
    // from their own threads; the flags are atomic and the signals reach the screens
    // queued.
    // One light-bar LED covers an eighteenth of the light bar's width.
    float GetLightbarLEDWidth() const;
    // Whether guidance picks its line by itself from the guidance-selection points.
    void SetGuidanceSelectionAuto(bool automatic);
    bool IsGuidanceSelectionAuto() const { return m_guidanceSelectionAuto; }

    // The adaptive curve around a U-turn, in guidance mode 1 with adaptive mode 2 while
    // the steering controller records: the turn pauses and resumes the recording, a
    // completed turn makes the recorded pass the curve and starts the next one.
    void SetAdaptiveCurveTurn(bool turning);
    void UpdateAdaptiveCurve();
    // Starts the steering controller's recording at the vehicle (or, from the AB line, at
    // its point A) once the repeatability checks pass.
    void StartGuidelineRecording(bool fromLine);
    // Ends the recording and turns the recorded path into the current mode's pattern.
    void CompleteRecordedPattern();
    // The steering controller's recording is full; told once per change to true.
    void SetMaxRecordablePointsExceeded(bool exceeded);

    // The active pattern to the steering controller, when it is complete.
    void SendABLineToSteering();
    void SendCurveToSteering();
    void SendPivotToSteering();

    void SetHeadlandActive(bool active);
    // Undoes the headland actions and switches headland handling off.
    void ResetHeadland();
    void SetJobLoadComplete(bool complete);
    bool IsJobLoadComplete() const { return m_jobLoadComplete; }

    // What the last export request asked for; the list of jobs is handed over once.
    TJobExportOptions GetExportFlags() const;
    int GetExportSelection() const;
    bool TakeExportJobList(QList<QFileInfo> &jobs);

    // What the controller holds, in the order it is declared in; each stays null until
    // the part that sets it up has run.
    TSerialPort *m_receiverPort = nullptr;
    TVirtualPort *m_receiverRelayPort = nullptr;
    TSerialPort *m_gpsOutputPort = nullptr;
    TConnection *m_receiverConnection = nullptr;
    TConnection *m_steeringConnection = nullptr;
    TConnection *m_gpsOutputConnection = nullptr;
    TGPSOutPutThread *m_gpsOutputThread = nullptr;
    TGPSOutputSend *m_gpsOutputSend = nullptr;
    TWorkerThread *m_workerThread = nullptr;
    QMap<int, TSceneCoordinator *> m_sceneCoordinators;
    TJobCoordinator *m_jobCoordinator = nullptr;
    // Looked up from several threads; a lost race only repeats the look-up.
    std::atomic<TQueue *> m_jobQueue {nullptr};
    TGuidanceCoordinator *m_guidanceCoordinator = nullptr;
    std::atomic<TQueue *> m_guidanceQueue {nullptr};
    TLoggingCoordinator *m_loggingCoordinator = nullptr;
    TDataLoader *m_dataLoader = nullptr;
    std::atomic<TQueue *> m_dataLoaderQueue {nullptr};
    TASCCoordinator *m_ascCoordinator = nullptr;
    TGPSCoordinator *m_gpsCoordinator = nullptr;
    TCropvaneThread *m_cropvaneThread = nullptr;
    TWatchdogCoordinator *m_watchdogCoordinator = nullptr;
    TSteeringThread *m_steeringThread = nullptr;
    TSteeringAPI *m_steeringAPI = nullptr;
    TStevraAPI *m_stevraAPI = nullptr;
    TGPSAPI *m_gpsAPI = nullptr;
    TQuillonAPI *m_quillonAPI = nullptr;
    TGPSOtherAPI *m_otherGPSAPI = nullptr;
    // The alarm manager owns the alarms once they are handed to it.
    TAlarmManager *m_alarmManager = nullptr;
    TEndOfRow *m_endOfRow = nullptr;
    TDisengageAlarm *m_disengageAlarm = nullptr;
    TAlarm *m_timeEntryAlarm = nullptr;
    TGPSLostAlarm *m_gpsLostAlarm = nullptr;
    TAlarm *m_driverStationDirectionAlarm = nullptr;
    TAlarm *m_gpsFirmwareMismatchAlarm = nullptr;
    TAlarm *m_tarkelFirmwareMismatchAlarm = nullptr;
    TAlarm *m_maxGuidelineLengthAlarm = nullptr;
    TAlarm *m_wirelessConnectionLostAlarm = nullptr;
    TAlarm *m_pathTooFarAlarm = nullptr;
    TAlarm *m_guidanceShapefileLoadAlarm = nullptr;
    TAlarm *m_prescriptionMapLoadAlarm = nullptr;
    TAlarm *m_obsoleteImplementAlarm = nullptr;
    TAlarm *m_implementLoadFailAlarm = nullptr;
    TAlarm *m_comPortFailAlarms[4] = {};
    TAlarm *m_baseStationMismatchAlarm = nullptr;
    TAlarm *m_nvramFaultAlarm = nullptr;
    TAlarm *m_masterOffAlarm = nullptr;
    TBrightnessController *m_brightnessController = nullptr;
    TMasterSwitchViaConsole *m_masterSwitch = nullptr;
    TReverseSwitchViaConsole *m_reverseSwitch = nullptr;
    TControlledTrafficManager *m_controlledTrafficManager = nullptr;
    TLightBar *m_lightBar = nullptr;
    TCameraManager *m_cameraManager = nullptr;
    TMMIManager *m_mmiManager = nullptr;
    TMMIFunctionManager *m_mmiFunctionManager = nullptr;
    TMMIGuidanceFunctions *m_mmiGuidanceFunctions = nullptr;
    TWirelessNetworkManager *m_wirelessNetworkManager = nullptr;
    TRemoteAssistanceManager *m_remoteAssistanceManager = nullptr;
    // An auto-steering controller is linked through its own steering thread.
    std::atomic<bool> m_steeringLinked {false};
    bool m_startupFailed = false;
    std::atomic<bool> m_configurationRefreshPending {false};
    bool m_basePositionUnknown = false;
    std::atomic<bool> m_softwareReverse {false};
    std::atomic<bool> m_reverseTogglePreempted {false};
    bool m_controlledTrafficLinesChanging = false;
    std::atomic<bool> m_guidanceSelectionAuto {false};
    bool m_fieldLoaded = false;
    // Read by the section-control coordinator for every GPS epoch.
    std::atomic<bool> m_jobActive {false};
    std::atomic<bool> m_implementWorking {false};
    bool m_fsUsbVolumeAdded = false;
    bool m_fsPermanentVolumeAdded = false;
    QTimer *m_delayTaskStopTimer = nullptr;
    qint64 m_taskStopDeadline = 0;
    std::atomic<int> m_pendingStatusEvent {0};
    std::atomic<int> m_pendingSteeringEvent {0};
    TFeatureManager *m_featureManager = nullptr;
    TSpeedManager *m_speedManager = nullptr;
    TISO_Manager *m_isoManager = nullptr;
    TWeatherAPI *m_weatherAPI = nullptr;
    TVncClientThread *m_remoteViewClient = nullptr;
    TRemoteViewManager *m_remoteViewManager = nullptr;
    TRemoteDataManager *m_remoteDataManager = nullptr;
    TRemoteViewECUManager *m_remoteViewECUManager = nullptr;
    TRemoteViewCameraManager *m_remoteViewCameraManager = nullptr;
    int m_startupErrorCode = 0;
    TRadarFrequencyOutput *m_radarOutput = nullptr;
    std::atomic<bool> m_maxRecordablePointsExceeded {false};
    THeadlandManager *m_headlandManager = nullptr;
    TSmartRefillController *m_smartRefillController = nullptr;
    TSmartRefillManager *m_smartRefillManager = nullptr;
    TDiagnosticsManager *m_diagnosticsManager = nullptr;
    qint64 m_startTime = 0;
    TNitrovaManager *m_nitrovaManager = nullptr;
    // No job export, and no data-service job export, is running.
    std::atomic<bool> m_jobExportDone {true};
    std::atomic<bool> m_cropvaneExportDone {true};
    bool m_jobLoadInProgress = false;
    std::atomic<bool> m_jobLoadComplete {false};
    // Set and cleared by the job and task-data code, read by screens in other threads.
    std::atomic<bool> m_jobFieldOrTaskDataOperationActive {false};
    // The options, the selection and the jobs of the last export request.
    mutable QMutex m_exportMutex;
    TJobExportOptions m_exportOptions;
    int m_exportSelection = 0;
    QList<QFileInfo> m_exportFiles;
    TColorManager *m_colorManager = nullptr;
    TViewManager *m_viewManager = nullptr;
    // A crash report was written that has not been offered yet.
    bool m_newCrashReportFound = false;
    // The controller recovered from repeated crashes by resetting the active items.
    bool m_activeItemsReset = false;
    bool m_lastMasterSwitchState = false;
    int m_templateKind = 0;
    int m_templateEcuType = 0;
    TAppUserLevels *m_userLevels = nullptr;
    TAppFeatures *m_features = nullptr;
    // The operator acknowledged the NH3 safety message.
    std::atomic<bool> m_pending {false};
    // Written by the loader of the farm-data service library; null while it is not loaded.
    void *m_farmDataInterface = nullptr;

signals:
    void LoggingCoordinatorSignal(int messageDomain, int messageType);
    void UnLoadAllVRCChannels();
    void UnLoadVRCChannel(int channel);
    void JobExportComplete(int success);
    void ExportMultipleJobReportsInProgress();
    void ExportMultipleJobReportsCompleted(QVector<TJobExportResult *> results);
    void RestoreCoverageInProgressSignal();
    void LoadingCoverageProgress(int boom, int percentComplete);
    void RestoreCoverageCompletedSignal();
    void ZenfaJobExportComplete(int success);
    void CropvaneJobExportComplete(int success);
    void CropvaneMiniViewMakeConnections();
    void CropvaneAutoLogin();
    void RepeatabilityWarning(int ID);
    void VehicleProfileLoaded();
    void NewVehicleCreated();
    void NewImplementCreated();
    void NewImplementAsCopyCreated();
    void MatchingSPSprayerImplementCreated();
    void ImplementRestored();
    void PivotPatternAutoCompleted(EGuidanceMode mode);
    void JobLoaded(bool newJob);
    void JobLoadIsComplete();
    void ECUSetupWizardCompleted();
    void ECUSetupWizardCancelled();
    void ImplementGeometryRetrievedFromISOBUS();
    void FieldProfileLoaded();
    void FieldLoaded();
    void FieldChanged();
    void ISOManagerInitialized();
    void ISOManagerReady(const QList<int> &ecuReadyList);
    void SetWorkToZeroActive(bool active);
    void NewGuideline();
    void ABLineRestored();
    void MaxRecordablePointsExceeded();
    void AddFileServerVolume(QString _name, QString _path, bool _removable);
    void RemoveFileServerVolume(QString _name);
    void TankGroupingNameEntered(QString name);
    void EngageStateChanged();
    void ResetCurveLayerMarkers();
    void GuidanceShapefilesReset();
    void NewGuidanceSelectionPoint(TWorldPoint point, TWorldPoint heading);
    void ProjectLineTooFar();
    void ControlledTrafficEnabled(bool enabled);
    void VRCFilesAssignedToJob();
    void GPSReceiverFirmwareVersionChanged(QString version);
    void GPSReceiverAlphaFirmwareVersion();
    void WirelessConnectionLost(bool lost);
    void PPDDataAvailable(bool isAvailable);
    void AllBoomsNowOff();
    void LightbarEnabled(bool enabled);
    void RequiredLightbarLEDs(unsigned int mask);
    void TaskDataModeChanged(bool mode);
    void BoundaryRestored();
    void ImplementLoaded();
    void ImplementCreated(TImplementInfo implement);
    void GuidanceSelectionModeChangedSignal(bool isAuto);

public slots:
    void onVRCThreadConnected();
    void OnJobExportComplete(int success);
    void OnExportMultipleJobReportsCompleted(QVector<TJobExportResult *> results);
    void OnCropvaneJobExportComplete(int success);
    void OnZenfaJobExportComplete(int success);
    void OnAutoCropvaneLogin();
    void OnNewPatternRestored(int guidanceMode);
    void OnControlInterfacesValid(bool rebuildStates);
    void OnControlInterfacesInvalid();
    void OnNewGuideline();
    void OnABLineRestored();
    void UpdateSwaths();
    void UpdateFileServerUSB();
    void UpdateFileServerPermanentStorage();
    // Whether the driver's station faces backwards, as the steering link reports it,
    // debounced: a changed report is adopted after more than 20 further calls, or at
    // once when the heading (radians) turned by more than a quarter turn since the
    // previous call. While the report differs from the adopted state the station
    // direction alarm is raised. False without a steering link. Any thread.
    bool IsReverseStationReady(float heading);
    void OnJobFieldOrTaskDataOperationStarted();
    void OnJobFieldOrTaskDataOperationFinished();
    void UpdateMapColors();
    void OnActiveFlagPointsChanged();
    void OnPPDDataUnavailable();
    void OnPPDDataAvailable();
    void OnCoverageAdded();
    void OnManualSectionStateLimited(bool isLimited);
    void OnDelayTaskStopTimeout();

private:
    // The construction steps, in their order.
    void CheckCrashReports();
    void MigrateSPSprayerImplements();
    void RegisterMetaTypes();
    void CreateSceneCoordinators();
    void CreateControllerAlarms();
    void CreateISOManager(int controllerType);
    void CreateTaskData();
    void CreateRemoteViewServices();
    void RegisterRemoteViewServices();
    void ApplyBrandStatus();

    // The initialisation steps, in their order.
    void AttachVehicleProfile();
    void RejectImplement(const QString &longText);
    void SettleReceiverType();
    void WireCoordinators();
    void SetUpActiveImplement();
    void BindActiveImplementProfile();
    void SettleLimitMode();
    void FillDefaultEcuNames();

    // The receiver, steering-link and GPS-output builders; each answers false with its
    // error code recorded.
    bool SetupReceiverPort();
    bool CreateStevraAPI();
    bool SetupStevraSteering(int type);
    bool FailStevraSteering(int code);
    bool SetupSteeringReceiverPort();
    bool SetupGPSOutput();
    bool FailSetup(int code);
    bool OpenPort(TPort *port, EParamID comPortParam, EParamID baudParam);
    bool OpenReceiverPort();
    bool OpenGPSOutputPort();
    bool OpenRelayPort();
    void ConfigureFeatureManager();


    TQueue *FindQueue(std::atomic<TQueue *> &cache, const QString &name);
    // Runs the slot of every map view's rendering thread, from the lowest view up,
    // queued when called from another thread.
    void BroadcastToSceneCoordinators(const char *slot);
    void DeleteReceiverAndSteering();

    void StopCoordinators();
    void StoreJobSnapshot();

    // Debounce of the reversed-station report, shared by the GPS, information and map
    // threads.
    QMutex m_reverseStationMutex;
    bool m_reverseStationSeen = false;
    bool m_reverseStation = false;
    float m_reverseStationHeading = 0.0f;
    int m_reverseStationCount = 0;
    bool m_reverseStationAlarmRaised = false;

    // The controller built the system and owns its members.
    bool m_ownsSystem = false;
    // Holds the task-controller's own task-data file while task data is off.
    std::unique_ptr<QTemporaryDir> m_temporaryTaskDataFolder;

    // --- What the map screen asks of the controller --------------------------------
public:
    // An active job is named in the system settings and the job-active flag is set.
    bool IsJobActive() const;

    // --- What the system event manager asks of the controller -----------------------
    // The operator acknowledged the NH3 safety notice; it holds for the rest of the run.
    void SetPending();
    bool IsPending() const;
    // The internal drive's crash-report folder, and the reports in it: one sub-folder
    // each, newest first.
    QString GetCrashReportsFolder() const;
    static QFileInfoList GetCrashReportFiles();
    // The controller recovered from an error and unloaded the active items.
    bool WereActiveItemsReset() const { return m_activeItemsReset; }

    // --- Vehicle and implement geometry, set by the set-up screens ------------------
public:
    // Each setter writes its value, logs the operator-relevant ones and tells every
    // consumer of the guidance settings.
    void SetWheelbase(double value);
    void SetTrackSpacing(double value);
    void SetAxleHeight(double value);
    void SetHitchPoint(double value);
    void SetGPSSteeringLocation(double value);
    void SetFrontHitch(double value);
    void SetGPSAntennaLocation(double value);
    void SetArticulationPoint(double value);
    void SetGPSHeight(double value);
    void SetImplementOffset(float value);
    void SetVehicleType(int value);
    void SetNumberOfTows(int value);
    void SetRigidConnection(bool value);
    void SetFrontImplement(bool value);
    void SetOverlap(int boom, float value);
    void SetWorkingLength(int boom, float value);
    // Index 0 or 1 (the tow); another index writes nothing but is logged and notified.
    void SetIndexedImplementOffset(int index, float value);
    void SetIndexedImplementWheelsOffset(int index, float value);
    // x lateral (negated for a front implement), y inline.
    void SetBoomOffset(int boom, const TWorldPoint &offset);
    // Makes the boom the one guidance and headland follow; the guide-lock moves with it.
    void SetActivePathIndex(int boom);
    void SetLookAheadDistance(float distance);
    void SetLightbarLEDSpacing(float spacing);
    void SetLightbarLEDMode(bool towards);
    // A real (not the default) vehicle or implement profile is active.
    bool HasVehicleProfile() const;
    bool HasImplementProfile() const;
    bool IsSteeringRecording() const;

    // --- Guidance shapefiles (optimal and project lines) ----------------------------
    // Load status of a guidance shapefile.
    enum EShapefileStatus : int
    {
        ShapefileAskStatus = -1,
        ShapefileNear = 0,
        ShapefileTooFar = 1,
        ShapefileInvalid = 2,
        ShapefileMissing = 3,
    };
    // Whether the shapefile at path exists, opens, and lies within 15 km of the vehicle.
    int IsGuidanceShapefileNear(const QString &path) const;
    void ResetGuidanceShapefile();
    // Has the active shapefile of the current mode loaded, when it passes its test
    // (status ShapefileAskStatus: tested here).
    void RestoreGuidanceShapefile(int status = ShapefileAskStatus);
    // Makes the shapefile of the folder at path the active one of the current mode;
    // false, with the previous one kept, when it cannot be used.
    bool LoadGuidanceShapefile(const QString &path);
    // A new, empty shapefile folder for lines recorded from now on; false for a name
    // that cannot be a folder name.
    bool NewGuidanceShapefile(const QString &name);

    // --- Repeatability and base-station checks, guideline recording -----------------
    // Warning ids of RepeatabilityWarning(int).
    enum ERepeatabilityWarning : int
    {
        FixQualityWarning = 0,
        RepeatabilityNotReadyWarning = 1,
        PatternCorrectionWarning = 2,
        CorrectionSourceChangedWarning = 3,
        CorrectionNotRepeatableWarning = 4,
    };
    // Each emits the warning of the first failing check and answers false.
    bool CheckRepeatability();
    bool CheckRecordingRepeatability();
    bool IsFixQualityExpected() const;
    bool IsCorrectionSourceConsistent(int source) const;
    bool IsPatternCorrectionCurrent() const;
    // False when the active pattern was recorded against another base station; true
    // when the receiver does not tell its own (then m_basePositionUnknown is set).
    bool CheckBaseStationPosition();
    // Two base-station texts name one position (seconds compared to 7 characters).
    static bool CompareBasePositions(const QByteArray &a, const QByteArray &b);
    void GuidanceRecordPivot();
    // Relays for objects in other threads.
    void EmitNewGuidanceSelectionPoint(const TWorldPoint &point, const TWorldPoint &heading);
    void EmitProjectLineTooFar();
    void EmitUnLoadVRCChannel(int channel);
    void EmitUnLoadAllVRCChannels();
    void SetRequiredLightbarLEDs(unsigned int mask);
    void SetLightbarEnabled(bool enabled);
    // Recording on request, and following the master switch where no section control
    // follows the implement.
    void ToggleGuidelineRecording();
    void FollowMasterSwitchForRecording();
    void SetControlledTrafficEnabled(bool on);

    // --- Task-data jobs and the active field ----------------------------------------
    // Makes a task of the task data the active job (its partfield the active field); a
    // task never started begins its job afresh.
    void LoadTaskDataJob(const TC::Task_data::Elements::Client::Task &task);
    // Points the field profile at the active field.
    void AttachFieldProfile();
    void RestoreFlagPoints();

    // --- Receiver identity and settings ---------------------------------------------
    QString GetReceiverName(int type, const QString &otherReceiverName, const QString &defaultName) const;
    bool HasInstalledFirmware(int deviceType, int versionKind) const;
    // 1 when a's character sum is smaller than b's, -1 when they are equal (or both
    // texts are empty), 0 otherwise; a sum, not a version order.
    static int CompareVersionSums(const QString &a, const QString &b);
    // The folder of the firmware loader packages' control files.
    static QString FirmwarePackageFolder();
    void SetReceiverBaudRate(int baud);
    void ApplyGPSInputKeepAliveTime();
    // Relays of the receiver links' firmware reports; nothing without a controller.
    static void EmitGPSReceiverFirmwareVersionChanged(const QString &version);
    static void EmitGPSReceiverAlphaFirmwareVersion();

    // --- Steering status events -----------------------------------------------------
    // Logs each of the twelve status items whose character changed.
    void LogSteeringStatusChanges(const QString &newStatus, const QString &oldStatus);
    void SetSteeringSubsystemEvent(int code);
    // The steering controller's fault text; empty without a fault or a text for it.
    QString GetSteeringFaultText() const;

    // --- Small queries and forwarders -----------------------------------------------
    bool IsColorRefreshAllowed() const { return m_fieldLoaded; }
    bool IsCountdownTimerActive() const;
    bool CheckMasterSwitchOn() const { return IsMasterSwitchOn(); }
    bool IsMasterSwitchAttention() const;
    bool IsMasterSwitchCountdownActive() const;
    int GetMasterSwitchCountdown() const;
    void ResetSectionControlInterface();
    // The ECU's settings are fetched again: the implement's control interfaces count as
    // invalid until the task controller has them anew.
    void ReloadECUSettings();
    bool IsIsoControlInterfaceMissing(int kind) const;
    bool IsoManagerQuery(int kind) const;
    void StartIsoTask();
    void ApplySteeringGPSOutputSettings();
    bool IsRepeatabilityReady() const;
    bool IsCorrectionRepeatable(int setting) const;
    // The receiver's current base-station text; false without a receiver that tells it.
    bool GetReceiverBasePosition(QByteArray &text) const;
    // Map layer codes: the exclusive group (kinds 0 to 4) and the independent group
    // (entries 0 to 8); 15 outside the tables.
    static int MapLayerCodeForType(int kind);
    static int MapLayerCodeForIndex(int entry);
    static unsigned int LayerBitForCode(int code);
    static unsigned int GetDefaultLayerMask();
    static unsigned int GetAllLayersMask();
    // Whether loading the implement needs a program restart; reason gets the text.
    bool NeedsRestartForImplement(const TImplementInfo &info, QString *reason) const;

public slots:
    void OnNewCorrectionSourceSelected(int selectedSource);
    void OnShowRepeatabilityWarning(int ID);
    void OnSensorOnlineChanged(bool online);
    // Asks the prescription-map thread to bring its treatment up to date.
    void UpdateTreatmentHelper();

    // --- Master switch and task ------------------------------------------------------
public:
    // Toggles the implement's master switch. Switching on starts the job's ISOBUS task
    // where the task-data mode or the implement asks for it; switching off stops the
    // task at once, or after the longest boom delay, and saves the task data 1.5 s after
    // the stop. Without a section-control interface for every boom only the console's
    // own recording follows.
    void ToggleMasterSwitch();
    // Switches the implement's master off and stops the task as switching off does,
    // whatever the master showed and whether or not every boom has its interface.
    void SwitchMasterOff();
    // Switches the master off when it is on.
    void ReleaseMasterSwitch();
    void StopTaskDataRecording();
    // Adds the implement's controller and the crop sensor to the selected task's device
    // allocations.
    void AllocateTaskDevices();
    // Re-applies the console's own recording and writes its state to the user log.
    void LogInternalRecordingChanged();
    // Whole seconds until the delayed task stop falls due; 0 once it is due.
    quint64 GetTaskStopSecondsLeft() const;

    // --- Implement loading and set-up ------------------------------------------------
    // Whether the implement profile may be loaded on this console; false with the reason
    // in *message (which may be null), true with *message emptied.
    bool CanLoadImplement(const TImplementInfo &implement, QString *message);
    // Makes the implement folder active (the bare default implement name selects the
    // default implement) and sets it up.
    void LoadImplementProfile(const QString &folder);
    // Automatic section control of every boom on or off; the geometry, the section
    // configuration and the swaths follow.
    void EnableASC(bool enable);
    // Makes the vehicle folder active; rememberPrevious keeps the vehicle left in
    // parameter 12717.
    void LoadVehicle(const QString &folder, bool rememberPrevious);
    // A seeder whose sections are set on the implement keeps them there unless its
    // profile says otherwise.
    void InitSectionSettingsLocation();
    // Empties the disk cache of ECU descriptions; a TFileSystemHelper::DeleteFiles result.
    static int DeleteCDSDiskCache(QStringList *deleted = nullptr, QStringList *failed = nullptr);
    // The feature manager drops the task controller's control interfaces and asks for
    // the server's reset.
    void InvalidateControlInterfaces();

    // --- Section-control permission and state queries --------------------------------
    // No job export, nor a data-service export where that service exists, is running.
    bool AreExportsDone() const;
    bool IsSectionControlAllowed() const;
    // Section control may run now: allowed, the field permits it, and the setup window is
    // not open where the setup is kept closed during application.
    virtual bool IsSectionControlPermitted(int index);
    void SetFieldLoaded(bool loaded);
    bool HasAllBoomInterfaces() const;
    // The seeder ECU drives left for channels: 4 per module less the fans and two, at
    // most 8.
    int GetAvailableDriveCount(int modules) const;
    // The master switch is worked from the console's screen rather than an outside
    // input; strict refuses the seeder's shared source too.
    bool IsScreenMasterSwitch(bool strict) const;

    // --- Readiness to apply ------------------------------------------------------------
    // The lighter test before an ISOBUS task is started from the task-data menu.
    bool IsReadyToStartTask();
    bool IsVirtualMasterSwitchEnabled() const;
    // The implement's control interfaces are up, its calibration values present and its
    // fans fast enough, for the controllers the console drives itself.
    virtual bool AreControlInterfacesReady();
    virtual bool IsImplementCalibrated();
    virtual bool IsFanSpeedSufficient();
    // The minute before the master-off alarm; created on the first limited report, child
    // of the controller.
    QTimer *m_masterOffAlarmTimer = nullptr;

private slots:
    void OnDelayedMasterOffAlarmTimerTimeout();

private:
    bool IsImplementProfileActive() const;
    bool IsVehicleProfileActive() const;
    // The stop of the task after the master switch went off, and the save that follows.
    void StopTaskAndSave();
    void ApplyImplementKindRules(int controllerType);
    void MigrateSectionParameters();
    // The checks of the controllers the console drives itself (steps of IsReadyToApply).
    bool PassesECUChecks(bool ready);

    // --- What the steering restrictions ask of the controller -------------------------
public:
    // The data-exchange client is logged in; false without its thread.
    bool IsCropvaneLoggedIn() const;
    // The THESSOR farm-data service, once its library is loaded; not owned.
    TThessorLink *m_thessorLink = nullptr;

    // --- The guidance patterns: store, reset, create, copy, load and restore --------
    // The active AB line, curve and pivot are named by the system settings; the
    // patterns themselves live in the world model. All run on the caller's thread; a
    // restore finishes on the logging coordinator's thread. Nothing is stored before the
    // first reference position or without an active pattern. A pattern farther than
    // PatternDistanceLimit from the reference position is refused: a load keeps the
    // previous pattern, a restore replaces it by a new default one.
    static constexpr float PatternDistanceLimit = 15000.0f;
    void StorePivot();
    // Appends the curve's buffered points to its file; close ends the file.
    void StoreCurve(bool close);
    // Stores the pattern of the current guidance mode.
    void StoreGuidancePattern(bool close);
    void ResetABLine();
    void ResetPivot();
    // Deletes the curve's file and clears the curve.
    void ResetCurve();
    void NewABLine(const QString &name);
    void NewCurve(const QString &name);
    void NewPivot(const QString &name);
    // Saves the active pattern under the new name, which becomes active.
    void CopyABLine(const QString &name);
    void CopyPivot(const QString &name);
    // The steering controller's recorded path becomes the new active curve.
    void CopyCurve(const QString &name);
    // Makes the pattern whose folder is path active; false when it lies too far away.
    bool LoadABLine(const QString &path);
    bool LoadCurve(const QString &path);
    bool LoadPivot(const QString &path);
    void RestoreCurve();
    void RestorePivot();
    // True when the stored pattern lies within the limit, or cannot be judged.
    bool DistanceToABLine(const QString &path) const;
    bool DistanceToCurve(const QString &path) const;
    bool DistanceToPivot(const QString &path) const;
    // Starts a new default pattern for the current guidance mode.
    void CreateDefaultPatterns();
    // The base name, or the base name with "_01", "_02" ..., that names no folder in
    // the folder.
    static QString MakeUniqueFileName(const QString &folder, const QString &baseName);
    // Saves the flag points to the active field and the selected task's partfield.
    static void StoreFlagPoints();

    // --- The guidance mode, its nudge and the hand-over to steering ------------------
    // Stores and retires the outgoing pattern, tells the steering controller the new
    // kind of path, restores the incoming pattern and notifies the coordinators.
    void SetGuidanceMode(int mode);
    // Clears the pattern of the current guidance mode; nothing is stored.
    void OnGuidanceClearPattern();
    void UpdateTotalNudge(float total);
    // The sideways shift of the active pattern; 0 in modes without one.
    float GetTotalNudge() const;
    void SkipToLine();
    // Sends the whole guidance state again to a steering controller that asks for it.
    void ResendGuidanceToSteering();
    // The steering system type (parameter 12913) and whether it steers a swather.
    void SendSteeringSystemType();

    // --- The job store: reset, close and unload --------------------------------------
    // Starts the active job's record over: counters, clocks, coverage, per-point data
    // and the task's logged times go; the job stays loaded.
    void ResetJob();
    // Stores the job, then leaves the console without a job.
    void CloseJob();
    // Leaves the job without storing it.
    void UnloadJob();
    // Whether a curve, a boundary or a job is being recorded; category receives the
    // folder kind of the last of them.
    bool GetActiveRecording(QString &category) const;
    // Records the active vehicle in the active job's profile.
    void StoreJobVehicleName(bool fromProfile);

private:
    // Renames the item's folder as one journalled step that reaches the medium before
    // anything names the new path, and moves every holder of the old path with it.
    // activeField: the item is or holds the active field, whose name parameters follow.
    // False when the folder kept its old name, or a step after its rename failed (the
    // holders have followed it all the same).
    bool RenameStoredFolder(const SStoredRename &rename, bool activeField);
    // The settings, the name parameters and the bound profiles follow the renamed folder.
    void FollowRenamedFolder(const SStoredRename &rename, bool activeField);
    // The job's own task-data file with the job's task, made while the job is restored.
    TC::Task_data::Elements::Client::Task BuildJobTaskData();

    // --- Smart refill ---------------------------------------------------------------
public slots:
    // Switches smart refill off; the smart-refill manager does it in its own thread.
    void DeactivateSmartRefill();
    // --- Implement interface and calibration checks ----------------------------------
    // A value counts as calibrated when it is greater than zero. A missing interface is
    // skipped; an overridden readiness passes a check at once.
private:
    bool IsSprayerCalibrated();
    bool IsSpreaderCalibrated();
    // The status of the spreader channel (parameter 6574) lets it apply; false without
    // that channel's interface.
    bool IsSpreaderChannelReady();
    bool IsSeederCalibrated();
    // Whether one of the rate channels 0 to count - 1 has its readiness overridden.
    bool IsAnyReadinessOverridden(int count);
    // The end of the sprayer and spreader checks: a wheel sensor that gives the ground
    // speed needs its wheel factor.
    bool PassesWheelFactorStep(bool result);

    // --- Settings handed to the receiver and the steering controller ----------------
public:
    // The correction-source settings of the configuration, to the receiver when there is
    // one.
    void ApplyCorrectionSettings();
    // In adaptive-curve guidance with the GPS-triggered guideline recording, passes the
    // flag to the steering controller's recording while it records.
    void SetAdaptiveCurveRecordingFlag(bool flag);

    // --- Stored items: kinds, the item in use, deletion, names and renaming ----------
    // Kinds of stored items by their folder path.
    enum EDataPathType
    {
        ABLinePath = 0,
        CurvePath = 1,
        PivotPath = 2,
        JobPath = 4,
        VehiclePath = 5,
        ImplementPath = 6,
        ClientPath = 7,
        FarmPath = 8,
        FieldPath = 9,
        BoundaryPath = 10,
        OptimalLinesPath = 11,
        ProjectLinesPath = 12,
        NoDataPath = 13
    };
    // The kind of stored item that the folder path names on the internal or the USB
    // drive; NoDataPath for anything else.
    static int GetDataPathType(const QString &path);
    // Whether the folder path names the item in use. internalOnly judges it as an item
    // of the internal drive (a path on the USB drive is then never in use); otherwise a
    // path on the USB drive counts by its place below the drive's root.
    static bool IsActiveDataPath(const QString &path, bool internalOnly);
    // Deletes the item's folder with everything in it; a symbolic link inside is removed
    // as a link. True when the folder is gone or never existed, false at the first entry
    // that could not be removed (what was removed stays removed).
    bool DeleteDataFolder(const QString &path);
    // The parameter id of the settings file path on the drive below root, read through the
    // walk within the bound of a settings file; invalid, with the reason in *refusal, when
    // it cannot be read from there.
    static QVariant ParamOnDrive(EParamID id, const QString &root, const QString &path, QString *refusal = nullptr);
    // Name kinds of the name-entry windows: 0 job, 1 and 2 guidance pattern of the
    // current guidance mode, 3 and 4 vehicle, 5 to 7 implement, 10 never taken.
    static bool NameExists(const QString &name, int kind);
    // False with the reason in *message (when given) for a name that is no valid file
    // name or that is taken.
    static bool ValidateNewName(const QString &name, int kind, QString *message = nullptr);
    // folder + "/" + name + extension, or with "_01", "_02" ... before the extension,
    // that names nothing yet.
    static QString MakeUniqueFilePath(const QString &folder, const QString &name, const QString &extension);
    // Renames the stored item's folder and the files in it that carry its name; an item
    // in use is stored first and made active again under its new name. False with a
    // reason key in *reason when refused; the key is empty for a failure on the way.
    bool RenameDataItem(const QString &path, const QString &newName, QString *reason);
    // Renames parent/oldName to parent/newName (an empty folder of the new name gives way)
    // and the files directly inside whose names carry oldName.
    static bool RenameDataFolder(const QString &parent, const QString &newName, const QString &oldName);
    // A rename that a power cut interrupted is finished at the start where its folder had
    // reached the medium under the new name, and dropped where it had not.
    void FinishInterruptedRename();
    // The same for a rename of an item on the USB drive, from the journal on the drive
    // itself: at the start and whenever the drive comes. One that cannot be finished (its
    // folder never renamed or gone, the new names taken, a journal that is damaged or
    // names anything but an item below the drive) is dropped with a log line saying why.
    void FinishInterruptedStickRename();
    // Takes away what exports cut short (a stop, a power cut) left hidden on the drive at
    // root: tens of thousands of files take up to a minute to remove, so on a thread of the
    // pool, not the screen's; the console's stop cuts it short.
    static void ClearLeftExports(const QString &root);

    // --- Profile housekeeping of the internal drive --------------------------------
    // Whether the factory implement templates (part B, respectively the first part) are
    // installed: their folder holds at least one sub-folder.
    static bool HasInternalFolderFiles();
    static bool HasFactoryImplements();
    static QDir GetCrashReportsDir();

    // --- Implement and vehicle profiles: creation and copies -------------------------
    // A created or copied profile becomes the active one. A copy onto its own source is
    // refused: the copy would first delete the file it reads.
    void NewImplement(const QString &name, int type);
    void NewImplementAsCopy(const QString &name, const QString &source, const QString &overrides);
    void CopyImplement(const QString &newName, const QString &sourceName);
    bool CanCreateImplement(const TImplementInfo &info, QString *message);
    bool CreateImplementFromInfo(const TImplementInfo &info, QString *message);
    // Selects (or creates) the implement of the active self-propelled sprayer, or leaves
    // such an implement for the default one when the vehicle is none.
    void CreateMatchingSPSprayerImplement();
    void NotifyNewImplementCreated();
    // The factory template's ECU steps, for the seeder ECU family's second generation.
    void ConfigureTemplateECUs(int kind, int ecuType);
    void ApplyTemplateSeederDefaults(int kind, int ecuType, int templateCondition);
    // The factory template's ECU-type dialog records its choice here.
    void SetTemplateSelection(int kind, int ecuType);
    void NewVehicle(const QString &name);
    void CopyVehicle(const QString &newName, const QString &sourceName);
    // The conversion of a seeder ECU configuration to the second generation's modules,
    // in this order.

    // --- Flag points of the active field ---------------------------------------------
public:
    // Drops a flag point (type 0, no name) at the vehicle's reference point and shows the
    // flag-point layer on both maps; answers the point's id.
    int NewFlagPoint();

    // --- Job export requests -----------------------------------------------------------
    // Each request leaves its arguments for the logging coordinator and posts to it; a
    // second request before the first is taken replaces the first's options.
    void ExportMultipleJobs(const QList<QFileInfo> &jobs, const TJobExportOptions &options, int selection);
    void ExportJob(int destination, const TJobExportOptions &options);
    void ExportCropvaneJob();

    // --- Task-data mode ----------------------------------------------------------------
    // Moves the console between its own client, farm and field folders and the ISOBUS
    // task data; TaskDataModeChanged(on) when the mode changed.
    void SetTaskDataMode(bool on);

    // --- The vehicle connection of an ISOBUS task ----------------------------------------
    // Adds the active vehicle's device to the task's task data when it is missing, and
    // connects its hitch connector to the implement's connector in the task.
    void AddTaskVehicleConnection(const TC::Task_data::Elements::Client::Task &task);

    // --- USB import ------------------------------------------------------------------------
    // Copies the plain files of a folder below the USB drive into the same folder of the
    // internal drive, replacing what is there. Folders outside the USB drive and symbolic
    // links are refused.
    void ImportFiles(const QString &folder);

    // --- Prescription-map thread hooks -----------------------------------------------------
    // Asks the prescription-map thread to take the job's prescription files.
    void AssignFilesToVRC();

    // --- Day/night mode, user time and date, controlled-traffic lines --------------------
    void ToggleDayNightMode();
    // The console's time of day as the operator enters it; running job clocks keep their
    // elapsed times.
    void SetUserTime(int hour, int minute);
    void SetUserDate(int year, int month, int day);
    // Stores the controlled-traffic lines as a new line set of that name; false for a
    // name that cannot be a folder name.
    bool SaveControlledTrafficLines(const QString &name);

    // --- The online data-exchange thread ---------------------------------------------------
    // Creates and starts the thread while its feature is on; stops it (keeping the object)
    // while it is off.
    void UpdateCropvaneThread();
    int GetCropvaneLocationCount() const;
    QString GetCropvaneLocationName(int index) const;
    QString GetCropvaneLinkID() const;
    void SetCropvaneRequestFlag(bool hold);

    // --- Conversion of a VX-3 seeder configuration to Zephon modules ---------------------
    // Run in this order on a configuration copied from a VX-3 template.
    void ConvertToZephonModules(int tanks, int booms);
    void RenameChannelECUs(int tanks);
    void ResetZephonModuleList();
    void AssignSectionOutputs();
public:
    // --- Job switching -----------------------------------------------------------------
    // Set while a job load waits for the booms to switch off.
    void SetJobSwitchPending(bool pending) { m_jobSwitchPending = pending; }
    bool IsJobSwitchPending() const { return m_jobSwitchPending; }

private:
    std::atomic<bool> m_jobSwitchPending {false};
signals:
    // A touch on the map that may pick a controlled-traffic line, with the map's metres
    // per screen pixel.
    void NewTouchSelectionPoint(const TWorldPoint &point, double pixelResolution);

public:
    // --- ISOBUS manager restart and ECU-link start -----------------------------------------
    // Starts the single-frame link to the makers' ECU of that controller type.
    void SetIsoManagerState(int controllerType);
    // Restarts the ISO manager's thread for the controller type (negative: the configured
    // one); blocks until the old thread has stopped.
    void RestartIsoManager(int controllerType);

    // --- Weather station -----------------------------------------------------------------
    // Null unless feature 100 is available.
    TWeatherAPI *GetWeatherAPI() const { return m_weatherAPI; }

    // --- ISOBUS manager ---------------------------------------------------------------------
    TISO_Manager *GetISOManager() const { return m_isoManager; }

    // The route by which the GPS classes, the world model and the map reach this controller.
    TVerdaControllerLayerServices m_layerServices {*this};
};

// The one central controller; null before it exists and after it is gone.
extern TVerdaController *VerdaControllerPtr;
// Routes the lower folders' controller interfaces to the controller, and clears them
// as that controller goes (whatever VerdaControllerPtr holds by then).
void InstallMidLayerRoutes(TVerdaController *controller);
void RemoveMidLayerRoutes(TVerdaController *controller);

// MoveToMainWorkerThread of the central controller; false without a controller.
bool MoveToMainWorkerThread(QObject *object);

#endif
