#include "TCropvaneThread.h"

#include "DevicesNumbers.h"

#include "TConfigManager.h"
#include "TCropvane.h"
#include "TFileSystemHelper.h"
#include "TProcessLauncher.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <cstdio>

namespace {

constexpr int PollIntervalMs = 60000;
constexpr int ListTimeLimitMs = 30000;

QString ConfigText(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id).toString() : QString();
}

// What a downloaded archive may unpack to, in all and in members: far beyond any set of
// maps and task data, far below what fills the console's drive.
constexpr qint64 MaxUnpackedBytes = 256 * 1024 * 1024;
constexpr int MaxMembers = 10000;

// A downloaded archive comes from outside. Its members' names, as tar lists them one a
// line, must stay inside the folder it is unpacked into; and what its members hold, as
// the long listing gives their sizes (owners as numbers, which hold no blanks), must stay
// within bounds: a member's size is what it unpacks to, also for a sparse one.
bool HoldsOnlyContainedNames(const QString &archive)
{
    const TProcessLauncher::Result listing =
        TProcessLauncher::Run(QStringLiteral("tar"), {QStringLiteral("-tzf"), archive}, ListTimeLimitMs);
    if (!listing.Succeeded())
        return false;
    const QStringList names = QString::fromLocal8Bit(listing.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        if (name.startsWith(QLatin1Char('/')) || name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return false;
    }
    return true;
}

bool UnpacksWithinBounds(const QString &archive)
{
    const TProcessLauncher::Result listing = TProcessLauncher::Run(
        QStringLiteral("tar"), {QStringLiteral("-tvzf"), archive, QStringLiteral("--numeric-owner")}, ListTimeLimitMs);
    if (!listing.Succeeded())
        return false;
    const QList<QByteArray> lines = listing.output.split('\n');
    qint64 total = 0;
    int members = 0;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        bool isNumber = false;
        const qint64 size = fields[2].toLongLong(&isNumber);
        // A size that is not one number (a device's) is refused later, with the entry.
        total += isNumber && size > 0 ? size : 0;
        if (++members > MaxMembers || total > MaxUnpackedBytes) {
            qWarning("Cropvane: the download %s would unpack to more than %lld bytes or %d members; refused",
                     qPrintable(QFileInfo(archive).fileName()), static_cast<long long>(MaxUnpackedBytes), MaxMembers);
            return false;
        }
    }
    return true;
}

// What tar wrote into the empty staging folder: folders and plain files of one name each,
// no link of either kind, no device or pipe.
bool HoldsOnlyPlainEntries(const QString &folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat status;
        if (::lstat(QFile::encodeName(it.next()).constData(), &status) != 0)
            return false;
        if (!S_ISDIR(status.st_mode) && (!S_ISREG(status.st_mode) || status.st_nlink != 1))
            return false;
    }
    return true;
}

// Moves the checked entries into the target folder; a file replaces one of the same name,
// a folder joins one that exists.
bool MoveInto(const QString &from, const QString &to)
{
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        const QFileInfo existing(target);
        const bool existingFolder = existing.isDir() && !existing.isSymLink();
        if (entry.isDir() && existingFolder) {
            if (!MoveInto(entry.filePath(), target))
                return false;
            continue;
        }
        if (entry.isDir() && existing.isSymLink())
            QFile::remove(target);
        else if (entry.isDir() && existing.exists() && !QFile::remove(target))
            return false;
        if (::rename(QFile::encodeName(entry.filePath()).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
    }
    return true;
}

} // namespace

TCropvaneThread::TCropvaneThread()
    : TThreadedObject(QStringLiteral("Cropvane"))
{
}

