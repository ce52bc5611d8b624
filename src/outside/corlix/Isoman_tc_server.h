#ifndef ISOMAN_TC_SERVER_H
#define ISOMAN_TC_SERVER_H

#include "Iso_position.h"
#include "Isoman_implement_manager.h"
#include "Isoman_tc_timelog.h"
#include "Task.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QWaitCondition>
#include <QSet>

class QThread;

#include <atomic>
#include <functional>
#include <memory>

namespace Implement_control {
class ECU;
}

namespace Isoman::TC {

// The stack's task-controller server: the one task it runs at a time. Any thread; each
// call stands alone.
class Server
{
public:
    Server() = default;
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
    // Waits for a save in the background to finish its file.
    ~Server();

    // Starts the selected task's logging with the ISO 11783-10 time type of the start;
    // nothing while a task runs.
    void start_task(int time_type);
    // Ends the running task; nothing while none runs.
    void stop_task();
    bool task_status() const;
    // The time type the running task was started with; 0 while none runs.
    int task_time_type() const;
    // The task the server logs into while it runs: a started task's status is running,
    // a stopped one's paused. A default task deselects; nothing changes while one runs.
    void select_task(const ::TC::Task_data::Elements::Client::Task &task);
    ::TC::Task_data::Elements::Client::Task selected_task() const;
    // The devices connected to the task controller, by NAME, as their working sets
    // come onto the bus and leave it.
    QSet<quint64> get_connected_devices() const;
    void connect_device(quint64 name);
    void disconnect_device(quint64 name);

    // How the server announces itself: the ISO 11783-10 version and the server's
    // capabilities, kept as given.
    struct Options
    {
        int version = 0;
        int booms = 0;
        int sections = 0;
        int channels = 0;
        int option_bits = 0;
    };
    void set_options(int version, int booms, int sections, int channels, int optionBits);
    Options options() const;
    // The server's number among the task controllers on the bus.
    void set_numbering(int mode, quint8 number, int instance);
    int numbering_mode() const;
    quint8 number() const;
    int numbering_instance() const;
    // The thread the last numbering came from; null before the first.
    QThread *numbering_thread() const;
    // Claims the server's own NAME on the ISO bus and sends its status message every
    // two seconds from then on.
    void start();
    bool started() const;
    // The server takes clients from now on.
    void start_manager();
    bool manager_started() const;
    Implement_manager *implement_manager() { return &m_implementManager; }
    // What start() asks of the stack.
    void set_start_handler(std::function<void()> handler);

    // The task data the server works on from now on: the ISO 11783-10 file at path
    // (UTF-8), read anew; none when the file cannot be read.
    void create_taskdata(const QByteArray &path);
    struct Taken;
    // A file that holds the document as it stood at a count of its changes: a save there
    // with no change since, and the file untouched, has nothing to write.
    struct File_state
    {
        QByteArray path;
        qint64 size = -1;
        QDateTime modified;
        quint64 changes = 0;
    };
    // A document read on its own, with what a save takes of it and the file it was read
    // from.
    struct Document
    {
        ::TC::Task_data::Elements::Client::Element_man manager;
        std::shared_ptr<const Taken> taken;
        File_state read;
    };
    // The ISO 11783-10 file at path (UTF-8) read into a document of its own, touching no
    // server: a large set takes seconds, which no lock of the set in use waits for. Its
    // manager is invalid when the file cannot be read.
    static Document read_taskdata(const QByteArray &path);
    // The document the server works on from now on (one with an invalid manager: none).
    // The one it worked on is handed back, for the caller to let go of outside its own
    // locks: a large document takes a while to free.
    Document set_taskdata(Document document);
    // The current task data; invalid while there is none.
    ::TC::Task_data::Elements::Client::Task_data taskdata() const;
    // Writes the current task data to path (UTF-8); false when there is nothing to write
    // or the file could not be written. In the background the call takes the document as
    // it stands and returns; a thread of the server's writes it, and a later save in the
    // background replaces one not yet begun (its failure is logged). A save that is not
    // in the background waits for those first, so the file ends with the latest. A file
    // that holds the document as it stands (read or written with no change since, and
    // not touched since) is not written again.
    bool save_taskdata(const QByteArray &path, bool background);
    // Returns once no task-data save is pending: a save in progress or in the background,
    // or one announced with set_save_pending(true) and not yet ended. The argument is the
    // makers' flag of a blocking wait, the only kind here.
    void wait_for_save_taskdata(bool blocking);
    void set_save_pending(bool pending);
    bool save_pending() const;
    // Whether a save in the background has yet to finish its file.
    bool saving_in_background() const;
    // How many callers wait in wait_for_save_taskdata() now.
    int save_waiters() const;
    // What start_manager() asks of the stack.
    void set_manager_handler(std::function<void()> handler);

    // Where the server keeps the device descriptions of the implements it activated, so
    // that an unchanged one need not be transferred again; none kept while empty.
    void set_pool_folder(const QString &folder);
    QString pool_folder() const;

