#ifndef TISO_MANAGER_H
#define TISO_MANAGER_H

#include "TThreadedObject.h"

#include "IsoNameDetails.h"
#include "Iso_message.h"
#include "Task.h"
#include "TConfigManager.h"
#include "TTaskControllerPools.h"
#include "Log_budget.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

#include <atomic>

class Iso_manager;

namespace Implement_control {
class ECU;
}
class TAppFeatures;
class TISO_Manager_client;
class TISO_Manager_MainThreadAPI;

namespace Iso {
struct Position;
}

// The ISOBUS manager: the implement bus with its task controller, file server,
// virtual terminal and the single-frame links to the makers' ECUs. It lives in its own
// thread, "ISOEventThread", which the central controller starts; the stack object
// exists while that thread runs.
//
// ECU kinds: 0 the section/rate ECUs, 3 the seeder masters, 16 the hard-key box. Bus
// indexes: 0 the ISO bus, 1 the non-ISO ECU bus, 2 the hard-key box bus.
class TISO_Manager : public TThreadedObject, public TTaskControllerPools
{
    Q_OBJECT
    Q_INTERFACES(TTaskControllerPools)

    friend class TISO_Manager_client;

public:
    static constexpr int SectionRateKind = 0;
    static constexpr int SeederMasterKind = 3;
    static constexpr int HardKeyBoxKind = 16;
    // The bus index an ECU kind's link uses.
    static int EcuKindToBusIndex(int ecuKind);

    // consoleString and softwareVersion make up the console's ISOBUS software
    // identification, which the stack announces once it runs on the bus.
    explicit TISO_Manager(const QString &consoleString = QString(), const QString &softwareVersion = QString(),
                          TAppFeatures *features = nullptr);
    ~TISO_Manager() override;

    // The single-frame link of that index (0 section/rate, 1 seeder master, 2 hard-key
    // box); null when it was not created.
    virtual TISO_Manager_client *GetJINClient(int index);
    // Whether the bus that the ECU kind's link needs was added.
    virtual bool HasBusForKind(int ecuKind);
    // Whether the ECU kind's link has claimed its local NAME.
    virtual bool IsLinkReady(int ecuKind);
    virtual int GetEcuBusNumber(int ecuKind);
    // The number of the bus of that index; -1 without one.
    virtual int GetBusNumber(int index);
    // Without waiting: true, with the initialised flag copied, when the state could be
    // read; false, leaving initialised alone, while another thread changes it.
    virtual bool TryIsInitialised(bool &initialised);

    // Hands the console's position to the stack's manual-position input: the stack's
    // answer, 0 without a stack object. Any thread.
    virtual int HandleManualPosition(Iso::Position *position);

    // Null outside Initialise .. Finalise.
    Iso_manager *GetIsoManager() const;
    TAppFeatures *GetFeatures() const { return m_features; }

