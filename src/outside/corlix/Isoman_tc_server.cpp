#include "Isoman_tc_server.h"

#include "ECU.h"
#include "Element.h"
#include "Isoman_tc_clients.h"
#include "Iso_protocol.h"
#include "TLocalTime.h"
#include "TMediumSync.h"
#include "ThreadNaming.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace Isoman::TC {

namespace {

// The console's clock, the one its task names, files and the receiver's time follow, as
// a moment of the console's own day: task data writes it without a zone.
QDateTime ConsoleNow()
{
    const QDateTime now = TLocalTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::LocalTime);
}

// Beside the task data, one line per task and total that an implement counted anew in:
// the task's id, the DDI in four hex digits, the device element and what was counted
// before. It changes only as an implement begins anew, so it is written whole each time.
const char CarriedFile[] = "CARRIED.TXT";

} // namespace

void Server::start_task(int time_type)
{
    QMutexLocker locker(&m_mutex);
    if (m_running)
        return;
    m_running = true;
    m_timeType = time_type;
    // What the implement counted is kept across a pause of the task, not into another.
    if (!m_selected.same(m_totalsTask)) {
        m_totalsTask = m_selected;
        m_counted = carried_locked(m_totalsTask);
        keep_carried_locked();
    }
    if (m_selected.valid()) {
        m_selected.status().set(::TC::Task_data::Elements::Client::Task::Running, true);
        // Each start is logged as a time element of its type, open until the stop.
        m_runningTime = m_selected.create_time(true);
        m_runningTime.start().set(ConsoleNow(), true);
        m_runningTime.type().set(quint8(time_type), true);
        open_time_log_locked();
    }
}

void Server::stop_task()
{
    QMutexLocker locker(&m_mutex);
    if (m_running && m_selected.valid())
        m_selected.status().set(::TC::Task_data::Elements::Client::Task::Paused, true);
    if (m_running)
        close_time_log_locked();
    if (m_running && m_runningTime.valid())
        m_runningTime.stop().set(ConsoleNow(), true);
    m_runningTime = ::TC::Task_data::Elements::Client::Time();
    m_running = false;
    m_timeType = 0;
}

bool Server::task_status() const
{
    QMutexLocker locker(&m_mutex);
    return m_running;
}

int Server::task_time_type() const
{
    QMutexLocker locker(&m_mutex);
    return m_timeType;
}

void Server::select_task(const ::TC::Task_data::Elements::Client::Task &task)
{
    QMutexLocker locker(&m_mutex);
    if (!m_running)
        m_selected = task;
}

::TC::Task_data::Elements::Client::Task Server::selected_task() const
{
    QMutexLocker locker(&m_mutex);
    return m_selected;
}

QSet<quint64> Server::get_connected_devices() const
{
    QMutexLocker locker(&m_mutex);
    return m_connected;
}

void Server::connect_device(quint64 name)
{
    QMutexLocker locker(&m_mutex);
    m_connected.insert(name);
}

void Server::disconnect_device(quint64 name)
{
    QMutexLocker locker(&m_mutex);
    m_connected.remove(name);
}

void Server::set_options(int version, int booms, int sections, int channels, int optionBits)
{
    QMutexLocker locker(&m_mutex);
    m_options = Options {version, booms, sections, channels, optionBits};
}

Server::Options Server::options() const
{
    QMutexLocker locker(&m_mutex);
    return m_options;
}

void Server::set_numbering(int mode, quint8 number, int instance)
{
    QMutexLocker locker(&m_mutex);
    m_numberingMode = mode;
    m_number = number;
    m_numberingInstance = instance;
    m_numberingThread = QThread::currentThread();
}

QThread *Server::numbering_thread() const
{
    QMutexLocker locker(&m_mutex);
    return m_numberingThread;
}

int Server::numbering_mode() const
{
    QMutexLocker locker(&m_mutex);
    return m_numberingMode;
}

quint8 Server::number() const
{
    QMutexLocker locker(&m_mutex);
    return m_number;
}

int Server::numbering_instance() const
{
    QMutexLocker locker(&m_mutex);
    return m_numberingInstance;
}

void Server::start()
{
    std::function<void()> handler;
    {
        QMutexLocker locker(&m_mutex);
        if (m_started)
            return;
        m_started = true;
        handler = m_startHandler;
    }
    if (handler)
        handler();
}

