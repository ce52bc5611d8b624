/*
 * Shows a copy task's counts while it runs and turns its state reports into a question, a failure
 * notice or the end of the pop-up. Reports come in through the task's signals and answers go back
 * through Continue. A refusal's reason is held until the job's final state arrives, so the refusal
 * has to come before that state to be told.
 */
#include "TFileCopyTaskPopup.h"

#include "TFileCopyTask.h"
#include "TMessageDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>

TFileCopyTaskPopup::TFileCopyTaskPopup(QWidget *parent, TFileCopyTask *task)
    : TPopupWindow(parent)
    , m_Task(task)
    , m_Text(new QLabel(this))
{
    setObjectName(QStringLiteral("FileCopyTaskPopup"));
    m_Text->setObjectName(QStringLiteral("FileCopyProgress"));
    GetContentLayout()->addWidget(m_Text);
    if (task) {
        // The task works in a thread of its own: its reports arrive queued.
        connect(task, &TFileCopyTask::State, this, &TFileCopyTaskPopup::OnState, Qt::QueuedConnection);
        connect(task, &TFileCopyTask::Progress, this, &TFileCopyTaskPopup::OnProgress, Qt::QueuedConnection);
        connect(task, &TFileCopyTask::Refused, this, &TFileCopyTaskPopup::OnRefused, Qt::QueuedConnection);
    }
}

void TFileCopyTaskPopup::Setup()
{
    TPopupWindow::Setup();
    SetFollowCanvasVisibility(false);
}

void TFileCopyTaskPopup::SetUsingFileExistsDialog(bool use, bool multiple)
{
    // Read when a conflict comes, so a change counts from the next conflict and leaves a question
    // already open as it is.
    m_UseFileExistsDialog = use;
    m_Multiple = multiple;
}

QString TFileCopyTaskPopup::GetProgressText() const
{
    return m_Text->text();
}

void TFileCopyTaskPopup::OnProgress(int percent, int copied, int skipped)
{
    // Values 40, 3 and 1 give "40% complete, 3 copied, 1 skipped".
    m_Text->setText(tr("%1% complete, %2 copied, %3 skipped").arg(percent).arg(copied).arg(skipped));
}

void TFileCopyTaskPopup::OnRefused(QFileInfo, QString reason)
{
    // A later refusal replaces an earlier one, so the notice at the end gives one reason only.
    m_Refusal = reason;
}

void TFileCopyTaskPopup::OnState(int state, QFileInfo file)
{
    switch (state) {
    case TFileCopyTask::CopyWaitingForAction:
        // m_Task turns null once the task is deleted, and then nobody could take the answer.
        if (!m_UseFileExistsDialog || !m_Task)
            return;
        // Built at the first conflict and used again for later ones; connecting each time would
        // send one answer several times.
        if (!m_FileExistsDialog) {
            m_FileExistsDialog = new TMessageDialog(this, tr("File Exists"), QString(),
                                                    TMessageDialog::YesNoCancelDialog, false, QPixmap());
            m_FileExistsDialog->SetText(0, tr("Overwrite"));
            m_FileExistsDialog->SetText(1, tr("Skip"));
            connect(m_FileExistsDialog, &TMessageDialog::Yes, this, &TFileCopyTaskPopup::OnOverwrite);
            connect(m_FileExistsDialog, &TMessageDialog::No, this, &TFileCopyTaskPopup::OnSkip);
            connect(m_FileExistsDialog, &TWindow::Cancel, this, &TFileCopyTaskPopup::OnStop);
        }
        m_FileExistsDialog->SetMessage(tr("'%1' already exists. Do you want to overwrite it?").arg(file.fileName()));
        m_FileExistsDialog->ShowWindow(true);
        return;
    case TFileCopyTask::CopyFailed:
    case TFileCopyTask::CopyFinished: {
        // A refusal named the file itself; a failure at the job's last entry ends it too.
        const QString message = !m_Refusal.isEmpty()
            ? m_Refusal
            : state == TFileCopyTask::CopyFailed ? tr("'%1' could not be copied.").arg(file.fileName()) : QString();
        // Cleared even when nothing is told, or the next job would end with this job's reason.
        m_Refusal.clear();
        // A finished job without a refusal has an empty message and ends without a notice.
        if (!message.isEmpty() && m_TellRefusals) {
            auto *failed = new TMessageDialog(nullptr, tr("Copy Failed"), message, TMessageDialog::OkDialog, true,
                                              QPixmap());
            failed->setObjectName(QStringLiteral("FileCopyFailed"));
            failed->ShowWindow(false);
        }
        break;
    }
    // Other states leave the pop-up as it stands.
    default:
        return;
    }
    // A question still open would outlast the job it asks about.
    if (m_FileExistsDialog)
        m_FileExistsDialog->HideWindow();
    HideWindow();
    emit Complete();
}

// The task takes its answers under its own lock and goes on in its thread.
void TFileCopyTaskPopup::OnOverwrite()
{
    if (m_Task)
        m_Task->Continue(TFileCopyTask::Overwrite);
}

void TFileCopyTaskPopup::OnSkip()
{
    if (m_Task)
        m_Task->Continue(TFileCopyTask::Skip);
}

void TFileCopyTaskPopup::OnStop()
{
    // What was copied stays; the rest is left alone.
    if (m_Task)
        m_Task->Continue(TFileCopyTask::SkipAll);
}
