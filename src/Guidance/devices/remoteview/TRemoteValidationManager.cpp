#include "TRemoteValidationManager.h"

#include "DevicesNumbers.h"

#include "EFeature.h"
#include "FeatureQueries.h"
#include "TRemoteDisplayWindows.h"
#include "TRemoteValidation.h"
#include "TSystemRoot.h"
#include "TSystemSettings.h"

#include <QFile>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int PassesBetweenFullScans = 25;

QMutex DisplayNameMutex;
// Empty: the remote display.
QString DisplayName;

} // namespace

TRemoteValidationManager::TRemoteValidationManager()
    : TThreadedObject(QStringLiteral("RemoteValidationThread"))
{
    RemoteDisplayWindows::InstallErrorHandler();
}

TRemoteValidationManager::~TRemoteValidationManager()
{
    // Records the thread never took back (it was never run).
    for (const auto &entry : qAsConst(m_Entries))
        delete entry.second;
}

void TRemoteValidationManager::SetDisplayName(const QString &displayName)
{
    QMutexLocker locker(&DisplayNameMutex);
    DisplayName = displayName;
}

QString TRemoteValidationManager::GetDisplayName()
{
    QMutexLocker locker(&DisplayNameMutex);
    return DisplayName.isEmpty() ? TSystemSettings::GetRemoteViewDisplay() : DisplayName;
}

void TRemoteValidationManager::Initialise()
{
    m_Running = true;
}

void TRemoteValidationManager::Finalise()
{
    TEntries entries;
    {
        QMutexLocker locker(&m_EntriesMutex);
        entries.swap(m_Entries);
    }
    for (const auto &entry : qAsConst(entries))
        delete entry.second;
    {
        QMutexLocker locker(&m_EntriesMutex);
        m_Processes.clear();
    }
    m_Running = false;
}

bool TRemoteValidationManager::IsValid(int uid) const
{
    if (m_Caution)
        return false;
    QMutexLocker locker(&m_EntriesMutex);
    for (const auto &entry : m_Entries) {
        if (entry.second->GetUid() == uid)
            return entry.second->IsValid();
    }
    return false;
}

int TRemoteValidationManager::UidOfProcess(qint64 pid) const
{
    if (m_Caution || pid <= 0)
        return 0;
    QMutexLocker locker(&m_EntriesMutex);
    for (auto it = m_Processes.cbegin(); it != m_Processes.cend(); ++it) {
        if (it.value() == pid)
            return it.key();
    }
    return 0;
}

QString TRemoteValidationManager::ProgramOf(int uid) const
{
    QMutexLocker locker(&m_EntriesMutex);
    for (const auto &entry : m_Entries) {
        if (entry.second->GetUid() == uid)
            return entry.second->GetName();
    }
    return QString();
}

bool TRemoteValidationManager::IsCautionClear() const
{
    return !m_Caution;
}

void TRemoteValidationManager::AddExternalApplication(int uid, const QString &name, const QString &digest)
{
    QMetaObject::invokeMethod(this, "AddExternalApplicationPrivate", Qt::QueuedConnection, Q_ARG(int, uid),
                              Q_ARG(QString, name), Q_ARG(QString, digest));
}

void TRemoteValidationManager::CheckValid(bool deep)
{
    QMetaObject::invokeMethod(this, "CheckValidPrivate", Qt::QueuedConnection, Q_ARG(bool, deep));
}

void TRemoteValidationManager::DebugValid()
{
    QMetaObject::invokeMethod(this, "DebugValidPrivate", Qt::QueuedConnection);
}

void TRemoteValidationManager::AddExternalApplicationPrivate(int uid, QString name, QString digest)
{
    auto *record = new TRemoteValidation(uid, name, digest);
    QMutexLocker locker(&m_EntriesMutex);
    // A new program is reported at its first check, valid or not.
    m_Entries.append({true, record});
}

void TRemoteValidationManager::DebugValidPrivate()
{
    for (const auto &entry : qAsConst(m_Entries))
        entry.second->IsValid();
}