bool Server::started() const
{
    QMutexLocker locker(&m_mutex);
    return m_started;
}

void Server::start_manager()
{
    std::function<void()> handler;
    {
        QMutexLocker locker(&m_mutex);
        if (m_managerStarted)
            return;
        m_managerStarted = true;
        handler = m_managerHandler;
    }
    if (handler)
        handler();
}

bool Server::manager_started() const
{
    QMutexLocker locker(&m_mutex);
    return m_managerStarted;
}

void Server::set_start_handler(std::function<void()> handler)
{
    QMutexLocker locker(&m_mutex);
    m_startHandler = std::move(handler);
}

void Server::create_taskdata(const QByteArray &path)
{
    // Handles to the earlier document stay usable; the server lets go of it.
    set_taskdata(read_taskdata(path));
}

::TC::Task_data::Elements::Client::Task_data Server::taskdata() const
{
    QMutexLocker locker(&m_mutex);
    return m_taskDataManager.valid() ? m_taskDataManager.get_client_root()
                                     : ::TC::Task_data::Elements::Client::Task_data();
}

// The document as it stood at a save in the background: the root's attributes, then its
// elements in document order, in blocks of consecutive elements of the root with
// everything below them. Each element is held with its attributes and how many children
// follow it. Attributes are shared until the document changes them, and an element's code
// never changes: taking a snapshot copies no text and makes no element.
struct Server::Snapshot
{
    QByteArray path;
    QString folder;
    QString rootCode;
    QVector<::TC::Task_data::Elements::Client::Detail::Attribute> rootAttributes;
    std::shared_ptr<const Taken> taken;
    // Which document it was taken of, at which count of its changes.
    quint64 document = 0;
    quint64 changes = 0;
};

struct Server::Taken
{
    struct Entry
    {
        QString code;
        QVector<::TC::Task_data::Elements::Client::Detail::Attribute> attributes;
        int children = 0;
    };
    struct Block
    {
        std::vector<Entry> entries;
        // What the document's writer gives the block's elements, and the points it left
        // out, made by the first save that writes them into the document's own folder:
        // a block not taken again is written as these bytes. Saves run one at a time.
        mutable QByteArray text;
        mutable int unplaced = 0;
        mutable bool written = false;
    };
    // The document it was taken of; its root's elements as they were then, block k holding
    // elements k * BlockElements onwards with everything below them.
    ::TC::Task_data::Elements::Client::Detail::Manager *document = nullptr;
    QVector<::TC::Task_data::Elements::Client::Detail::NodePtr> elements;
    std::vector<std::shared_ptr<const Block>> blocks;
};