    // The task controller's task data comes from the file at path from now on; the same
    // file is not read again. True when the stack runs with valid task data.
    bool CreateTaskData(const QString &path);
    QString GetTaskDataPath() const;
    // Writes the task data to its file; background lets the write run later.
    void SaveTaskData(bool background);
    // Whether the task controller runs a task.
    bool GetTaskStatus() const;
    // Starts the selected task with the time type of the start; nothing without the
    // stack or while a task runs.
    void StartTask();
    // Ends the running task; the next start is an effective one again. Nothing without
    // the stack or while no task runs.
    void StopTask();
    // Selects the task on the task controller; a default-constructed task deselects.
    // While a task runs the selection stays. A running task is selected as paused.
    void SelectTask(TC::Task_data::Elements::Client::Task task);
    // A copy of the selected task's handle; an invalid task when none is selected.
    virtual TC::Task_data::Elements::Client::Task GetSelectedTask() const;
    // The area the console itself counted worked, in square metres, for the selected task
    // (whose job the console keeps); negative for any other task, of which it keeps none.
    double GetConsoleWorkedArea(const TC::Task_data::Elements::Client::Task &task) const;
    // The stack's task-controller manager was started by the last initialisation.
    bool IsTaskControllerStarted() const;
    // Refers out to the task controller's task data and answers whether it is valid;
    // out stays as it was while the stack does not run.
    bool GetTaskData(TC::Task_data::Elements::Client::Task_data &out) const;
    // After the internal task-data file was made anew: no client, farm and field are
    // active, and the task controller reads the file again.
    void ResetTaskData();
    // The pool operations serve the implement-logic plug-ins as their TTaskControllerPools.
    // Registers the receiver for the task-controller pools whose NAME matches the name
    // under the mask (mask 0: every pool), once more for each call, and queues it an
    // "OnTCPoolActivated(Implement_control::ECU*)" for each matching pool active already,
    // told in the receiver's thread under the pool lock and only while that pool is still
    // active (it must not call back into the manager from there).
    // The registrations go with the receiver.
    void AddTCPoolReceiver(QObject *receiver, quint64 name, quint64 mask) override;
    // Every registration of the receiver under that filter goes; its others stay.
    void RemoveTCPoolReceiver(QObject *receiver, quint64 name, quint64 mask) override;
    // The devices connected to the task controller, by NAME; none without the stack.
    QSet<quint64> GetPrescriptionWizard() const;

    // The file information of the task-data file.
    QFileInfo GetTaskDataFileInfo() const;
    // The ISO 11783-10 time type of the next task start (2 to 7; 4 effective).
    void SetTimeType(int timeType);
    int GetTimeType() const;
    // Whether the console's task-data feature is enabled.
    bool IsTaskDataEnabled() const;
    // Queues method(Implement_control::ECU *, int elementType, int parentElement,
    // QVector<int> elementNumbers) to the receiver: the numbers of the pool's device
    // elements of that type (-1 any) under the element of that number (-1 any); none for
    // an ECU that is no active pool.
    virtual void GetDeviceElementObjects(Implement_control::ECU *ecu, int elementType, int parentElement,
                                         QObject *receiver, const char *method);
    // Asks the implement for the value of a process-data or property object (DDI) of its
    // device element; the answer is queued to the receiver as method(Implement_control::ECU *,
    // int element, unsigned int ddi, bool success, int value): at once (false, 0) when the
    // ECU is no active pool or the element has no such DDI, (false, 0) when the pool goes
    // first, never to a receiver destroyed meanwhile.
    virtual void RequestValues(Implement_control::ECU *ecu, int element, unsigned int ddi, QObject *receiver,
                       const char *method);
    // Sets a process-data value of an active pool's implement; nothing for another ECU.
    void SetValue(Implement_control::ECU *ecu, quint16 element, quint16 ddi, int value) override;
    // The NAMEs of the active pools.
    QList<quint64> GetDeviceElementList() const;

signals:
    void JINStack_local_name_claimed(const QList<int> &ecuReadyList);
    void AddFileServerVolume(const char *_name, const char *_path, bool _removable, bool _primary);
    void RemoveFileServerVolume(const char *_name);
    void TaskDataChanged();
    void TaskStatusChanged(bool running);

public slots:
    // The virtual terminal's comms state changed: the console client is set up anew.
    void OnNotifyCommsState(bool enabled, uint8_t functionInstance, int32_t identityNumber);
    // Sends the ground-speed and COG/SOG messages as the implement's settings say.
    void OnLoadImplement();
    // The delayed save after a task stop: the task data is written in the background.
    void SaveTaskData();
    void OnAddFileServerVolume(QString name, QString path, bool removable);
    void OnRemoveFileServerVolume(QString name);
    void OnTCPoolReceiverDestroyed(QObject *o);
    // The stack's implement manager announces a working set's pool, and its end. The
    // matching receivers hear of it at once, in this thread, while the pools are locked
    // (and, as the stack goes, the manager's state): they must not call back into the
    // manager from there.
    void OnTCPoolActivated(Implement_control::ECU *ecu);
    void OnTCPoolDeleted(Implement_control::ECU *ecu);
    // A value of an active pool's implement: every request waiting for it is answered.
    void OnRequestedValueArrived(uint element, uint ddi, int value, uint objectId);
    // Writes the task data to that file, valid or not.
    void SaveTaskData(QString taskDataFile);

protected:
    // Sets the stack up on the buses with its servers and links, and releases it again.
    void Initialise() override;
    void Finalise() override;

private slots:
    void OnConfigParamChanged(EParamID id);
    void OnTarkelJINLocalNameClaimed();
    void OnKovrimJINLocalNameClaimed();
    void OnMMIJINLocalNameClaimed();

private:
    void AddBuses(int controllerType, bool tcManagerStarts);
    // The bus's CAN interface cannot be reached (why), or can again (empty): the user log
    // and the alarm say so.
    void ReportBusLink(const QString &bus, const QString &error);
    // A NAME of the console's own was left without an address on its bus, or holds one
    // again: the user log and the address alarm say so, once each way.
    void ReportAddress(unsigned int bus, quint64 name, bool lost, int address);
    // A NAME of the console's own moved to another address (a control function of higher
    // priority claimed its own), or is back at its own: the user log says so once each way,
    // and an alarm on the bar names the address while it is away.
    void ReportMoved(unsigned int bus, quint64 name, int from, int to, int preferred);
    // The task controller stopped commanding an implement it closed for silence, or
    // commands it again; a control function's messages are refused for want of its claim:
    // the user log and an alarm say so.
    void ReportUnreached(const QString &implement, bool unreached);
    void ReportRefused(const QString &client);
    void ApplyConfigParam(EParamID id);
    bool CreateTarkelJINClient();
    bool CreateKovrimJINClient();
    bool CreateMMIJINClient();
    // Creates and starts a link; the state lock is held for writing.
    bool CreateJINClient(int index, TISO_Manager_client *(*make)(TISO_Manager *), void (TISO_Manager::*claimed)());
    // In the manager's thread: the link of that kind, under the state lock.
    bool CreateEcuLink(int ecuKind);
    void LinkClaimed(int ecuKind);
    bool IsFeatureAvailable(int feature) const;
    bool IsFeatureEnabled(int feature) const;

