/*
 * Exchanges archives with a web service: log in, fetch the lists of locations and files, then
 * download or upload by index into those lists. The public calls build name and value pairs and
 * send them as a GET query or, for an upload, a POST body. m_request records which kind is under
 * way, and OnReplyReceived uses it to pick the reader for the reply. The readers fill the lists or
 * store the archive, reset the request state and only then emit the signal with the outcome. A
 * false return means that nothing was started; later failures arrive by signal.
 */
#include "TCropvane.h"

#include "TProcessLauncher.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const QString ServicePath = QStringLiteral("/cgi-bin/sync/link.cgi");
const QString ControllerType = QStringLiteral("BelvorVanta");
const QString ArchiveType = QStringLiteral("tgz");
constexpr int ChecksumTimeLimitMs = 30000;

// A request that never got an answer from the service leaves a line in the user log, so
// that whoever sets the console up finds why; the request's items hold the login and
// never go into it.
constexpr int ExchangeFailureLogCode = 20205;

// An empty result means the error is none of the listed network failures. An HTTP 404, for
// example, falls to the default, so ReadXmlReply uses its general text and writes no log line.
QString TransportFailure(const QNetworkReply *reply)
{
    switch (reply->error()) {
    case QNetworkReply::SslHandshakeFailedError:
        return TCropvane::tr("The service's certificate is not trusted");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return TCropvane::tr("The service cannot be reached");
    default:
        return QString();
    }
}

QString ServiceUrl()
{
    const QString host = TSystemSettings::GetCropvaneServiceHost();
    // Without a configured host the address stays empty, which IsSafeServiceUrl refuses, so a
    // request ends in FailUnsent.
    return host.isEmpty() ? QString() : host + ServicePath;
}

// The login and the session's GUID travel in the request, so the service is spoken to
// over TLS with Qt's certificate checks; plain http stays on this machine.
bool IsSafeServiceUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // QHostAddress parses literal addresses and looks up no names, so plain http passes with a
    // loopback address but not with a host name such as "localhost".
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

// Every name and value is percent-encoded outside the unreserved set, so that "+", "&",
// "=", "%" and blanks in a password or an archive arrive as they were.
QByteArray EncodeQuery(const QList<QPair<QString, QString>> &items)
{
    // The items "name" = "a+b" and "id" = "1 2" become "name=a%2Bb&id=1%202". The separators are
    // added after the encoding, so they stay distinct from the same characters inside a value.
    QByteArray query;
    for (const auto &item : items) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return query;
}

// Header text stops at a zero byte, as the service's C strings do.
QString HeaderText(const QByteArray &value)
{
    const int end = value.indexOf('\0');
    return QString::fromUtf8(end < 0 ? value : value.left(end));
}

} // namespace

// Set during static initialisation, after ServicePath above, which ServiceUrl needs; within one
// source file the order of definition decides. A host setting changed later does not alter this
// value.
QString TCropvane::BaseUrl = ServiceUrl();

TCropvane::TCropvane(const QString &linkID)
    : m_linkID(linkID)
{
    // The manager's signal serves the replies to all requests, so the kind of a reply has to come
    // from m_request.
    connect(&m_networkManager, &QNetworkAccessManager::finished, this, &TCropvane::OnReplyReceived);
}

TCropvane::TQueryItems TCropvane::CreateUrl(const QString &method) const
{
    return {{QStringLiteral("method"), method},
            {QStringLiteral("controllerType"), ControllerType},
            {QStringLiteral("linkID"), m_linkID}};
}

TCropvane::TQueryItems TCropvane::CreateSessionUrl(const QString &method) const
{
    // Adds to the base items the GUID that ReadXmlReply took from the login reply. CreateFileUrl
    // builds on this list in turn.
    return CreateUrl(method) << qMakePair(QStringLiteral("userGuid"), m_userGuid)
                             << qMakePair(QStringLiteral("archiveType"), ArchiveType);
}

TCropvane::TQueryItems TCropvane::CreateFileUrl(const QString &method, const QString &fileGuid) const
{
    return CreateSessionUrl(method) << qMakePair(QStringLiteral("fileGuid"), fileGuid);
}

bool TCropvane::SendRequest(const TQueryItems &items, ECropvaneRequest request)
{
    // Set before the address check, because the failure path reads it too. The result is true even
    // for a refused address: the caller then hears of the failure by signal, as with a network
    // error.
    m_request = request;
    QUrl url(BaseUrl);
    if (!IsSafeServiceUrl(url)) {
        FailUnsent();
        return true;
    }
    // The query is already encoded and plain ASCII. StrictMode keeps each "%XX" as it stands,
    // while DecodedMode would encode the percent sign a second time.
    url.setQuery(QString::fromLatin1(EncodeQuery(items)), QUrl::StrictMode);
    m_networkManager.get(QNetworkRequest(url));
    return true;
}