namespace {

using OpenElements = std::vector<std::pair<::TC::Task_data::Elements::Client::Detail::NodePtr, int>>;

// The elements from..to of the root's children with everything below them, in document
// order, into entries.
template <typename Entries>
void TakeElements(const ::TC::Task_data::Elements::Client::Detail::Node &root, int from, int to, Entries &entries)
{
    using ::TC::Task_data::Elements::Client::Detail::NodePtr;
    std::vector<const NodePtr *> pending;
    for (int index = to - 1; index >= from; --index)
        pending.push_back(&root.children.at(index));
    while (!pending.empty()) {
        const NodePtr &node = *pending.back();
        pending.pop_back();
        entries.push_back({node->code, node->attributes, int(node->children.size())});
        for (auto child = node->children.crbegin(); child != node->children.crend(); ++child)
            pending.push_back(&*child);
    }
}

// The root's elements are taken in blocks of this many: a change takes again only the
// block of the element it was made in.
constexpr int BlockElements = 256;
// Blocks below this many are taken on the calling thread alone.
constexpr int BlocksForOneThread = 16;
constexpr unsigned MostSnapshotThreads = 4;

// Runs work(share, shares) for items on the calling thread and, for many items, helpers
// beside it, each share taking every shares-th item from its own.
template <typename Work>
void InShares(size_t items, const Work &work)
{
    const unsigned threads = items < size_t(BlocksForOneThread)
        ? 1
        : std::max(1u, std::min(MostSnapshotThreads, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (unsigned share = 1; share < threads; ++share)
        helpers.emplace_back(work, share, threads);
    work(0u, threads);
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace

std::shared_ptr<const Server::Taken> Server::take(const ::TC::Task_data::Elements::Client::Element_man &manager,
                                                  const std::shared_ptr<const Taken> &before)
{
    using namespace ::TC::Task_data::Elements::Client;
    const Detail::NodePtr root = manager.get_client_root().node();
    if (!root)
        return nullptr;
    // Taken before the elements are: a change made meanwhile is taken next time too.
    const QSet<const Detail::Node *> changed = manager.take_changed_elements();
    auto taken = std::make_shared<Taken>();
    taken->document = root->manager.lock().get();
    taken->elements = root->children;
    const int elements = root->children.size();
    const int blocks = (elements + BlockElements - 1) / BlockElements;
    taken->blocks.resize(size_t(blocks));
    // A block is taken as it was when it holds the same elements, none of them changed.
    std::vector<char> again(size_t(blocks), 1);
    if (before && before->document == taken->document) {
        const int held = before->elements.size();
        for (int block = 0; block < blocks && block < int(before->blocks.size()); ++block) {
            const int from = block * BlockElements;
            const int to = std::min(elements, from + BlockElements);
            if (std::min(held, from + BlockElements) != to)
                continue;
            bool same = true;
            for (int index = from; index < to && same; ++index)
                same = root->children.at(index).get() == before->elements.at(index).get();
            again[size_t(block)] = !same;
        }
        for (int index = 0; !changed.isEmpty() && index < elements; ++index) {
            if (changed.contains(root->children.at(index).get()))
                again[size_t(index / BlockElements)] = 1;
        }
    }
    std::vector<int> toTake;
    for (int block = 0; block < blocks; ++block) {
        if (again[size_t(block)])
            toTake.push_back(block);
        else
            taken->blocks[size_t(block)] = before->blocks[size_t(block)];
    }
    // A set at the import bound has some million elements, and the thread that owns the
    // document waits while they are taken: helpers take parts of them meanwhile. Nothing
    // changes the document while its owner waits and the mutex is held.
    InShares(toTake.size(), [&](unsigned share, unsigned threads) {
        for (size_t next = share; next < toTake.size(); next += threads) {
            const int block = toTake[next];
            auto entries = std::make_shared<Taken::Block>();
            TakeElements(*root, block * BlockElements, std::min(elements, (block + 1) * BlockElements),
                         entries->entries);
            taken->blocks[size_t(block)] = std::move(entries);
        }
    });
    return taken;
}

Server::Document Server::read_taskdata(const QByteArray &path)
{
    using ::TC::Task_data::Elements::Client::Element_man;
    Document document;
    // As the file stands before it is read: one changed while it was read is written again.
    document.read = state_of(path, 0);
    document.manager = Element_man::create();
    if (path.isEmpty() || !document.manager.load_from_xml(path)) {
        Element_man::destroy(document.manager);
        return document;
    }
    // Taken on the reading thread, so that the first save takes only what changed; the
    // index of identifiers too, so that OK's first lookups make no index of a large set.
    document.taken = take(document.manager, nullptr);
    ::TC::Task_data::Elements::Client::Detail::FreeId(document.manager.get_client_root().node(),
                                                      QStringLiteral("TSK"));
    document.read.changes = document.manager.changes();
    return document;
}

Server::Document Server::set_taskdata(Document document)
{
    QMutexLocker locker(&m_mutex);
    Document replaced;
    replaced.manager = m_taskDataManager;
    replaced.taken = m_taken;
    m_taskDataManager = document.manager;
    m_taken = document.manager.valid() ? document.taken : nullptr;
    m_written = document.manager.valid() ? document.read : File_state();
    ++m_documents;
    return replaced;
}

Server::File_state Server::state_of(const QByteArray &path, quint64 changes)
{
    File_state state;
    const QFileInfo file(QString::fromUtf8(path));
    state.path = path;
    state.changes = changes;
    if (!path.isEmpty() && file.isFile()) {
        state.size = file.size();
        state.modified = file.lastModified();
    }
    return state;
}

bool Server::written_locked(const QByteArray &path) const
{
    if (path.isEmpty() || m_written.path != path || m_written.size < 0
        || m_written.changes != m_taskDataManager.changes())
        return false;
    const File_state now = state_of(path, m_written.changes);
    return now.size == m_written.size && now.modified == m_written.modified;
}

void Server::note_written_locked(const QByteArray &path, quint64 changes)
{
    m_written = state_of(path, changes);
}

Server::~Server()
{
    // A save asked for in the background and not yet begun is written too: dropped, the
    // file would miss the last change whenever no save at once (the stop's) came after it.
    QMutexLocker locker(&m_mutex);
    wait_for_background_save_locked();
}

std::shared_ptr<Server::Snapshot> Server::snapshot_locked(const QByteArray &path)
{
    using ::TC::Task_data::Elements::Client::Detail::NodePtr;
    const NodePtr root = m_taskDataManager.get_client_root().node();
    if (!root || path.isEmpty())
        return nullptr;
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->path = path;
    snapshot->folder = m_taskDataManager.get_taskdata_save_path();
    snapshot->rootCode = root->code;
    snapshot->rootAttributes = root->attributes;
    snapshot->document = m_documents;
    snapshot->changes = m_taskDataManager.changes();
    m_taken = take(m_taskDataManager, m_taken);
    snapshot->taken = m_taken;
    return snapshot;
}

namespace {

// The entries of a block made again into the elements they were, below root.
void MakeElements(const std::vector<Server::Taken::Entry> &entries, const ::TC::Task_data::Elements::Client::Detail::NodePtr &root,
                  OpenElements &open)
{
    using namespace ::TC::Task_data::Elements::Client;
    for (const Server::Taken::Entry &entry : entries) {
        const Detail::NodePtr parent = open.empty() ? root : open.back().first;
        Detail::NodePtr node = Detail::MakeNode(entry.code);
        node->attributes = entry.attributes;
        node->parent = parent;
        parent->children.append(node);
        if (!open.empty())
            --open.back().second;
        // A new element has no table of its children to drop as they join it.
        open.emplace_back(std::move(node), entry.children);
        while (!open.empty() && open.back().second == 0)
            open.pop_back();
    }
}

} // namespace

bool Server::write_rebuilt(const Snapshot &snapshot)
{
    using namespace ::TC::Task_data::Elements::Client;
    // The document is made again from the snapshot, off the thread that owns the
    // original, and written by the document's own writer, which carries its files.
    Task_data copy {QString()};
    const Detail::NodePtr root = copy.node();
    root->attributes = snapshot.rootAttributes;
    // Each open element with the children it still waits for; the root's own elements
    // have no count.
    OpenElements open;
    for (const std::shared_ptr<const Taken::Block> &block : snapshot.taken->blocks)
        MakeElements(block->entries, root, open);
    Element_man manager = copy.get_element_man();
    manager.set_taskdata_save_path(snapshot.folder);
    return manager.save_to_xml(snapshot.path, false);
}

bool Server::write_snapshot(const Snapshot &snapshot, const std::atomic<bool> *superseded)
{
    using namespace ::TC::Task_data::Elements::Client;
    const QString file = QString::fromUtf8(snapshot.path);
    if (!Detail::SavesEverything(snapshot.folder, file))
        return write_rebuilt(snapshot);
    // Into the document's own folder each block is written as the writer's text of it,
    // made once: a set at the import bound is some 60 MB of text, which the save at OK
    // and the stop's save after it would otherwise each make anew.
    const Detail::NodePtr frame = Detail::MakeNode(snapshot.rootCode);
    frame->attributes = snapshot.rootAttributes;
    QByteArray head;
    QByteArray tail;
    Detail::WrittenFrame(*frame, head, tail);
    if (head.isEmpty())
        return write_rebuilt(snapshot);
    const auto makeText = [&snapshot](const Taken::Block &block) {
        const Detail::NodePtr holder = Detail::MakeNode(snapshot.rootCode);
        OpenElements open;
        MakeElements(block.entries, holder, open);
        int left = 0;
        bool whole = false;
        QByteArray text = Detail::WrittenElements(*holder, 0, holder->children.size(), left, whole);
        if (!whole)
            return false;
        block.text = std::move(text);
        block.unplaced = left;
        block.written = true;
        return true;
    };
    // The stop's save waits for its file: helpers make the texts a save in the background
    // had not made yet (a stop at OK, all of them), so that the console ends in time.
    if (!superseded) {
        std::vector<const Taken::Block *> missing;
        for (const std::shared_ptr<const Taken::Block> &block : snapshot.taken->blocks) {
            if (!block->written)
                missing.push_back(block.get());
        }
        InShares(missing.size(), [&](unsigned share, unsigned threads) {
            for (size_t next = share; next < missing.size() && !stop_requested(); next += threads)
                makeText(*missing[next]);
        });
    }
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly) || output.write(head) != head.size())
        return false;
    int unplaced = 0;
    bool any = false;
    for (const std::shared_ptr<const Taken::Block> &block : snapshot.taken->blocks) {
        // The file in place stays as it is: what was written goes with the file never
        // committed.
        if ((superseded && superseded->load()) || stop_requested())
            return false;
        if (!block->written && !makeText(*block))
            return false;
        unplaced += block->unplaced;
        any = any || !block->text.isEmpty();
        if (output.write(block->text) != block->text.size())
            return false;
    }
    // A root with no element written closes at once.
    if (!any)
        return write_rebuilt(snapshot);
    if (output.write(tail) != tail.size())
        return false;
    if (unplaced > 0)
        qWarning("Task data: %d points without a place that is a number are left out of %s", unplaced,
                 qPrintable(file));
    return !stop_requested() && output.commit();
}

void Server::save_in_background()
{
    NameCurrentThread(QStringLiteral("TaskDataSave"));
    for (;;) {
        std::shared_ptr<Snapshot> next;
        {
            QMutexLocker locker(&m_mutex);
            next = std::move(m_nextSave);
            m_nextSave.reset();
            if (!next) {
                m_backgroundSaving = false;
                m_saveEnded.wakeAll();
                return;
            }
        }
        if (!write_snapshot(*next, &m_supersedeSave)) {
            if (m_supersedeSave.load())
                continue;
            qWarning("Task controller: the task data cannot be written to %s", next->path.constData());
            continue;
        }
        QMutexLocker locker(&m_mutex);
        if (next->document == m_documents)
            note_written_locked(next->path, next->changes);
    }
}

void Server::wait_for_background_save_locked()
{
    while (m_backgroundSaving)
        m_saveEnded.wait(&m_mutex);
}

bool Server::save_taskdata(const QByteArray &path, bool background)
{
    QMutexLocker locker(&m_mutex);
    if (!m_taskDataManager.valid() || path.isEmpty())
        return false;
    if (!background) {
        // An earlier save still to come would leave the file older than this one, and
        // this one writes the latest: one not yet begun is dropped, and one still writing
        // gives up its file (never the one in place) at its next block.
        m_nextSave.reset();
        m_supersedeSave.store(true);
        wait_for_background_save_locked();
        m_supersedeSave.store(false);
        if (!m_taskDataManager.valid())
            return false;
        // The stop's save of a set at the import bound takes many seconds, and a set only
        // looked at (chosen from, exported) has nothing new to write.
        if (written_locked(path))
            return true;
        const quint64 changes = m_taskDataManager.changes();
        if (::TC::Task_data::Elements::Client::Detail::SavesEverything(m_taskDataManager.get_taskdata_save_path(),
                                                                       QString::fromUtf8(path))) {
            // Written from the blocks, of which only those changed since the last save
            // took the set are made into text again.
            const std::shared_ptr<Snapshot> snapshot = snapshot_locked(path);
            if (!snapshot || !write_snapshot(*snapshot, nullptr))
                return false;
        } else if (!m_taskDataManager.save_to_xml(path, false)) {
            return false;
        }
        note_written_locked(path, changes);
        return true;
    }
    std::shared_ptr<Snapshot> snapshot = snapshot_locked(path);
    if (!snapshot)
        return false;
    m_nextSave = std::move(snapshot);
    if (!m_backgroundSaving) {
        m_backgroundSaving = true;
        std::thread(&Server::save_in_background, this).detach();
    }
    return true;
}

void Server::wait_for_save_taskdata(bool)
{
    // A save runs under the mutex: taking it waits for one in progress.
    QMutexLocker locker(&m_mutex);
    ++m_saveWaiters;
    while (m_savePending || m_backgroundSaving)
        m_saveEnded.wait(&m_mutex);
    --m_saveWaiters;
}

void Server::set_save_pending(bool pending)
{
    QMutexLocker locker(&m_mutex);
    m_savePending = pending;
    if (!pending)
        m_saveEnded.wakeAll();
}

bool Server::save_pending() const
{
    QMutexLocker locker(&m_mutex);
    return m_savePending;
}

bool Server::saving_in_background() const
{
    QMutexLocker locker(&m_mutex);
    return m_backgroundSaving;
}

int Server::save_waiters() const
{
    QMutexLocker locker(&m_mutex);
    return m_saveWaiters;
}

void Server::set_manager_handler(std::function<void()> handler)
{
    QMutexLocker locker(&m_mutex);
    m_managerHandler = std::move(handler);
}

void Server::set_pool_folder(const QString &folder)
{
    QMutexLocker locker(&m_mutex);
    m_poolFolder = folder;
}

QString Server::pool_folder() const
{
    QMutexLocker locker(&m_mutex);
    return m_poolFolder;
}

void Server::open_time_log_locked()
{
    using namespace ::TC::Task_data::Elements::Client;
    m_totals.clear();
    m_totalDlvs.clear();
    const QString folder = m_taskDataManager.valid() ? m_taskDataManager.get_taskdata_save_path() : QString();
    if (folder.isEmpty()) {
        qWarning("Task controller: the task data has no folder; the task's work is not logged");
        return;
    }
    // The next number that neither the task data nor a file of the folder uses.
    quint32 number = 1;
    const Task_data root = m_taskDataManager.get_client_root();
    for (int t = 0; t < root.num_tasks(); ++t) {
        const Task task = root.get_tasks(t);
        for (int l = 0; l < task.num_time_logs(); ++l)
            number = std::max(number, task.get_time_log(l).file_name() + 1);
    }
    for (const QString &file : QDir(folder).entryList({QStringLiteral("TLG*")}, QDir::Files)) {
        bool ok = false;
        const quint32 used = file.mid(3, 5).toUInt(&ok);
        if (ok)
            number = std::max(number, used + 1);
    }
    if (!m_timeLog.open(folder, number, m_timeType)) {
        qWarning("Task controller: time log %u cannot be written in %s; the task's work is not logged", number,
                 qPrintable(folder));
        return;
    }
    m_selected.add_time_log(Time_log(number));
}

void Server::close_time_log_locked()
{
    if (!m_timeLog.is_open())
        return;
    m_timeLog.close();
}

void Server::keep_total_locked(int dlv)
{
    // The task's totals are those the implement reported last, kept in its running time
    // as they come, so that they can be read while the task runs.
    using namespace ::TC::Task_data::Elements::Client;
    if (!m_runningTime.valid())
        return;
    const auto &logged = m_totalDlvs.value(dlv);
    Data_log_value value;
    for (int index = 0; index < m_runningTime.num_data_log_values() && !value.valid(); ++index) {
        const Data_log_value held = m_runningTime.get_data_log_values(index);
        if (held.ddi().get() == logged.first && held.get_attribute(QStringLiteral("C")) == logged.second)
            value = held;
    }
    if (!value.valid()) {
        value = m_runningTime.create_data_log_values(true);
        value.ddi().set(logged.first, true);
        value.set_attribute(QStringLiteral("C"), logged.second);
    }
    value.value().set(m_totals.value(dlv), true);
}

qint32 Server::counted_locked(const QPair<quint16, QString> &key, qint32 reported)
{
    // A total only grows while the implement counts; one lower than it last reported is
    // the implement counting anew from 0 (its control unit restarted). A farm office bills
    // by the task's totals, so what was counted before stays in them.
    Counted &counted = m_counted[key];
    if (counted.reported && reported < counted.last) {
        counted.before += counted.last;
        keep_carried_locked();
        qInfo("Task controller: the total of DDI 0x%04x of %s went back from %d to %d; the task keeps the %lld "
              "counted before",
              key.first, qPrintable(key.second), counted.last, reported, counted.before);
    }
    counted.last = reported;
    counted.reported = true;
    return qint32(qBound<qint64>(std::numeric_limits<qint32>::min(), counted.before + reported,
                                 std::numeric_limits<qint32>::max()));
}

QString Server::carried_path_locked() const
{
    const QString folder = m_taskDataManager.valid() ? m_taskDataManager.get_taskdata_save_path() : QString();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(CarriedFile));
}

QMap<QPair<quint16, QString>, Server::Counted>
Server::carried_locked(const ::TC::Task_data::Elements::Client::Task &task) const
{
    using namespace ::TC::Task_data::Elements::Client;
    QMap<QPair<quint16, QString>, Counted> carried;
    const QString id = task.valid() ? task.get_id_as_string() : QString();
    QFile file(carried_path_locked());
    if (id.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return carried;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 4 || fields.at(0) != id)
            continue;
        bool ddiRead = false;
        bool beforeRead = false;
        const QPair<quint16, QString> key(fields.at(1).toUShort(&ddiRead, 16), fields.at(2));
        const qint64 before = fields.at(3).trimmed().toLongLong(&beforeRead);
        // The task's total as last stored, from its latest time that has it: what the
        // implement had counted since it last began anew is that total less the carried.
        bool stored = false;
        qint64 total = 0;
        for (int t = task.num_times() - 1; t >= 0 && !stored; --t) {
            const Time time(task.get_time(t));
            for (int v = 0; v < time.num_data_log_values() && !stored; ++v) {
                const Data_log_value value = time.get_data_log_values(v);
                if (value.ddi().get() == key.first && value.get_attribute(QStringLiteral("C")) == key.second) {
                    total = value.value().get();
                    stored = true;
                }
            }
        }
        // A count the task's stored totals cannot hold is another task's of the same id.
        if (!ddiRead || !beforeRead || !stored || before < 0 || before > total) {
            qWarning("Task controller: the count carried for DDI %s of %s in task %s does not fit the task's "
                     "totals; it is not taken",
                     qPrintable(fields.at(1)), qPrintable(key.second), qPrintable(id));
            continue;
        }
        carried.insert(key, Counted {qint32(total - before), before, true});
    }
    return carried;
}