    TISO_Manager_client *m_jinClients[3] = {nullptr, nullptr, nullptr};
    int m_busNumbers[3] = {-1, -1, -1};
    // The buses whose link is watched for an interface that goes and comes back.
    QStringList m_watchedBusLinks;
    // The user log's lines of links that go and come back, bounded by bus and minute.
    Log_budget m_busLinkLines {6, 20};
    // The user log's lines of senders refused for want of their claim: one a sender and a
    // minute, a few a minute in all.
    Log_budget m_refusedLines {1, 10};
    // The console's NAMEs left without an address, each with what it is called in the alarm;
    // the manager's thread's.
    QMap<quint64, QString> m_lostNames;
    QList<int> m_ecuReadyList;
    bool m_taskControllerStarted = false;
    bool m_initialised = false;
    const QString m_consoleString;
    const QString m_softwareVersion;
    TAppFeatures *const m_features;
    // Counts the thread's runs, so that a link asked for in one run is not made in the next.
    std::atomic<int> m_run {0};

    mutable QReadWriteLock m_stateLock;
    Iso_manager *m_isoManager = nullptr;
    QString m_taskDataPath;
    // Counts the task data asked for: of two files read side by side, the one asked for
    // last is the one in use.
    quint64 m_taskDataRequests = 0;
    TC::Task_data::Elements::Client::Task m_selectedTask;
    // The ISO 11783-10 time type of the next task start: 4, effective.
    int m_timeType = EffectiveTimeType;
    static constexpr int EffectiveTimeType = 4;