bool TRemoteValidationManager::CheckWindows()
{
    QVector<RemoteDisplayWindows::SClassHint> windows;
    if (!RemoteDisplayWindows::List(GetDisplayName(), windows))
        return true;
    bool caution = false;
    for (const auto &window : qAsConst(windows)) {
        bool known = false;
        for (const auto &entry : qAsConst(m_Entries)) {
            if (entry.second->CheckWindow(window.instanceName, window.className)) {
                known = true;
                break;
            }
        }
        if (!known)
            caution = true;
    }
    return caution;
}

bool TRemoteValidationManager::QuickTestPasses()
{
    if (++m_PassCounter > PassesBetweenFullScans) {
        m_PassCounter = 0;
        return false;
    }
    for (const auto &entry : qAsConst(m_Entries)) {
        if (!entry.second->CheckStillRunning(TSystemRoot::Resolve(QStringLiteral("/proc"))))
            return false;
    }
    return true;
}

void TRemoteValidationManager::ScanProcesses(const QString &procDir)
{
    if (m_Entries.isEmpty())
        return;
    // Read with the system's own calls: a machine's table holds thousands of processes,
    // and this runs every two seconds while something is wrong.
    const int folder = ::open(QFile::encodeName(procDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    DIR *listing = ::fdopendir(::dup(folder));
    // Only the numbered entries are processes ("self" is the console again); in the order
    // of their names as text, so that the first process found is the same at every scan.
    std::vector<QByteArray> processes;
    for (const dirent *entry = listing ? ::readdir(listing) : nullptr; entry; entry = ::readdir(listing)) {
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
            processes.emplace_back(entry->d_name);
    }
    if (listing)
        ::closedir(listing);
    std::sort(processes.begin(), processes.end());
    // Each process's command line is read once, whatever the number of programs.
    for (const QByteArray &name : processes) {
        bool readable = false;
        const QByteArray content = TRemoteValidation::ReadCommandLine(folder, name.constData(), readable);
        if (!readable)
            continue;
        const QString pid = QString::fromLatin1(name);
        for (const auto &entry : qAsConst(m_Entries)) {
            if (entry.second->MatchCommandLine(pid, content))
                break;
        }
        for (const auto &entry : qAsConst(m_Entries))
            entry.second->MatchProcessName(content);
    }
    ::close(folder);
}

bool TRemoteValidationManager::CheckFiles()
{
    bool allValid = true;
    for (const auto &entry : qAsConst(m_Entries)) {
        if (!entry.second->ValidateProgramFile())
            allValid = false;
    }
    for (const auto &entry : qAsConst(m_Entries))
        entry.second->CommitFileValid();
    return allValid;
}

void TRemoteValidationManager::CheckValidPrivate(bool deep)
{
    if (m_Error)
        return;
    bool caution = CheckWindows();

    const bool full = !QuickTestPasses() || deep || m_Caution;
    if (full)
        ScanProcesses(TSystemRoot::Resolve(QStringLiteral("/proc")));

    if (IsFeatureAvailable(EnforcedValidationFeature)) {
        for (const auto &entry : qAsConst(m_Entries)) {
            if (entry.second->IsFound() && !entry.second->IsStartedCorrectly())
                caution = true;
        }
    }

    for (auto &entry : m_Entries) {
        TRemoteValidation *const record = entry.second;
        record->CommitFound();
        record->CommitStartedCorrectly();
        if (full)
            record->CommitDuplicated();
        const bool valid = record->IsValid();
        {
            QMutexLocker locker(&m_EntriesMutex);
            m_Processes.insert(record->GetUid(), valid ? record->GetProcessId().toLongLong() : 0);
        }
        if (valid && !entry.first)
            continue;
        {
            QMutexLocker locker(&m_EntriesMutex);
            entry.first = !valid;
        }
        emit ValidationWarning(record->GetUid(), !valid);
        if (!valid)
            deep = true;
    }

    bool checkFiles = deep;
    if ((caution || m_Caution) && !m_Error) {
        m_Caution = caution;
        emit ValidationCaution(caution);
        if (!caution)
            checkFiles = true;
    }
    if (!checkFiles)
        return;

    if (!CheckFiles() && !m_Error) {
        m_Error = true;
        emit ValidationError();
        if (!m_Caution) {
            m_Caution = true;
            emit ValidationCaution(true);
        }
    }
}
