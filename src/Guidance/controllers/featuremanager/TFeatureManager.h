#ifndef TFEATUREMANAGER_H
#define TFEATUREMANAGER_H

#include "EAreaCountersSetting.h"
#include "EImplementBoomType.h"
#include "TConfigManager.h"
#include "TECU.h"
#include "TRateControlChannelInfo.h"
#include "TSectionControlChannelInfo.h"
#include "TUnits.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <array>
#include <initializer_list>

class QThread;
class TAlarmManager;
class TAppFeatures;
class TBaseECUDeviceLogic;
class TBaseECUDrillFoldLogic;
class TBaseECULogic;
class TBaseECURateLogic;
class TBaseECUSeederDeviceLogic;
class TBaseECUWheelSensor;
class TBaseECUSpeedOutput;
class TBaseParamGetter;
class TConnection;
class TGuidelock;
class TISO_Manager;
class TMessageDialog;
class TProductRateConflict;
class TProductWizard;
class TSensorIF;
class TTarkelComms;
class TVRCThread;

// The one object through which the rest of the console reaches the implement being
// controlled: the implement's logic objects (those of the implement-logic plug-ins and
// the console's own set used while it simulates the implement), what the configured
// implement can do, the prescription-map thread, the crop sensors, and the relay of
// events between the plug-ins, the task controller and the console.
//
// It lives in the GUI thread. One lock guards the logic tables, the sensors and the
// prescription-map thread pointer; it is not recursive, so code that runs with the
// write lock held reads the tables directly.
class TFeatureManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int BoomCount = 6;
    static constexpr int ChannelCount = 9;
    static constexpr int FirstAuxiliaryChannel = 8;

    // The configuration and alarm managers are handed on to the implement-logic
    // plug-ins; the feature manager itself reads the configuration store ConfigManager.
    TFeatureManager(TConfigManager *config, TAlarmManager *alarms, TISO_Manager *isoManager,
                    TAppFeatures *features);
    // Logic objects and threads are released by DestroyECUInterfaces() and by the
    // central controller's stop sequence before.
    ~TFeatureManager() override;

    // The plug-in interface. The implement-logic plug-ins reach these operations by
    // their place in the virtual table: never reorder them, and add new virtual
    // operations only after the last one.
    virtual void StartVRCThread();
    virtual bool IsVRCAvailable(QString *reason);
    virtual bool IsVRCChannelReady(int channel);
    virtual bool IsVRCReady();
    virtual bool IsRateSourceAllowed(int option, int channel);
    virtual bool IsRateSourceAllowedOnChannel(int option, int channel);
    virtual TBaseECULogic *GetECULogic(int boom);
    virtual TBaseECUWheelSensor *GetWheelSensor();
    virtual TBaseECURateLogic *GetRateLogic(int channel);
    virtual TBaseECUDeviceLogic *GetDeviceLogic();
    virtual TBaseECUSeederDeviceLogic *GetSeederDeviceLogic();
    virtual TBaseECUDrillFoldLogic *GetDrillFoldLogic();
    virtual void AddSensor(TSensorIF *sensor);
    virtual int GetSensorCount();
    virtual TSensorIF *GetSensor(int index);
    virtual TSensorIF *FindSensor(int kind);
    virtual TVRCThread *GetVRCThread();
    virtual bool IsRateControlAvailable();
    virtual bool IsRateControlAvailable(const TBaseParamGetter &src);
    virtual bool UsesScraperPanel();
    virtual bool UsesKinletPanel();
    virtual bool IsKinletController(const TBaseParamGetter &src);
    virtual bool UsesSprayerPanel();
    virtual bool UsesSpreaderPanel();
    virtual bool UsesSeederPanel();
    virtual bool UsesISOBUSPanel();
    virtual bool UsesYieldMonitorPanel();
    virtual int GetRateChannelCount();
    virtual int GetRateChannelCount(const TBaseParamGetter &src);
    virtual QList<int> GetRateChannels(bool all);
    virtual QList<int> GetRateChannels(const TBaseParamGetter &src, bool all);
    virtual QList<int> GetAuxiliaryChannels(bool all);
    virtual QList<int> GetAuxiliaryChannels(const TBaseParamGetter &src, bool all);
    virtual QList<QPair<int, EImplementBoomType>> GetBooms(QSet<EImplementBoomType> excluded);
    // The booms whose type is one of the given ones, in boom order; an empty set lists every
    // boom.
    virtual QList<QPair<int, EImplementBoomType>> GetBoomsOfTypes(const QSet<EImplementBoomType> &types);
    virtual QList<int> GetBoomChannels(int boom, bool all);
    virtual QList<int> GetBoomChannels(const TBaseParamGetter &src, int boom, bool all);
    virtual int CountChannelsOfKinds46(bool enabledOnly);
    virtual int CountLiquidChannels(bool enabledOnly);
    virtual int CountNH3Channels(bool enabledOnly);
    virtual bool IsSeederTankActive(int channel);
    virtual bool HasPositiveRate(int channel, const QString &productKey);
    virtual bool IsCalibrationDriveAllowed(int drive);
    virtual void CheckCalibrationDrive();
    virtual int FindChannelOfDrive(int drive);
    virtual int GetDriveECUKind(int drive);
    virtual QString GetDriveName(int drive);
    virtual QString GetZephonDriveName(int drive);
    virtual void EmitRateControlInterfacesChanged();
    virtual QString GetChannelName(int channel, bool withNumber, const QString &fallback);
    virtual QString GetTankWord();
    // The same answer as GetChannelName: plug-ins of both generations call their own entry.
    virtual QString GetChannelDisplayName(int channel, bool withNumber, const QString &fallback);
    virtual QString GetChannelSideLabel(int channel, int side);
    virtual QString ComposeChannelName(int channel, bool withNumber, bool byProduct,
                                       const QString &fallback);
    virtual QString GetControllerTypeName(int type);
    virtual int GetDownForceSetting();
    virtual int GetDownForceSetting(const TBaseParamGetter &implement, const TBaseParamGetter &job);
    virtual bool CheckProductRateConflicts();
    virtual void ShowMessage(const QString &title, const QString &text);
    // The implement logic's ground-speed output; null while it offers none.
    virtual TBaseECUSpeedOutput *GetSpeedOutput();
    // End of the plug-in interface.

    // Before another implement is loaded: tells the plug-ins, releases the rate
    // channels and lets the ECU comms thread end. Runs once; the implement stays
    // disconnected for the rest of the process.
    void DisconnectImplement();
    // Before the console shuts down.
    void PrepareShutDown();
    // Lets every rate channel of the configured implement go, while it is connected.
    void ReleaseRateLogics();

    // The thread that the ECU logic objects and their ports live in.
    void CreateECUCommsThread();
    void StartECUCommsThread();
    bool IsCommsThreadRunning() const;
    void QuitECUCommsThread();
    void WaitECUCommsThread();
    void DeleteECUCommsThread();
    QThread *GetECUCommsThread() const { return m_ecuCommsThread; }

    // The console's own logic objects, used while it simulates the implement. The
    // caller holds the write lock (configuring or destroying the ECU interfaces).
    void CreateSimulationLogics();
    void DeleteSimulationLogics();

    // The serial link to another maker's controller on the configured console COM port,
    // at the speed of the loaded controller type; the port moves into the ECU comms
    // thread.
    TConnection *CreateKinletConnection();
    // The link to the Tarkel ECU of one channel; null without the ISO manager's Tarkel
    // link or when the link has no port for the channel's ECU.
    TConnection *CreateTarkelChannelConnection(int channel);
    TConnection *GetKinletConnection();

    // The prescription-map thread: readiness without asking whether prescriptions may
    // be used, and the stop sequence (the thread may still ask for sensors meanwhile).
    bool IsAnyPrescriptionReady();
    // Whether the prescription-map thread holds a map for any channel.
    bool IsVRCMapLoaded();
    void StopVRCThread();
    void DeleteVRCThread();

    // Creates the guide-lock pattern once, when the console has the feature; whether
    // the pattern exists.
    bool EnsureGuidelock();
    TGuidelock *GetGuidelock() const { return m_guidelock; }

    // Whether the channel may take its rate from the third source: not on a VX-3
    // channel whose ECU cannot serve it.
    bool IsThirdRateSourceAllowed(int channel);
    // Which of its rates a channel of type 10 reports as applied: parameter 14351 when
    // the configuration holds it, else 9597.
    int GetRateSelection() const;

    void EmitJobUnloaded();
    void EmitJobLoading();
    void EmitLoadNewJobRelatedData();
    void EmitLoadJobRelatedData();
    void EmitResetJobRelatedData(EAreaCountersSetting acs);
    void EmitResetTCServerRequest();

    // Detection of ECUs the console does not know yet, in mode 0 (the Tarkel ECUs,
    // reported by NAME text) or 3 (the seeder master family's modules, reported as ECU
    // handles); any other mode detects nothing. The result comes by one of the signals
    // ECUDetectionFailed, ECUDetected or MultipleNewECUsDetected once the link has had
    // its time to listen. parameter is kept for the callers.
    void SetDetectionMode(int mode, bool parameter);
    // Forgets the ECUs known so far.
    void ResetDetectionResults();
    // Mode 3: the configured seeder slave and I/O modules count as known.
    void LoadKnownECUs(int mode);
    // Mode 3: the seeder master link selects the master with that NAME text.
    void SetDetectionMasterName(int mode, const QString &name);
    // While the console simulates the implement, every detection finds one ECU more than
    // the last one did: appends "ECU 1" ... "ECU n".
    void GetSimulatedECUNames(QStringList &list);

    // The validity bits of the task controller's section-control and rate-control
    // interfaces.
    static constexpr int SectionControlValidity = 0x1;
    static constexpr int RateControlValidity = 0x10000;
    // Whether the task controller's interfaces that the control mode needs are valid.
    bool IsControlInterfacesValid();
    // Sets (valid) or clears the validity bits and tells the plug-in's device logic.
    void SetControlInterfaceValidity(bool valid, int bits);
    // An ISOBUS or seeder controller is ready once its control interfaces are valid;
    // every other one always is.
    bool IsControllerReady();

    // Whether the implement profile at profilePath fits the console's capabilities and
    // is consistent; false with the reason in *error. The checks below report a problem
    // by answering true with its text in *error, and leave *error as it is otherwise.
    bool ValidateImplementCapabilities(const QString &profilePath, QString *error);
    static bool CheckMainTankPresent(QString *error, const int *kinds, int count, int implementType,
                                     int controlMode);
    static bool CheckMainTankPresentInProfile(QString *error, const int *kinds, int count,
                                              const QString &profilePath);
    static bool CheckSectionControlChannel(QString *error, int channel, const int *kinds, int count, bool skip,
                                           int controlMode);
    static bool CheckSectionControlChannelInProfile(QString *error, int channel, const int *kinds, int count,
                                                    const QString &profilePath);
    static bool CheckWheelSensorChannel(QString *error, int channel, const int *kinds, int count, bool skip,
                                        int controlMode);
    static bool CheckWheelSensorChannelInProfile(QString *error, int channel, const int *kinds, int count,
                                                 const QString &profilePath);
    static bool CheckUniqueChannelNames(QString *error, const QString *names, int count);
    static bool CheckNameNotUsed(QString *error, const QString &name, const QString *used, int count);
    // Unlike the checks above, true when the assignment is valid.
    static bool CheckECUControlAssignment(QString *error, const bool *section, const bool *rate, unsigned count);

    // The number of the tank group whose text in use lists the sought value, 0 for none.
    int FindTankGroup();
    // Whether the ECU model serving the channel can act as an ECU of the kind.
    bool IsChannelECUOfKind(int channel, unsigned kind);

    bool IsImplementConnected() const { return m_implementConnected; }
    int GetLoadedControllerType() const { return m_loadedControllerType; }
    TISO_Manager *GetISOManager() const { return m_isoManager; }
    TProductWizard *GetProductWizard() const { return m_productWizard; }
    TProductRateConflict *GetProductRateConflict() const { return m_productRateConflict; }
    // The product-change check of the rate channels: for each enabled channel whose product
    // is stored, the channel's first three calibration values against those of its product
    // for that channel (what a density change rescales). At the first difference the
    // product-change window tells the operator which channel, and the answer is true.
    bool CheckProductChanges();
    // Null until a change was found.
    TMessageDialog *GetProductChangeWindow() const { return m_productChangeWindow; }
    // Channel -> name of the product in the channel's tank, for the channels that drive.
    void UpdateProductNames();