    // --- ECU links and restarts asked for by the central controller -------------------
public:
    // Starts the single-frame link of ECU kind 0 or 3 in the manager's thread, waiting
    // for it: true when the link exists afterwards. Any other kind, or a manager whose
    // thread does not run, answers false.
    bool StartEcuLink(int ecuKind);
    // The next initialisation runs for type instead of the configured controller type
    // (parameter 6565) when enabled and type is not negative; used once.
    void SetControllerTypeOverride(bool enabled, int type);
    // The controller type the manager initialised for last; -1 before its first run.
    int GetControllerType() const;

private:
    bool m_controllerTypeOverridden = false;
    int m_controllerTypeOverride = -1;
    int m_controllerType = -1;
    // The active task-controller pools by their ECU, with the ECU's NAME, and the
    // receivers by NAME filter in the order they registered.
    struct STCPoolReceiver
    {
        quint64 name;
        quint64 mask;
        QObject *receiver;
    };
    // A value request waiting for its answer. The receiver may go before the value comes.
    struct SPendingRequest
    {
        int element;
        unsigned int ddi;
        QPointer<QObject> receiver;
        QByteArray method;
    };
    struct STCPool
    {
        quint64 name = 0;
        QList<SPendingRequest> requests;
    };
    static bool CarriesDdi(const Implement_control::ECU *ecu, int element, unsigned int ddi);
    static void AnswerValue(const SPendingRequest &request, Implement_control::ECU *ecu, bool success, int value);
    void DisconnectValues(Implement_control::ECU *ecu);
    mutable QMutex m_poolMutex;
    QHash<Implement_control::ECU *, STCPool> m_tcPools;
    QList<STCPoolReceiver> m_tcPoolReceivers;

    // --- The part that works in the GUI thread ------------------------------------------
public:
    // Lives in the GUI thread, with the central controller as its Qt parent.
    TISO_Manager_MainThreadAPI *GetMainThreadAPI() const;

private:
    // Guarded: the central controller, its parent, may go first.
    QPointer<TISO_Manager_MainThreadAPI> m_mainThreadAPI;

public:
    // Writes the task data the server holds now to path as one main file, its own file
    // left as it is; false when there is none or it could not be written.
    bool SaveTaskDataTo(const QString &path);
    // --- The control functions on the ISO bus and the file-server volumes -------------
public:
    struct SFileServerVolume
    {
        QString path;
        bool removable = false;
    };
    // Copies, for the GUI thread; any thread.
    QMap<Iso::rawname, IsoNameDetails> GetControlFunctionInfo() const;
    QHash<QString, SFileServerVolume> GetFileServerVolumes() const;

signals:
    void IsoCtrlFuncInfoChanged();
    void IsoCtrlFuncRemoved(Iso::rawname name);

public slots:
    // The ID server's notifications. Address 255 is a control function that could not
    // claim one: it leaves the registry. Identities of a NAME that has not claimed an
    // address are dropped.
    void OnIsoCtrlFuncAddressClaim(Iso::rawname name, uint8_t address);
    void OnIsoCtrlFuncProductIdAvailable(Iso::rawname name, QString code, QString brand, QString model);
    void OnIsoCtrlFuncHardwareIdAvailable(Iso::rawname name, QString partNumber, QString serialNumber,
                                          QString location, QString type, QString manufacturer, QString version);
    void OnIsoCtrlFuncComplianceInfoAvailable(Iso::rawname name, QString year, QString revision, QString labId,
                                              QString labType, QString certificate, QString protocolRevision);
    void OnIsoCtrlFuncSoftwareInfoAvailable(Iso::rawname name, QStringList identifications);
    void OnIsoCtrlFuncRemoved(Iso::rawname name);

private:
    // Replaces one group of a registered control function; false for an unknown NAME.
    bool SetControlFunctionGroup(Iso::rawname name, int group, const IsoNameGroup &rows);

    // Never held together with the state lock or the pool mutex.
    mutable QReadWriteLock m_ctrlFuncLock;
    QMap<Iso::rawname, IsoNameDetails> m_ctrlFuncs;
    // Under the state lock; kept while the stack comes and goes.
    QHash<QString, SFileServerVolume> m_fileServerVolumes;
};

#endif