void Server::keep_carried_locked() const
{
    const QString path = carried_path_locked();
    const QString id = m_totalsTask.valid() ? m_totalsTask.get_id_as_string() : QString();
    if (path.isEmpty() || id.isEmpty())
        return;
    QByteArray held;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly | QIODevice::Text))
        held = old.readAll();
    old.close();
    QByteArray kept;
    for (const QByteArray &line : held.split('\n')) {
        if (!line.trimmed().isEmpty() && line.split(' ').value(0) != id.toUtf8())
            kept += line + '\n';
    }
    for (auto counted = m_counted.constBegin(); counted != m_counted.constEnd(); ++counted) {
        if (counted->before > 0)
            kept += QStringLiteral("%1 %2 %3 %4\n")
                        .arg(id)
                        .arg(counted.key().first, 4, 16, QLatin1Char('0'))
                        .arg(counted.key().second)
                        .arg(counted->before)
                        .toUtf8();
    }
    if (kept == held)
        return;
    // The task's totals count on from these after a console restart: a power cut must
    // find them as the totals they belong to were reported.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(kept) != kept.size() || !file.commit()
        || !TMediumSync::SyncFile(path))
        qWarning("Task controller: what the implements counted before they began anew cannot be kept in %s",
                 qPrintable(path));
}