signals:
    void DisconnectingImplement();
    void SystemShuttingDown();
    void ECUDetectionFailed();
    void ECUDetected(QString newECUISOName);
    void ECUDetected(TECUPtr ecu);
    void MultipleNewECUsDetected();
    void ISOTCControlInterfacesValid(bool valid);
    void ISOTCControlInterfacesInvalid();
    void ISOTCRateControlInterfacesChanged();
    void ResetTCServerRequest();
    void ResetJobRelatedData(EAreaCountersSetting acs);
    void LoadJobRelatedData();
    void LoadNewJobRelatedData();
    void JobLoading();
    void JobUnloaded();
    void SectionControllableBoomGroupsChanged(QStringList boomGroups, uint token);
    void SetBoomGroupsForSectionControl(QList<uint> boomGroups, uint token);
    void ChannelBoomMappingChanged();
    void TankDriveMappingChanged();
    void BrightnessChanged(double percentage);
    void RemoteCdsUploadCompleted();

public slots:
    void DestroyECUInterfaces();
    void ConfigureECUInterfaces();
    void OnECUDetectionTimeout();
    void OnRateControlValid(QVector<TRateControlChannelInfo> channels);
    void OnRateControlInvalid();
    void OnSectionControlValid(QVector<TSectionControlChannelInfo> channels);
    void OnSectionControlInvalid();
    void OnDeviceControlValid();
    void OnDeviceControlInvalid();
    void OnChannelBoomMappingChanged(EParamID id);
    void OnTCRequiresReload();
    void OnSectionControllableBoomGroupsChanged(QStringList boomGroups, uint token);
    void UpdateAlarmDynamicText();
    void OnSimModeChanged(EParamID param);
    void OnBrightnessChanged(double value);
    void OnRemoteCdsUploadCompleted();