    // The running task's logging. The implement's device joins the task data as the
    // task logs its first value; each logged value names its device element there.
    // A value marked total also goes into the totals of the task's time element as
    // it comes; a total that goes back (the implement counting anew) adds to what it
    // counted before, in the time element and the time log alike. Nothing is logged while no task runs or none is selected.
    void log_value(const Implement_control::ECU &ecu, int element, quint16 ddi, qint32 value, bool total,
                   const Iso::Position *position);
    // Adds the value to the time log's header before its first record.
    void declare_logged(const Implement_control::ECU &ecu, int element, quint16 ddi);
    // The number of the running task's time log; 0 while none is written.
    quint32 time_log_number() const;

private:
    // Under the mutex.
    QString element_id_locked(const Implement_control::ECU &ecu, int element);
    // The pool kept for the implement of that NAME; empty when none is.
    QByteArray kept_pool_locked(const QByteArray &rawName) const;
    // The elements the implement's ECU keeps, on its device.
    void describe_elements_locked(const Implement_control::ECU &ecu,
                                  ::TC::Task_data::Elements::Client::Device &device) const;
    // The structure and localisation labels of the implement's kept pool on its device.
    void set_labels_locked(::TC::Task_data::Elements::Client::Device &device, const QByteArray &rawName) const;
    int dlv_locked(const Implement_control::ECU &ecu, int element, quint16 ddi);
    void open_time_log_locked();
    void close_time_log_locked();
    void keep_total_locked(int dlv);
    // The task's total of the value (its DDI and device element) for what the implement
    // reported now, with what it counted before it last began anew.
    qint32 counted_locked(const QPair<quint16, QString> &key, qint32 reported);
    struct Counted;
    // What the implements of the task had counted before they began anew, as kept beside
    // the task data, each against the task's stored total: so it comes back with the task
    // after a console restart. Keeping writes the totals task's anew when it changed.
    QMap<QPair<quint16, QString>, Counted> carried_locked(const ::TC::Task_data::Elements::Client::Task &task) const;
    void keep_carried_locked() const;
    QString carried_path_locked() const;

    struct Snapshot;
    // The document as it stands, to be written at path: taken under the mutex on the
    // thread that owns the document.
    std::shared_ptr<Snapshot> snapshot_locked(const QByteArray &path);
    // What a save takes of the document of manager, taking again only the root's elements
    // that changed since before was taken of it (all without before).
    static std::shared_ptr<const Taken> take(const ::TC::Task_data::Elements::Client::Element_man &manager,
                                             const std::shared_ptr<const Taken> &before);
    // Whether the file at path holds the document as it stands.
    bool written_locked(const QByteArray &path) const;
    void note_written_locked(const QByteArray &path, quint64 changes);
    static File_state state_of(const QByteArray &path, quint64 changes);
    // Writes the snapshot whole or not at all; gives up, leaving the file in place as it
    // was, once superseded is set.
    static bool write_snapshot(const Snapshot &snapshot, const std::atomic<bool> *superseded);
    // The snapshot made again into a document and written by its own writer.
    static bool write_rebuilt(const Snapshot &snapshot);
    // The server's saving thread: writes the snapshot next in turn until none is.
    void save_in_background();
    void wait_for_background_save_locked();

    mutable QMutex m_mutex;
    QWaitCondition m_saveEnded;
    // The save in the background next in turn, and whether the saving thread runs.
    std::shared_ptr<Snapshot> m_nextSave;
    bool m_backgroundSaving = false;
    // Set while a save not in the background waits to write the latest: the save in the
    // background then gives up.
    std::atomic<bool> m_supersedeSave {false};
    bool m_savePending = false;
    int m_saveWaiters = 0;
    bool m_running = false;
    int m_timeType = 0;
    ::TC::Task_data::Elements::Client::Task m_selected;
    QSet<quint64> m_connected;
    Options m_options;
    int m_numberingMode = 0;
    quint8 m_number = 0;
    int m_numberingInstance = 0;
    QThread *m_numberingThread = nullptr;
    bool m_started = false;
    bool m_managerStarted = false;
    std::function<void()> m_startHandler;
    std::function<void()> m_managerHandler;
    Implement_manager m_implementManager;
    ::TC::Task_data::Elements::Client::Element_man m_taskDataManager;
    // What the last save took of the document, and the file that holds it as it stood at
    // a count of its changes. Counted anew with each document.
    std::shared_ptr<const Taken> m_taken;
    File_state m_written;
    // Counts the documents the server worked on, so that a save of an earlier one tells
    // nothing of the file of the one now.
    quint64 m_documents = 0;
    // The time element of the running task, closed as the task stops.
    ::TC::Task_data::Elements::Client::Time m_runningTime;
    QString m_poolFolder;
    Time_log_writer m_timeLog;
    // The last value of each logged total, by the time log's value index.
    QMap<int, qint32> m_totals;
    QMap<int, QPair<quint16, QString>> m_totalDlvs;
    // Per logged total (DDI, device element): the implement's last report and what it had
    // counted before it began anew, for the task they were counted in.
    struct Counted
    {
        qint32 last = 0;
        qint64 before = 0;
        bool reported = false;
    };
    QMap<QPair<quint16, QString>, Counted> m_counted;
    ::TC::Task_data::Elements::Client::Task m_totalsTask;
};

} // namespace Isoman::TC

#endif
