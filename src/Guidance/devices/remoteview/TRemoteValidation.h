#ifndef TREMOTEVALIDATION_H
#define TREMOTEVALIDATION_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

class QIODevice;

// What the console knows and last found of one remote-view program: that it runs as
// "/usr/bin/<name> -display <the remote display>", only once, with a window of its own on the remote
// display, and that its program file is the one its profile names. A check sets the
// pending flags; the commits make them what the queries answer.
class TRemoteValidation : public QObject
{
    Q_OBJECT

public:
    TRemoteValidation(int uid, const QString &name, const QString &expectedDigest);

    virtual int GetUid() const { return m_Uid; }
    virtual QString GetName() const { return m_Name; }
    // The process last found running with the expected command line; empty before.
    QString GetProcessId() const { return m_ProcessId; }
    virtual bool IsFound() const { return m_Found; }
    virtual bool IsStartedCorrectly() const { return m_StartedCorrectly; }
    virtual bool IsDuplicated() const { return m_Duplicated; }
    virtual bool IsFileValid() const { return m_FileValid; }
    virtual bool IsValid() const;

    // A window of the remote display by its class hints: instance and class name.
    virtual bool CheckWindow(const QString &resName, const QString &resClass);
    // The process of that entry of procDir ("/proc") runs exactly the expected command line.
    virtual bool CheckCommandLine(const QString &procDir, const QString &pid);
    // Whether the process's command line names the program, for the duplicate test: the
    // first such process of a scan is the program, every further one a duplicate.
    virtual bool CheckProcessName(const QString &procDir, const QString &pid);
    // The same for a command line read already: a scan reads each process's once.
    bool MatchCommandLine(const QString &pid, const QByteArray &content);
    bool MatchProcessName(const QByteArray &content);
    // The process found last still runs as expected.
    virtual bool CheckStillRunning(const QString &procDir);
    virtual bool ValidateProgramFile();

    virtual void CommitFound();
    virtual void CommitStartedCorrectly();
    virtual void CommitDuplicated();
    virtual void CommitFileValid();

    // Whether the content of a process's command-line file is the program path, then
    // "-display" and the remote display, and nothing else.
    bool IsExpectedCommandLine(const QByteArray &content) const;

    // The lower-case hexadecimal SHA-1 of the salt followed by what the device holds; empty
    // when the console has no salt, so that nothing then matches.
    static QString GetSaltedDigest(QIODevice *device);
    // The salt is read again at the next digest (a newly provisioned one).
    static void ForgetSalt();

private:
    // Whether the name is one file name, so that the program path stays in "/usr/bin".
    bool IsPlainName() const;

public:
    // The whole command-line file of the process; readable is false when it cannot be
    // opened. The first form reads it below an open /proc folder, as a scan of all does.
    static QByteArray ReadCommandLine(const QString &procDir, const QString &pid, bool &readable);
    static QByteArray ReadCommandLine(int procDir, const char *pid, bool &readable);

private:
    const int m_Uid;
    const QString m_Name;
    const QString m_ExpectedDigest;
    const QString m_ProgramPath;
    const QStringList m_ExpectedCommandLine;
    // Made once: a scan holds every process's command line against them. The expected
    // line's bytes are empty when the name has no Latin-1 form, which no line matches.
    const bool m_PlainName;
    const QByteArray m_NameBytes;
    const QByteArray m_ExpectedBytes;
    QString m_ProcessId;

    // Read by the GUI thread's queries while a check runs.
    std::atomic<bool> m_Found {true};
    std::atomic<bool> m_StartedCorrectly {true};
    std::atomic<bool> m_Duplicated {false};
    std::atomic<bool> m_FileValid {true};

    bool m_PendingFound = false;
    bool m_PendingStartedCorrectly = false;
    bool m_PendingProcessSeen = false;
    bool m_PendingDuplicated = false;
    bool m_PendingFileValid = false;

    static QByteArray m_Salt;
    static bool m_SaltInitialized;
};

#endif
