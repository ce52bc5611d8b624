#ifndef TREMOTEVALIDATIONMANAGER_H
#define TREMOTEVALIDATIONMANAGER_H

#include "TThreadedObject.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <utility>

class TRemoteValidation;

// Keeps watch, in its own thread, over the remote-view programs the profiles name: that
// each runs as expected and only once, that nothing unknown has a window on the remote
// display, and that the program files are the expected ones. It only reports; it starts,
// stops and kills nothing.
class TRemoteValidationManager : public TThreadedObject
{
    Q_OBJECT

public:
    TRemoteValidationManager();
    ~TRemoteValidationManager() override;

    // False while a caution is raised or for a uid no program has.
    virtual bool IsValid(int uid) const;
    // The application whose program the last check found running as that process, while
    // it is valid; 0 for any other process. And the program of an application.
    int UidOfProcess(qint64 pid) const;
    QString ProgramOf(int uid) const;
    virtual bool IsCautionClear() const;
    // Queued to the validation thread, in order.
    virtual void AddExternalApplication(int uid, const QString &name, const QString &digest);
    virtual void CheckValid(bool deep);
    virtual void DebugValid();

    // The X display whose windows are looked at; the remote display unless a test
    // gives one of its own (empty gives the remote display back).
    static void SetDisplayName(const QString &displayName);
    static QString GetDisplayName();

signals:
    // valid is true when the program is NOT valid (a warning), false when it is.
    void ValidationWarning(int uid, bool valid);
    // True while something unknown or wrong is on the remote display.
    void ValidationCaution(bool valid);
    // A program file is not the expected one; emitted once, and checking ends.
    void ValidationError();

protected:
    void Initialise() override;
    void Finalise() override;

private:
    Q_INVOKABLE void AddExternalApplicationPrivate(int uid, QString name, QString digest);
    Q_INVOKABLE void CheckValidPrivate(bool deep);
    Q_INVOKABLE void DebugValidPrivate();

    // A caution from the remote display's windows.
    bool CheckWindows();
    // Whether every program still runs as found last time; counts the passes so that
    // at least every 26th check is a full scan.
    bool QuickTestPasses();
    void ScanProcesses(const QString &procDir);
    bool CheckFiles();

    using TEntries = QVector<std::pair<bool, TRemoteValidation *>>;

    std::atomic<bool> m_Running {false};
    // Appended and deleted in the validation thread, read by the GUI thread's queries.
    TEntries m_Entries;
    mutable QMutex m_EntriesMutex;
    // Under the same mutex: each valid application's process, as the last check found it.
    QHash<int, qint64> m_Processes;
    std::atomic<bool> m_Caution {false};
    std::atomic<bool> m_Error {false};
    int m_PassCounter = 0;
};

#endif