void TCropvaneThread::Initialise()
{
    m_client = new TCropvane(GetLinkID());
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &TCropvaneThread::OnTimeout);

    // The snapshot is refreshed before the handlers below run, so that whoever hears
    // LoggedIn() reads the new state.
    for (auto completed : {&TCropvane::LoginCompleted, &TCropvane::GetLocationListCompleted,
                           &TCropvane::GetFileListCompleted, &TCropvane::UploadFileCompleted,
                           &TCropvane::UpdateFileStatusCompleted, &TCropvane::GetUploadedFilesListCompleted})
        connect(m_client, completed, this, &TCropvaneThread::RefreshSnapshot);
    connect(m_client, &TCropvane::DownloadFileCompleted, this, &TCropvaneThread::RefreshSnapshot);
    connect(m_client, &TCropvane::RequestFailed, this, &TCropvaneThread::RefreshSnapshot);
    connect(m_client, &TCropvane::DownloadFileFailed, this, &TCropvaneThread::RefreshSnapshot);

    connect(m_client, &TCropvane::LoginCompleted, this, &TCropvaneThread::OnLoginCompleted);
    connect(m_client, &TCropvane::GetFileListCompleted, this, &TCropvaneThread::OnGetFileListCompleted);
    connect(m_client, &TCropvane::DownloadFileCompleted, this, &TCropvaneThread::OnDownloadFileCompleted);
    connect(m_client, &TCropvane::UpdateFileStatusCompleted, this, &TCropvaneThread::OnUpdateFileStatusCompleted);
    connect(m_client, &TCropvane::DownloadFileFailed, this, &TCropvaneThread::OnDownloadFileFailed);
    connect(m_client, &TCropvane::GetLocationListCompleted, this, &TCropvaneThread::OnGetLocationListCompleted);
    connect(m_client, &TCropvane::UploadFileCompleted, this, &TCropvaneThread::OnUploadFileCompleted);
    connect(m_client, &TCropvane::RequestFailed, this, &TCropvaneThread::OnRequestFailed);

    m_timer->setInterval(PollIntervalMs);
    SetUploading(false);
    m_downloadIndex = 0;
    RefreshSnapshot();
}

void TCropvaneThread::Finalise()
{
    m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
    delete m_client;
    m_client = nullptr;
    RefreshSnapshot();
}

void TCropvaneThread::RefreshSnapshot()
{
    QStringList locations;
    const bool loggedIn = m_client && m_client->IsLoggedIn();
    for (int i = 0; m_client && i < m_client->GetLocationCount(); ++i)
        locations << m_client->GetLocationName(i);
    QMutexLocker locker(&m_StateMutex);
    m_LoggedIn = loggedIn;
    m_Locations = locations;
}

bool TCropvaneThread::IsLoggedIn() const
{
    QMutexLocker locker(&m_StateMutex);
    return m_LoggedIn && !m_Locations.isEmpty();
}

int TCropvaneThread::GetLocationCount() const
{
    QMutexLocker locker(&m_StateMutex);
    return m_Locations.size();
}

QString TCropvaneThread::GetLocationName(int index) const
{
    QMutexLocker locker(&m_StateMutex);
    return index >= 0 && index < m_Locations.size() ? m_Locations.at(index) : QString();
}

QString TCropvaneThread::GetLinkID()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (interfaces.size() < 2)
        return QStringLiteral("FFFFFFFF");
    return interfaces.at(1).hardwareAddress().remove(QLatin1Char(':'));
}

void TCropvaneThread::SetRequestFlag(bool flag)
{
    QMutexLocker locker(&m_mutex);
    m_requestFlag = flag;
}

bool TCropvaneThread::GetRequestFlag() const
{
    QMutexLocker locker(&m_mutex);
    return m_requestFlag;
}

QString TCropvaneThread::GetDownloadsFolder()
{
    const QString folder =
        QDir::cleanPath(TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneDownloadsFolder);
    QDir().mkpath(folder);
    return folder;
}

bool TCropvaneThread::IsUploading() const
{
    QMutexLocker locker(&m_mutex);
    return m_uploading;
}

void TCropvaneThread::SetUploading(bool uploading)
{
    QMutexLocker locker(&m_mutex);
    m_uploading = uploading;
    if (uploading)
        m_timer->stop();
    else
        m_timer->start();
}

// --- Login ------------------------------------------------------------------------------

void TCropvaneThread::OnLoginAndGetLocationList()
{
    Login();
}

void TCropvaneThread::Login()
{
    if (!m_client)
        return;
    m_timer->stop();
    emit CropvaneThreadIsBusy();
    // The password is read for this login only: never kept here and never logged.
    m_client->Login(ConfigText(UserNameParam), ConfigText(PasswordParam));
}

void TCropvaneThread::OnLoginCompleted()
{
    // A reply without user GUID and without error leaves nobody logged in; the screens
    // wait for an outcome, so they are told.
    if (m_client && !m_client->GetLocationList())
        OnRequestFailed(tr("Login failed"));
}

void TCropvaneThread::OnGetLocationListCompleted()
{
    emit LoggedIn();
    emit CropvaneThreadIsIdle();
    m_timer->start();
}

void TCropvaneThread::OnLogout()
{
    if (!m_client)
        return;
    m_client->ClearLogin();
    RefreshSnapshot();
    emit LoggedOut();
    emit CropvaneThreadIsIdle();
    m_timer->stop();
}

