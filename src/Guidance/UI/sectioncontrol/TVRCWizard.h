#ifndef TVRCWIZARD_H
#define TVRCWIZARD_H

#include "TWindow.h"

#include <QStringList>

class TVRCThread;

// The prescription-map wizard, with which the operator gives the job's rate channels
// their prescription maps. What is here is its part in the loads of the
// prescription-map thread: it keeps count of the files whose load result is still
// outstanding, and while it collects the results of its own requests it remembers the
// files that failed. The load popup (screen 64), when registered, shows the thread's
// progress.
class TVRCWizard : public TWindow
{
    Q_OBJECT

public:
    // The wizard's screen id.
    static constexpr int ScreenId = 134;
    // The screen id of the popup that shows a load's progress.
    static constexpr int LoadFilesScreenId = 64;

    explicit TVRCWizard(QWidget *parent = nullptr);

    // Hears the thread's load announcements and results; its progress goes to the load
    // popup. Connecting the same thread again adds nothing.
    virtual void ConnectVRCThreadSignals(TVRCThread *thread);

    int GetFilesRemaining() const { return m_filesRemaining; }
    QStringList GetFailedFiles() const { return m_failedFiles; }

public slots:
    // The thread starts a load of its own over that many files: their results are only
    // counted.
    void OnVRCLoadStarted(int files);
    void OnLoadFileListElementResult(QString fileName, bool result);

private:
    int m_filesRemaining = 0;
    bool m_collectLoadResults = false;
    QStringList m_failedFiles;
};

#endif