void TCropvane::FailUnsent()
{
    // Nothing goes out to a service address without TLS (or none at all); the request
    // fails as one the network refused, from the event loop as a reply would.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Both values are read when the event loop runs this, not when it is posted:
            // DownloadFile sets m_downloadIndex only after SendRequest has returned. They are
            // reset before the signal so that a receiver finds no request pending.
            const ECropvaneRequest request = m_request;
            const int index = m_downloadIndex;
            m_request = RequestNone;
            m_downloadIndex = -1;
            if (request == RequestDownloadFile)
                emit DownloadFileFailed(index, tr("Error processing request"));
            else if (request != RequestNone)
                emit RequestFailed(tr("Error processing request"));
        },
        Qt::QueuedConnection);
}

bool TCropvane::IsFileIndexAccepted(int fileIndex) const
{
    // An index refers to the file list read last; after another GetFileList the same number may
    // mean a different file. With an empty list no index passes.
    return m_loggedIn && IsIdle() && fileIndex >= 0 && fileIndex < m_fileCount;
}

bool TCropvane::Login(const QString &userName, const QString &password)
{
    if (!IsIdle())
        return false;
    // The old session is given up before the request goes out, so a failed login leaves the object
    // logged out. Only a completely read "userguid" element sets the flag again.
    m_loggedIn = false;
    return SendRequest(CreateUrl(QStringLiteral("validateLogin"))
                           << qMakePair(QStringLiteral("username"), userName)
                           << qMakePair(QStringLiteral("password"), password),
                       RequestValidateLogin);
}

bool TCropvane::GetLocationList()
{
    // The conditions are tested from left to right, so nothing is sent and m_request stays
    // untouched unless both hold.
    return m_loggedIn && IsIdle() &&
           SendRequest(CreateSessionUrl(QStringLiteral("getUserLocations")), RequestUserLocations);
}

bool TCropvane::GetFileList()
{
    return m_loggedIn && IsIdle() &&
           SendRequest(CreateSessionUrl(QStringLiteral("getDownloadList")), RequestDownloadList);
}

bool TCropvane::GetUploadedFilesList()
{
    return m_loggedIn && IsIdle() &&
           SendRequest(CreateSessionUrl(QStringLiteral("uploadFileList")), RequestUploadFileList);
}

bool TCropvane::DownloadFile(int fileIndex)
{
    if (!IsFileIndexAccepted(fileIndex) ||
        !SendRequest(CreateFileUrl(QStringLiteral("downloadFile"), m_files[size_t(fileIndex)].guid),
                     RequestDownloadFile))
        return false;
    // Stored only once the request is accepted, so a refused call cannot overwrite the index of a
    // download under way. The reply comes through the event loop and so cannot arrive before this
    // line.
    m_downloadIndex = fileIndex;
    return true;
}

bool TCropvane::UpdateFileStatus(int fileIndex, bool stored)
{
    return IsFileIndexAccepted(fileIndex) &&
           SendRequest(CreateFileUrl(QStringLiteral("updateFileStatus"), m_files[size_t(fileIndex)].guid)
                           << qMakePair(QStringLiteral("status"),
                                        stored ? QStringLiteral("true") : QStringLiteral("false")),
                       RequestUpdateFileStatus);
}

bool TCropvane::UploadFile(const QString &folder, const QString &fileName, int location)
{
    if (fileName.isEmpty() || location < 0 || location >= m_locationCount)
        return false;
    // The two parts are joined without a separator, so the folder must end in one: "/data/" and
    // "a.tgz" give "/data/a.tgz".
    const QString path = folder + fileName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole archive is held in memory, and its encoded form takes up to three bytes for each
    // byte read.
    const QByteArray data = file.readAll();
    file.close();

    // The archive's bytes go through the same encoding as the text items: each byte
    // outside the unreserved set as "%XX" with upper-case digits.
    QByteArray body = EncodeQuery(CreateSessionUrl(QStringLiteral("uploadFile"))
                                  << qMakePair(QStringLiteral("location"), m_locations[size_t(location)].id)
                                  << qMakePair(QStringLiteral("checksum"), GetFileChecksum(path))
                                  << qMakePair(QStringLiteral("fileName"), fileName));
    // Appended apart from EncodeQuery because that takes QString values, and arbitrary bytes would
    // not survive the conversion to text and back. A zero byte goes out as "%00".
    body += "&fileData=" + data.toPercentEncoding();

    // The upload posts its body itself instead of using SendRequest, so it has to record the
    // request kind and check the address here.
    m_request = RequestUploadFile;
    const QUrl url(BaseUrl);
    if (IsSafeServiceUrl(url))
        m_networkManager.post(QNetworkRequest(url), body);
    else
        FailUnsent();
    return true;
}

