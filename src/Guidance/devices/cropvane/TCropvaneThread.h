#ifndef TCROPVANETHREAD_H
#define TCROPVANETHREAD_H

#include "TThreadedObject.h"

#include <QMutex>
#include <QString>
#include <QStringList>

class QTimer;
class TCropvane;

// The console's side of the online data-exchange service, on its own thread "Cropvane":
// logs in and lists the account's locations, polls every minute for archives to
// download, checks and unpacks them, and uploads the waiting job archives when the
// operator asks. Screens reach its slots only through queued connections.
class TCropvaneThread : public TThreadedObject
{
    Q_OBJECT

public:
    TCropvaneThread();

    // --- For the GUI thread -------------------------------------------------------------
    // Logged in with at least one upload location.
    bool IsLoggedIn() const;
    // The locations the account received at login; none before a login.
    int GetLocationCount() const;
    // The name of location index; empty outside 0 to count - 1.
    QString GetLocationName(int index) const;
    // The hardware address of the system's second network interface (in the system's
    // list order) without its colons; "FFFFFFFF" with fewer than two interfaces.
    static QString GetLinkID();
    // While set, the poll does nothing.
    void SetRequestFlag(bool flag);
    bool GetRequestFlag() const;

    // The internal drive's folder of unpacked downloads, created when missing.
    static QString GetDownloadsFolder();

signals:
    void LoggedIn();
    void LoggedOut();
    void NewFilesDownloaded(int completedDownloads, int TotalDownloads);
    void DownloadFileFailed(QString fileName, QString error_message);
    void UploadUpdateProgress();
    void UploadFilesFinished();
    void RequestFailed(QString error_message);
    void CropvaneThreadIsBusy();
    void CropvaneThreadIsIdle();

public slots:
    void OnTimeout();
    void OnLoginCompleted();
    void OnGetLocationListCompleted();
    void OnLoginAndGetLocationList();
    void OnLogout();
    void OnStartUpload(int location);
    void OnGetFileListCompleted();
    void OnUploadFileCompleted();
    void OnDownloadFileCompleted(int fileIndex);
    void OnUpdateFileStatusCompleted();
    void OnDownloadFileFailed(int fileIndex, QString error_message);
    void OnRequestFailed(QString error_message);

protected:
    void Initialise() override;
    void Finalise() override;

private:
    friend class TCropvaneThreadTestAccess;

    void Login();
    bool IsUploading() const;
    void SetUploading(bool uploading);
    void StartUpload();
    void UploadNextFile();
    void DownloadNextFile();
    bool UnpackDownload(const QString &archive);
    // Copies the client's login state and location names for the GUI thread's reads.
    void RefreshSnapshot();

    QTimer *m_timer = nullptr;
    TCropvane *m_client = nullptr;
    bool m_uploading = false;
    bool m_requestFlag = false;
    int m_location = -1;
    int m_downloadIndex = 0;
    int m_downloadTotal = 0;
    int m_downloadCompleted = 0;
    QString m_currentUploadPath;
    mutable QMutex m_mutex;

    // What the GUI thread reads, refreshed on this thread after every answer of the
    // service and after a logout.
    mutable QMutex m_StateMutex;
    bool m_LoggedIn = false;
    QStringList m_Locations;
};

#endif