QByteArray Server::kept_pool_locked(const QByteArray &rawName) const
{
    if (m_poolFolder.isEmpty())
        return QByteArray();
    QFile pool(QDir(m_poolFolder).filePath(QString::fromLatin1(rawName.toHex()) + QStringLiteral(".ddop")));
    return pool.open(QIODevice::ReadOnly) ? pool.readAll() : QByteArray();
}

void Server::describe_elements_locked(const Implement_control::ECU &ecu,
                                      ::TC::Task_data::Elements::Client::Device &device) const
{
    using namespace ::TC::Task_data::Elements::Client;
    // Without its pool the device has what the implement's ECU keeps of it: its
    // elements, each with the object number, type, number and parent the pool gave it.
    for (int i = 0; i < ecu.get_num_tc_objects(); ++i) {
        const int id = ecu.tc_info_by_index(i)->object_id;
        if (const Implement_control::Device *pooled = ecu.get_device(id)) {
            // Kept whole, as the pool's own description keeps it: the writer cuts it.
            if (device.designator().get().isEmpty())
                device.designator().set(pooled->designator, true);
        }
        const Implement_control::Device_element *pooled = ecu.get_element(id);
        if (!pooled)
            continue;
        Device_element det(quint16(pooled->object_id), quint8(pooled->type), pooled->designator,
                           quint16(pooled->element_number), quint16(qMax(0, pooled->parent_object_id)));
        device.add_element(det);
    }
}

