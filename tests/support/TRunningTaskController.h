#ifndef TRUNNINGTASKCONTROLLER_H
#define TRUNNINGTASKCONTROLLER_H

#include "TISO_Manager.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

// The console's ISOBUS manager running its task controller on an empty task data file
// of a folder of its own, for the windows that add their devices to the task data.
class TRunningTaskController
{
public:
    TRunningTaskController()
    {
        if (!m_Folder.isValid())
            return;
        const QString path = m_Folder.filePath(QStringLiteral("TASKDATA.XML"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\"/>\n");
        file.close();
        m_Manager.start();
        m_Ready = TestSupport::WaitUntil([this] { return m_Manager.GetIsoManager() != nullptr; })
                  && m_Manager.CreateTaskData(path);
    }
    ~TRunningTaskController()
    {
        m_Manager.Stop();
        m_Manager.wait();
    }
    TRunningTaskController(const TRunningTaskController &) = delete;
    TRunningTaskController &operator=(const TRunningTaskController &) = delete;

    bool IsReady() const { return m_Ready; }
    TISO_Manager &Manager() { return m_Manager; }

private:
    QTemporaryDir m_Folder;
    TISO_Manager m_Manager;
    bool m_Ready = false;
};

#endif
