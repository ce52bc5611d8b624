#include "TRemoteValidation.h"

#include "DevicesNumbers.h"

#include "EFeature.h"
#include "FeatureQueries.h"
#include "TSystemRoot.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString ProgramFolder = QStringLiteral("/usr/bin/");

QMutex SaltMutex;

bool IsEnforced()
{
    return IsFeatureAvailable(EnforcedValidationFeature);
}

// The command-line file's content that holds exactly these words; empty when a word has
// no Latin-1 form, for such a word is read from no file.
QByteArray ExpectedBytes(const QStringList &words)
{
    QByteArray content;
    for (int i = 0; i < words.size(); ++i) {
        const QByteArray bytes = words.at(i).toLatin1();
        if (QString::fromLatin1(bytes) != words.at(i))
            return QByteArray();
        content += bytes;
        if (i + 1 < words.size())
            content += '\0';
    }
    return content;
}

} // namespace

QByteArray TRemoteValidation::m_Salt;
bool TRemoteValidation::m_SaltInitialized = false;

TRemoteValidation::TRemoteValidation(int uid, const QString &name, const QString &expectedDigest)
    : m_Uid(uid)
    , m_Name(name)
    , m_ExpectedDigest(expectedDigest)
    , m_ProgramPath(ProgramFolder + name)
    , m_ExpectedCommandLine(
          {m_ProgramPath, QStringLiteral("-display"), TSystemSettings::GetRemoteViewDisplay(), QString()})
    , m_PlainName(!m_Name.isEmpty() && m_Name != QLatin1String(".") && m_Name != QLatin1String("..")
                  && !m_Name.contains(QLatin1Char('/')) && !m_Name.contains(QChar(0)))
    , m_NameBytes(m_Name.toLatin1())
    , m_ExpectedBytes(ExpectedBytes(m_ExpectedCommandLine))
{
}

bool TRemoteValidation::IsPlainName() const
{
    return m_PlainName;
}

bool TRemoteValidation::IsValid() const
{
    return m_Found && m_StartedCorrectly && m_FileValid && !m_Duplicated;
}

bool TRemoteValidation::CheckWindow(const QString &resName, const QString &resClass)
{
    if (resName == m_Name && resClass.toLower() == m_Name) {
        m_PendingFound = true;
        return true;
    }
    if (IsEnforced())
        return false;
    m_PendingFound = true;
    return true;
}

QByteArray TRemoteValidation::ReadCommandLine(int procDir, const char *pid, bool &readable)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s/cmdline", pid);
    const int fd = ::openat(procDir, path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    readable = fd >= 0;
    if (!readable)
        return QByteArray();
    // A command line has no size until it is read; a read that does not fill the buffer
    // has reached its end, which saves most processes a second read.
    QByteArray content;
    char text[4096];
    for (ssize_t got; (got = ::read(fd, text, sizeof text)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        content.append(text, int(got));
        if (got < ssize_t(sizeof text))
            break;
    }
    ::close(fd);
    return content;
}

QByteArray TRemoteValidation::ReadCommandLine(const QString &procDir, const QString &pid, bool &readable)
{
    const int folder = ::open(QFile::encodeName(procDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    readable = false;
    if (folder < 0)
        return QByteArray();
    const QByteArray content = ReadCommandLine(folder, QFile::encodeName(pid).constData(), readable);
    ::close(folder);
    return content;
}

bool TRemoteValidation::IsExpectedCommandLine(const QByteArray &content) const
{
    // The file holds each word followed by a zero byte: the expected words joined so, the
    // last (empty) one standing for the final zero, and nothing after it.
    return IsPlainName() && !m_ExpectedBytes.isEmpty() && content == m_ExpectedBytes;
}

bool TRemoteValidation::CheckCommandLine(const QString &procDir, const QString &pid)
{
    bool readable = false;
    const QByteArray content = ReadCommandLine(procDir, pid, readable);
    return readable && MatchCommandLine(pid, content);
}

bool TRemoteValidation::MatchCommandLine(const QString &pid, const QByteArray &content)
{
    if (!IsExpectedCommandLine(content))
        return false;
    m_PendingStartedCorrectly = true;
    m_ProcessId = pid;
    return true;
}

bool TRemoteValidation::CheckProcessName(const QString &procDir, const QString &pid)
{
    if (!IsPlainName())
        return false;
    bool readable = false;
    const QByteArray content = ReadCommandLine(procDir, pid, readable);
    return readable && MatchProcessName(content);
}

bool TRemoteValidation::MatchProcessName(const QByteArray &content)
{
    if (!IsPlainName() || !content.contains(m_NameBytes))
        return false;
    if (!m_PendingProcessSeen) {
        m_PendingProcessSeen = true;
        return false;
    }
    m_PendingDuplicated = true;
    return true;
}

bool TRemoteValidation::CheckStillRunning(const QString &procDir)
{
    if (m_Duplicated || m_ProcessId.isEmpty())
        return false;
    return CheckCommandLine(procDir, m_ProcessId);
}

bool TRemoteValidation::ValidateProgramFile()
{
    const bool enforced = IsEnforced();
    // A name that is no single file name is never looked up: it would lead out of the
    // program folder.
    QFile file(IsPlainName() ? TSystemRoot::Resolve(m_ProgramPath) : QString());
    if (IsPlainName() && file.open(QIODevice::ReadOnly)) {
        if (enforced) {
            const QString digest = GetSaltedDigest(&file);
            m_PendingFileValid = !digest.isEmpty() && digest == m_ExpectedDigest;
        } else {
            m_PendingFileValid = true;
        }
    } else {
        m_PendingFileValid = !enforced;
    }
    return m_PendingFileValid;
}

void TRemoteValidation::CommitFound()
{
    m_Found = IsEnforced() ? m_PendingFound : true;
    m_PendingFound = false;
}

void TRemoteValidation::CommitStartedCorrectly()
{
    m_StartedCorrectly = m_PendingStartedCorrectly;
    m_PendingStartedCorrectly = false;
}

void TRemoteValidation::CommitDuplicated()
{
    m_Duplicated = m_PendingDuplicated;
    m_PendingDuplicated = false;
    m_PendingProcessSeen = false;
}

void TRemoteValidation::CommitFileValid()
{
    m_FileValid = m_PendingFileValid;
    m_PendingFileValid = false;
}

QString TRemoteValidation::GetSaltedDigest(QIODevice *device)
{
    QByteArray salt;
    {
        QMutexLocker locker(&SaltMutex);
        if (!m_SaltInitialized) {
            // The salt is a secret provisioned with the profiles: read once, never shown.
            QFile file(TSystemSettingsProxy().GetRemoteViewSaltPath());
            m_Salt = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            m_SaltInitialized = true;
        }
        salt = m_Salt;
    }
    if (salt.isEmpty())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(salt);
    if (!hash.addData(device))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

void TRemoteValidation::ForgetSalt()
{
    QMutexLocker locker(&SaltMutex);
    m_Salt.clear();
    m_SaltInitialized = false;
}
