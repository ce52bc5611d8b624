#ifndef TISO_MANAGER_H
#define TISO_MANAGER_H

#include "TThreadedObject.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>

class TAppFeatures;
class TJIN_Client;

// The ISOBUS manager: the implement bus with its task controller, file server,
// virtual terminal and the single-frame links to the makers' ECUs. It lives in its own
// thread, "ISOEventThread", which the central controller starts.
class TISO_Manager : public TThreadedObject
{
    Q_OBJECT

public:
    // consoleString and softwareVersion make up the console's ISOBUS software
    // identification, which the stack announces once it runs on the bus.
    explicit TISO_Manager(const QString &consoleString = QString(), const QString &softwareVersion = QString(),
                          TAppFeatures *features = nullptr);

    // The single-frame link of that index (0 the Tarkel link, 1 the seeder master
    // link); null when it was not created.
    virtual TJIN_Client *GetJINClient(int index);

    // The task controller's task data comes from the file at path from now on.
    void CreateTaskData(const QString &path);
    QString GetTaskDataPath() const;
    // Writes the task data to its file; background lets the write run later.
    void SaveTaskData(bool background);
    // The status of the task controller's running task; 0 when none runs.
    int GetTaskStatus() const;
    void StartTask();
    void StopTask();

signals:
    void JINStack_local_name_claimed(const QList<int> &ecuReadyList);
    void TaskDataChanged();
    void TaskStatusChanged(bool running);

public slots:
    void OnLoadImplement();
    void OnAddFileServerVolume(QString name, QString path, bool removable);
    void OnRemoveFileServerVolume(QString name);

protected:
    void Initialise() override;
    void Finalise() override;

private:
    mutable QReadWriteLock m_lock;
    QString m_taskDataPath;
};

#endif