protected:
    // The plug-in set of logic objects, filled under the write lock by the plug-in
    // loaders.
    std::array<TBaseECULogic *, BoomCount> m_ecuLogics {};
    std::array<TBaseECURateLogic *, ChannelCount> m_rateLogics {};
    TBaseECUDeviceLogic *m_deviceLogic = nullptr;
    TBaseECUWheelSensor *m_wheelSensor = nullptr;
    TBaseECUSeederDeviceLogic *m_seederDeviceLogic = nullptr;

    // The console's own set, used while it simulates the implement.
    std::array<TBaseECULogic *, BoomCount> m_baseECULogics {};
    std::array<TBaseECURateLogic *, ChannelCount> m_baseRateLogics {};
    TBaseECUDeviceLogic *m_baseDeviceLogic = nullptr;
    TBaseECUWheelSensor *m_baseWheelSensor = nullptr;
    TBaseECUSeederDeviceLogic *m_baseSeederDeviceLogic = nullptr;

    TBaseECUDrillFoldLogic *m_drillFoldLogic = nullptr;
    std::array<TBaseECULogic *, ChannelCount> m_sideBySideLogics {};

    // Set by the configuration of the ECU interfaces.
    int m_loadedControllerType = -1;
    TVRCThread *m_vrcThread = nullptr;

    QMap<int, QString> m_productNames;
    TMessageDialog *m_messageDialog = nullptr;
    TMessageDialog *m_productChangeWindow = nullptr;

    mutable QReadWriteLock m_lock;