void Server::set_labels_locked(::TC::Task_data::Elements::Client::Device &device, const QByteArray &rawName) const
{
    // The labels of the pool the implement activated, as kept for it.
    const QByteArray labels = Client_handler::pool_labels(kept_pool_locked(rawName));
    QByteArray structure = labels.left(Iso::LabelBytes);
    QByteArray localisation = labels.mid(Iso::LabelBytes, Iso::LabelBytes);
    // 0xFF is an unset byte, and only the localisation label's last byte is reserved as one:
    // a label not kept, or not set in its pool, is none a farm office could read. It gets
    // one that tells no pool's: zeros, and for the locale English in metric units.
    if (structure.size() != Iso::LabelBytes || structure.contains(char(0xFF)))
        structure = QByteArray(Iso::LabelBytes, char(0x00));
    if (localisation.size() != Iso::LabelBytes || localisation.left(Iso::LabelBytes - 1).contains(char(0xFF)))
        localisation = QByteArray::fromHex("656E0F000000FF");
    // Task data gives a label from its last byte down to its first.
    const auto hex = [](QByteArray label) {
        std::reverse(label.begin(), label.end());
        return QString::fromLatin1(label.toHex().toUpper());
    };
    device.structure_label().set(hex(structure), true);
    device.localization_label().set(hex(localisation), true);
}