void TCropvaneThread::OnRequestFailed(QString error_message)
{
    emit RequestFailed(error_message);
    emit CropvaneThreadIsIdle();
}

// --- Poll and download run --------------------------------------------------------------

void TCropvaneThread::OnTimeout()
{
    if (GetRequestFlag())
        return;
    if (IsUploading()) {
        UploadNextFile();
        return;
    }
    if (m_client && m_client->IsLoggedIn()) {
        m_timer->stop();
        emit CropvaneThreadIsBusy();
        m_client->GetFileList();
    }
}

void TCropvaneThread::OnGetFileListCompleted()
{
    if (!m_client)
        return;
    m_downloadTotal = m_client->GetFileCount();
    if (IsUploading()) {
        UploadNextFile();
        return;
    }
    if (m_downloadTotal == 0) {
        emit CropvaneThreadIsIdle();
        m_timer->start();
        return;
    }
    m_downloadCompleted = 0;
    m_downloadIndex = 0;
    DownloadNextFile();
}

void TCropvaneThread::DownloadNextFile()
{
    if (!m_client)
        return;
    if (IsUploading()) {
        UploadNextFile();
        return;
    }
    if (m_downloadIndex < m_downloadTotal) {
        emit CropvaneThreadIsBusy();
        m_timer->stop();
        m_client->DownloadFile(m_downloadIndex);
        return;
    }
    emit NewFilesDownloaded(m_downloadCompleted, m_downloadTotal);
    emit CropvaneThreadIsIdle();
    m_downloadTotal = 0;
    m_timer->start();
}

void TCropvaneThread::OnDownloadFileCompleted(int fileIndex)
{
    if (!m_client)
        return;
    const QString archive = TCropvane::GetDownloadPath(m_client->GetFileName(fileIndex));
    // An archive that cannot be unpacked is no download: the service keeps it offered.
    const bool unpacked = UnpackDownload(archive);
    if (unpacked)
        ++m_downloadCompleted;
    else
        emit DownloadFileFailed(archive, tr("Unpacking failed"));
    m_client->UpdateFileStatus(fileIndex, unpacked);
}

void TCropvaneThread::OnDownloadFileFailed(int fileIndex, QString error_message)
{
    if (!m_client)
        return;
    emit DownloadFileFailed(TCropvane::GetDownloadPath(m_client->GetFileName(fileIndex)), error_message);
    m_client->UpdateFileStatus(fileIndex, false);
}

void TCropvaneThread::OnUpdateFileStatusCompleted()
{
    if (!m_client)
        return;
    if (IsUploading()) {
        UploadNextFile();
        return;
    }
    ++m_downloadIndex;
    DownloadNextFile();
}

bool TCropvaneThread::UnpackDownload(const QString &archive)
{
    if (!m_client || archive.isEmpty())
        return false;
    // Unpacked first into an empty folder of its own beside the downloads, so that what
    // tar made of the archive is judged before any of it reaches them.
    const QString downloads = GetDownloadsFolder();
    QTemporaryDir staging(downloads + QStringLiteral("-unpacking-XXXXXX"));
    const bool unpacked = staging.isValid() && HoldsOnlyContainedNames(archive) && UnpacksWithinBounds(archive) &&
                          TFileSystemHelper::Unzip(archive, staging.path()) && HoldsOnlyPlainEntries(staging.path()) &&
                          MoveInto(staging.path(), downloads);
    QFile::remove(archive);
    return unpacked;
}

// --- Upload run -------------------------------------------------------------------------

void TCropvaneThread::OnStartUpload(int location)
{
    m_location = location;
    StartUpload();
}

void TCropvaneThread::StartUpload()
{
    SetUploading(true);
    UploadNextFile();
}

void TCropvaneThread::UploadNextFile()
{
    if (!IsUploading() || !m_client || !m_client->IsIdle())
        return;
    const QString folder =
        TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneUploadsFolder + QLatin1Char('/');
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    if (names.isEmpty()) {
        SetUploading(false);
        emit UploadFilesFinished();
        if (m_downloadTotal > 0 && m_downloadIndex < m_downloadTotal)
            DownloadNextFile();
        else
            emit CropvaneThreadIsIdle();
        return;
    }
    m_currentUploadPath = folder + names.first();
    emit CropvaneThreadIsBusy();
    // A file the client cannot send would halt every later run: it counts as done.
    if (!m_client->UploadFile(folder, names.first(), m_location))
        OnUploadFileCompleted();
}

void TCropvaneThread::OnUploadFileCompleted()
{
    QFile::remove(m_currentUploadPath);
    emit UploadUpdateProgress();
    UploadNextFile();
}
