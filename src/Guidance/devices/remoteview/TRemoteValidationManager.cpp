#include "TRemoteValidationManager.h"

#include "DevicesNumbers.h"

#include "EFeature.h"
#include "FeatureQueries.h"
#include "TRemoteDisplayWindows.h"
#include "TRemoteValidation.h"
#include "TSystemRoot.h"

#include <QDir>
#include <QMutexLocker>

namespace {

constexpr int PassesBetweenFullScans = 25;

QMutex DisplayNameMutex;
QString DisplayName = TRemoteValidation::RemoteDisplay;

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
    return DisplayName;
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
    const QStringList processes =
        QDir(procDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Each process's command line is read once, whatever the number of programs; only
    // the numbered entries are processes ("self" is the console again).
    for (const QString &pid : processes) {
        if (pid.isEmpty() || !pid.at(0).isDigit())
            continue;
        bool readable = false;
        const QByteArray content = TRemoteValidation::ReadCommandLine(procDir, pid, readable);
        if (!readable)
            continue;
        for (const auto &entry : qAsConst(m_Entries)) {
            if (entry.second->MatchCommandLine(pid, content))
                break;
        }
        for (const auto &entry : qAsConst(m_Entries))
            entry.second->MatchProcessName(content);
    }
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
