#include "TVRCWizard.h"

#include "TScreenNavigator.h"
#include "TVRCThread.h"

TVRCWizard::TVRCWizard(QWidget *parent)
    : TWindow(parent)
{
}

void TVRCWizard::ConnectVRCThreadSignals(TVRCThread *thread)
{
    if (!thread)
        return;
    connect(thread, &TVRCThread::VRCLoadStarted, this, &TVRCWizard::OnVRCLoadStarted, Qt::UniqueConnection);
    connect(thread, &TVRCThread::LoadFileListElementResult, this, &TVRCWizard::OnLoadFileListElementResult,
            Qt::UniqueConnection);
    if (TWindow *loadFiles = TScreenNavigator::GetScreen(LoadFilesScreenId)) {
        if (loadFiles->metaObject()->indexOfSlot("UpdateProgressBar(int)") >= 0)
            connect(thread, SIGNAL(PercentProgress(int)), loadFiles, SLOT(UpdateProgressBar(int)), Qt::UniqueConnection);
    }
}

void TVRCWizard::OnVRCLoadStarted(int files)
{
    m_collectLoadResults = false;
    m_filesRemaining = files;
}

void TVRCWizard::OnLoadFileListElementResult(QString fileName, bool result)
{
    // A result that arrives after the count is spent still counts as one, but never
    // takes the count below zero.
    if (m_filesRemaining > 0)
        --m_filesRemaining;
    if (m_collectLoadResults && !result)
        m_failedFiles.append(fileName);
}
