#ifndef TCROPVANE_H
#define TCROPVANE_H

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>

#include <vector>

class QNetworkReply;

// The kind of the request in flight.
enum ECropvaneRequest
{
    RequestNone = 0,
    RequestValidateLogin = 1,
    RequestUserLocations = 2,
    RequestDownloadList = 3,
    RequestDownloadFile = 4,
    RequestUpdateFileStatus = 5,
    RequestUploadFile = 6,
    RequestUploadFileList = 7,
};

// A destination of uploads: id is what an upload names, name what the operator sees.
struct SCropvaneLocation
{
    QString id;
    QString name;
};

// An archive the service holds for this console.
struct SCropvaneFile
{
    QString guid;
    QString name;
};

// The client of the online data-exchange service: one request at a time, each outcome
// reported once by a signal and never retried. It lives on the thread that made it,
// where its requests, replies and signals all run.
class TCropvane : public QObject
{
    Q_OBJECT

public:
    // The service's one URL. It is built from the configured service host; only https is
    // used, except for a service on this machine's loopback address.
    static QString BaseUrl;

    explicit TCropvane(const QString &linkID);

    // Each request returns false, and changes and emits nothing, when it is refused.
    bool Login(const QString &userName, const QString &password);
    bool GetLocationList();
    bool GetFileList();
    bool GetUploadedFilesList();
    bool DownloadFile(int fileIndex);
    bool UpdateFileStatus(int fileIndex, bool stored);
    // folder ends with "/". The caller makes sure no request is in flight.
    bool UploadFile(const QString &folder, const QString &fileName, int location);

    // Ends the session locally; the user GUID and the lists stay.
    void ClearLogin() { m_loggedIn = false; }
    bool IsIdle() const { return m_request == RequestNone; }

    bool IsLoggedIn() const { return m_loggedIn; }
    int GetLocationCount() const { return m_locationCount; }
    QString GetLocationName(int index) const;
    int GetFileCount() const { return m_fileCount; }
    QString GetFileName(int index) const;

    // Where the archive of a download entry of that name is stored: always inside the
    // temporary downloads folder; empty for a name that leaves no file name.
    static QString GetDownloadPath(const QString &entryName);
    // The internal drive's temporary downloads folder with a trailing "/", created.
    static QString GetTempDownloadsFolder();
    // The file's MD5 digest in lower-case hex; empty when md5sum does not answer in time.
    static QString GetFileChecksum(const QString &path);

signals:
    void LoginCompleted();
    void GetLocationListCompleted();
    void GetFileListCompleted();
    void UploadFileCompleted();
    void DownloadFileCompleted(int fileIndex);
    void UpdateFileStatusCompleted();
    void GetUploadedFilesListCompleted();
    void RequestFailed(QString error_message);
    void DownloadFileFailed(int fileIndex, QString error_message);

private slots:
    void OnReplyReceived(QNetworkReply *reply);

private:
    using TQueryItems = QList<QPair<QString, QString>>;

    TQueryItems CreateUrl(const QString &method) const;
    TQueryItems CreateSessionUrl(const QString &method) const;
    TQueryItems CreateFileUrl(const QString &method, const QString &fileGuid) const;
    bool SendRequest(const TQueryItems &items, ECropvaneRequest request);
    bool IsFileIndexAccepted(int fileIndex) const;
    void FailUnsent();

    void ReadXmlReply(QNetworkReply *reply, ECropvaneRequest request);
    void ReadDownloadReply(QNetworkReply *reply);

    QString m_linkID;
    QNetworkAccessManager m_networkManager;
    bool m_loggedIn = false;
    QString m_userGuid;
    ECropvaneRequest m_request = RequestNone;
    int m_fileCount = 0;
    std::vector<SCropvaneFile> m_files;
    int m_locationCount = 0;
    std::vector<SCropvaneLocation> m_locations;
    int m_downloadIndex = -1;
    int m_uploadedFileCount = 0;
    std::vector<QString> m_uploadedFiles;
};

#endif