QString Server::element_id_locked(const Implement_control::ECU &ecu, int element)
{
    using namespace ::TC::Task_data::Elements::Client;
    if (!m_taskDataManager.valid())
        return QString();
    quint64 name = 0;
    for (char byte : ecu.get_iso_name())
        name = (name << 8) | quint8(byte);
    Task_data root = m_taskDataManager.get_client_root();
    Device device;
    for (int d = 0; d < root.num_devices() && !device.valid(); ++d) {
        if (root.get_devices(d).master_name() == name)
            device = root.get_devices(d);
    }
    if (!device.valid()) {
        Device created(QString(), name);
        set_labels_locked(created, ecu.get_iso_name());
        root.add_device(created);
        device = created;
        // The implement's device as it described it, from the pool kept for it: a farm
        // office reads the logged values through its process data and value presentations.
        if (!Client_handler::describe_device(kept_pool_locked(ecu.get_iso_name()), device))
            describe_elements_locked(ecu, device);
    }
    for (int e = 0; e < device.num_elements(); ++e) {
        if (device.get_element(e).element_number() == element)
            return device.get_element(e).get_id_as_string();
    }
    return QString();
}

int Server::dlv_locked(const Implement_control::ECU &ecu, int element, quint16 ddi)
{
    if (!m_running || !m_timeLog.is_open())
        return -1;
    const QString id = element_id_locked(ecu, element);
    return id.isEmpty() ? -1 : m_timeLog.dlv(ddi, id);
}

void Server::declare_logged(const Implement_control::ECU &ecu, int element, quint16 ddi)
{
    QMutexLocker locker(&m_mutex);
    dlv_locked(ecu, element, ddi);
}

void Server::log_value(const Implement_control::ECU &ecu, int element, quint16 ddi, qint32 value, bool total,
                       const Iso::Position *position)
{
    QMutexLocker locker(&m_mutex);
    const int dlv = dlv_locked(ecu, element, ddi);
    if (dlv < 0)
        return;
    if (total) {
        const QPair<quint16, QString> key = qMakePair(ddi, element_id_locked(ecu, element));
        value = counted_locked(key, value);
        m_totals.insert(dlv, value);
        m_totalDlvs.insert(dlv, key);
    }
    if (!m_timeLog.write(ConsoleNow(), position, {{dlv, value}}))
        qWarning("Task controller: a record of time log %u could not be written", m_timeLog.number());
    if (total)
        keep_total_locked(dlv);
}

quint32 Server::time_log_number() const
{
    QMutexLocker locker(&m_mutex);
    return m_timeLog.is_open() ? m_timeLog.number() : 0;
}

} // namespace Isoman::TC