private:
    bool IsSimulating() const;
    int Param(int id) const;
    bool IsTaskDataEnabled() const;
    int CountChannelsOfKinds(std::initializer_list<int> kinds, bool enabledOnly) const;
    TBaseECURateLogic *RateLogicLocked(int channel) const;
    // Whether the channel may take its rate from source option; onChannel asks for the
    // prescription option whether the channel's prescription is ready, not only
    // whether prescriptions may be used.
    bool RateSourceAllowed(int option, int channel, bool onChannel);

    QVector<TSensorIF *> m_sensors;
    std::array<TConnection *, ChannelCount> m_channelConnections {};
    std::array<TTarkelComms *, ChannelCount> m_spreaderComms {};
    QThread *m_ecuCommsThread = nullptr;
    TConfigManager *m_config;
    TAlarmManager *m_alarms;
    TISO_Manager *m_isoManager;
    bool m_implementConnected = true;
    QTimer m_detectionTimer;
    QStringList m_knownECUNames;
    std::array<int, 11> m_detectionCounters {};
    int m_detectionMode = 2;
    bool m_detectionParameter = false;
    // Every simulated detection finds one ECU more than the one before.
    int m_simulatedECUCount = 0;
    quint32 m_controlInterfaceValidity = 0;
    TProductWizard *m_productWizard = nullptr;
    TProductRateConflict *m_productRateConflict = nullptr;
    TGuidelock *m_guidelock = nullptr;
    TAppFeatures *m_features;

    // --- Implement-logic plug-ins ------------------------------------------------------