QString TCropvane::GetLocationName(int index) const
{
    // An index out of range gives a null string instead of reaching into the vector.
    return index >= 0 && index < m_locationCount ? m_locations[size_t(index)].name : QString();
}

QString TCropvane::GetFileName(int index) const
{
    return index >= 0 && index < m_fileCount ? m_files[size_t(index)].name : QString();
}

QString TCropvane::GetDownloadPath(const QString &entryName)
{
    // The service names the archive; only its last component is used, so that no name
    // can place it outside the folder.
    const QString name = entryName.section(QLatin1Char('/'), -1);
    // "a/b.tgz" is reduced to "b.tgz", and "a/" to an empty name, which is refused. "." and ".."
    // contain no slash but would name the folder itself or its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return QDir::cleanPath(GetTempDownloadsFolder() + name);
}

QString TCropvane::GetTempDownloadsFolder()
{
    const QString folder = TSystemSettings::GetInternalDrivePath() + TSystemSettings::CropvaneTempDownloadsFolder +
                           QLatin1Char('/');
    // The folder is created on demand, and an existing one is no error. If it cannot be created,
    // opening the file in it fails later.
    QDir().mkpath(folder);
    return folder;
}

QString TCropvane::GetFileChecksum(const QString &path)
{
    const TProcessLauncher::Result result =
        TProcessLauncher::Run(QStringLiteral("md5sum"), {path}, ChecksumTimeLimitMs);
    // An empty digest stands for "not computed". ReadDownloadReply refuses an empty expected value
    // before comparing, so two empty strings never count as a match.
    if (!result.finished)
        return QString();
    QByteArray output = result.output;
    const int end = output.indexOf('\0');
    if (end >= 0)
        output.truncate(end);
    // A line such as "0A1B  /data/a.tgz" yields "0a1b": the text up to the first blank, in lower
    // case. ReadDownloadReply compares exactly, with the header's value as received.
    QString digest = QString::fromLocal8Bit(output).trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    // md5sum marks a line whose file name it had to escape with a leading backslash.
    if (digest.startsWith(QLatin1Char('\\')))
        digest.remove(0, 1);
    return digest;
}

void TCropvane::OnReplyReceived(QNetworkReply *reply)
{
    const ECropvaneRequest request = m_request;
    if (request == RequestNone) {
        // With no request recorded there is nobody to report to, so the reply is dropped. It is
        // released through deleteLater because Qt does not allow deleting a reply directly in a
        // slot for its finished signal.
        reply->deleteLater();
        return;
    }
    if (request == RequestDownloadFile)
        ReadDownloadReply(reply);
    else
        ReadXmlReply(reply, request);
}