public:
    // Frees one channel's Tarkel link: its connection and the link's port for the
    // channel's ECU.
    void ReleaseChannelPort(int channel);

private:
    // The loaders of the controller types, called with the write lock held. Each
    // answers whether its plug-in file was loaded and its entry symbols were found;
    // without them nothing is created.
    bool InitialiseRemoteViewECULogic();
    bool CreateRemoteViewECUInterfaces();
    bool LoadDrillFoldLogic();
    bool CreateYieldMonitorInterfaces();
    bool CreateKinletInterfaces();
    bool LoadTaskControllerLogic();
    bool CreateTaskControllerInterfaces();
    bool LoadSeederLogic();
    bool CreateSeederInterfaces();
    // The console's own section control for a controller without plug-in.
    void CreateBaseECUInterfaces();
    void FinaliseTaskControllerLogic();
    void FinaliseSeederLogic();
    void FinaliseDrillFoldLogic();
    // Tears down the set that the loaded controller type built.
    void DestroyPluginInterfaces();
    void ConnectChannelBoomMapping();
    void DisconnectChannelBoomMapping();

    // Controller type 0, the Tarkel ECUs.
    void CreateTarkelInterfaces();
    QString GetTarkelLogicLibraryName();
    bool LoadTarkelLogic();
    void CreateTarkelSprayerInterfaces();
    void CreateTarkelSpreaderInterfaces();
    void CreateTarkelChannelLogic(int channel, TConnection *connection, TTarkelComms *comms);

    // Whether a plug-in set was built since the last tear-down.
    bool m_ecuInterfacesConfigured = false;
    // Whether the boom mapping parameters are connected now: connected and disconnected
    // once each, whatever the number of booms meanwhile.
    bool m_boomMappingConnected = false;
    // ECU logic slots holding the console's own objects, which it deletes itself.
    std::array<bool, BoomCount> m_ownedECULogics {};

    // --- What the map legends ask of the implement --------------------------------------
public:
    // The implement controls application rates.
    bool HasRateChannels();
    // The unit a channel's rate is shown in, from the implement's configuration and the
    // job's (src2); the form without sources reads the active configuration for both.
    void GetRateUnitInfo(int channel, TUnits::TUnitInfo &unit);
    void GetRateUnitInfo(const TBaseParamGetter &src, int channel, const TBaseParamGetter &src2,
                         TUnits::TUnitInfo &unit);
    // The unit of a seeder's rate by its rate kind (parameter 12380 of the channel).
    void GetSeederRateUnitInfo(int selector, TUnits::TUnitInfo &unit);
    // The same questions of a stored implement profile: whether it controls rates, its
    // rate channels on one boom (implement parameter 6843 of the channel), and whether
    // its controller type (6565) lies between 4 and 13.
    bool HasRateChannels(const TBaseParamGetter &src);
    QList<int> GetBoomRateChannels(const TBaseParamGetter &src, int boom, bool all);
    bool IsControllerTypeInRange(const TBaseParamGetter &src);

    // --- What the central controller asks of the configured implement -------------------
public:
    // Controller type 4 to 13: another maker's controller on the console's serial port.
    virtual bool IsPartnerController();
    // Controller type 17.
    bool IsHarvesterController();
    // Whether the seeder channel's calibration values are present (greater than zero):
    // its first value and, for channel types 7 and 8, the value of its control mode. A
    // channel from the seeder's tank count (parameter 9182) on is not. An empty profile
    // name asks the live configuration, another name the stored implement of that name.
    bool IsChannelCalibrated(int channel, const QString &profileName);
private:
    // --- The implement logic's ground-speed output ---------------------------------------
    // None of the implement logics loaded so far offers one.
    TBaseECUSpeedOutput *m_speedOutput = nullptr;

    // --- What the prescription hooks ask of the configured implement ------------------------
public:
    // Controller type 0 (parameter 6565) on a spreader (parameter 6564 is 1).
    bool IsControllerType0Spreader() const;

    // --- What the switch set-up pages ask ----------------------------------------------------
public:
    // The makers' section/rate ECU on a sprayer that controls its rates: the sprayer
    // panel's implement.
    bool IsTarkelSprayer();
};

#endif