void TCropvane::ReadXmlReply(QNetworkReply *reply, ECropvaneRequest request)
{
    bool failed = false;
    QString failure;
    if (reply->error() != QNetworkReply::NoError) {
        failed = true;
        // The service's own refusals keep its words; a request it never saw says why.
        const QString transport = TransportFailure(reply);
        failure = transport.isEmpty() ? tr("Error processing request") : transport;
        // The error string can quote the requested address, so it is cut at the first "?", where
        // the query with the login begins. The log accessor may be null, in which case only the
        // signal reports the failure.
        if (!transport.isEmpty() && UserLogAccessorPtr)
            UserLogAccessorPtr->Log(0, 2, ExchangeFailureLogCode,
                                    QStringLiteral("Online exchange with %1 failed: %2")
                                        .arg(reply->url().host(), reply->errorString().section(QLatin1Char('?'), 0, 0)),
                                    QStringLiteral("Online exchange"));
    } else {
        QXmlStreamReader xml(reply);
        // Damaged XML ends the loop without setting failed: what was read before the damage is
        // kept and the completion signal follows.
        while (!xml.atEnd() && !xml.hasError()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringRef name = xml.name();
            if (failed) {
                // After an error status only "message" elements count, and the last readable one
                // becomes the text of the signal.
                if (name == QLatin1String("message")) {
                    const QString message = xml.readElementText();
                    if (!xml.hasError())
                        failure = message;
                }
                continue;
            }
            if (name == QLatin1String("status")) {
                const QString status = xml.readElementText();
                if (!xml.hasError() && status == QLatin1String("error")) {
                    // Elements ahead of the status have already taken effect; those after it are
                    // skipped. The text starts out empty, so an error without a message is
                    // reported with an empty string.
                    failed = true;
                    failure.clear();
                }
            } else if (request == RequestValidateLogin && name == QLatin1String("userguid")) {
                // An element cut off by the damage counts as not read.
                const QString userGuid = xml.readElementText();
                if (!xml.hasError()) {
                    m_userGuid = userGuid;
                    m_loggedIn = true;
                }
            } else if (request == RequestUserLocations && name == QLatin1String("locations")) {
                // The enclosing element empties the old list, so a reply without it leaves the
                // earlier entries in place. The count is changed together with the vector because
                // the index checks rely on it.
                m_locations.clear();
                m_locationCount = 0;
            } else if (request == RequestUserLocations && name == QLatin1String("location")) {
                SCropvaneLocation location;
                location.id = xml.attributes().value(QLatin1String("id")).toString();
                location.name = xml.readElementText();
                // The name is element text, so damage can cut it off; such a location is left out,
                // and the count still matches the vector.
                if (!xml.hasError()) {
                    m_locations.push_back(location);
                    ++m_locationCount;
                }
            } else if (request == RequestDownloadList && name == QLatin1String("files")) {
                m_files.clear();
                m_fileCount = 0;
            } else if (request == RequestDownloadList && name == QLatin1String("file")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                // Both values are attributes, complete as soon as the start element has been read,
                // so no error check is needed before adding the entry.
                m_files.push_back({attributes.value(QLatin1String("guid")).toString(),
                                   attributes.value(QLatin1String("name")).toString()});
                ++m_fileCount;
            } else if (request == RequestUploadFileList && name == QLatin1String("files")) {
                m_uploadedFiles.clear();
                m_uploadedFileCount = 0;
            } else if (request == RequestUploadFileList && name == QLatin1String("file")) {
                // Uploaded files have a list of their own and carry the name in "file_name".
                // DownloadFile and UpdateFileStatus index m_files, not this list.
                m_uploadedFiles.push_back(xml.attributes().value(QLatin1String("file_name")).toString());
                ++m_uploadedFileCount;
            }
        }
    }

    // Idle before any signal, so that a receiver may send the next request at once.
    reply->deleteLater();
    m_request = RequestNone;

    if (failed) {
        emit RequestFailed(failure);
        return;
    }
    // A status update and an upload have no branch of their own in the loop above: for them the
    // absence of an error is the success.
    switch (request) {
    case RequestValidateLogin:
        emit LoginCompleted();
        break;
    case RequestUserLocations:
        emit GetLocationListCompleted();
        break;
    case RequestDownloadList:
        emit GetFileListCompleted();
        break;
    case RequestUpdateFileStatus:
        emit UpdateFileStatusCompleted();
        break;
    case RequestUploadFile:
        emit UploadFileCompleted();
        break;
    case RequestUploadFileList:
        emit GetUploadedFilesListCompleted();
        break;
    // OnReplyReceived passes neither kind to this method. Naming them instead of using a default
    // lets the compiler warn when a new kind is not handled.
    case RequestNone:
    case RequestDownloadFile:
        break;
    }
}

void TCropvane::ReadDownloadReply(QNetworkReply *reply)
{
    // Saved first, because the member is reset before the signal that has to carry the index.
    const int index = m_downloadIndex;
    const QString entryName = GetFileName(index);
    bool failed = false;
    QString failure;

    // A broken transfer is not told apart here: what arrived is stored and fails the
    // checksum comparison.
    if (reply->hasRawHeader("X-Error")) {
        // The header's presence alone decides, even with an empty value. Nothing is written then,
        // and its text goes to the receiver as it is.
        failed = true;
        failure = HeaderText(reply->rawHeader("X-Error"));
    } else {
        const QByteArray body = reply->readAll();
        const QString expected = HeaderText(reply->rawHeader("X-Checksum"));
        const QString path = GetDownloadPath(entryName);
        QFile file(path);
        // An empty path, from a name that was refused, stops before the open. An existing file of
        // the same name is overwritten.
        bool stored = !path.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (stored) {
            stored = file.write(body) == body.size();
            file.close();
            // write() may only fill QFile's buffer, so a full disk can show up as late as close().
            // The error state is therefore read after closing.
            stored = stored && file.error() == QFileDevice::NoError;
        }
        // The checksum is taken from the stored file and not from the body, so it covers the
        // writing as well. A refused connection has neither body nor X-Checksum header: the empty
        // expected value fails it before md5sum is started.
        if (!stored || expected.isEmpty() || GetFileChecksum(path) != expected) {
            failed = true;
            failure = entryName + tr(" : MD5 checksum mismatch");
        }
    }

    reply->deleteLater();
    m_request = RequestNone;
    // Back to -1 before the signal, so that a receiver can start the next download from its slot
    // without this line wiping the new index.
    m_downloadIndex = -1;

    if (failed)
        emit DownloadFileFailed(index, failure);
    else
        emit DownloadFileCompleted(index);
}
