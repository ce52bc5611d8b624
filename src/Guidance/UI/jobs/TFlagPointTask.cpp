#include "TFlagPointTask.h"

TFlagPointTask::TFlagPointTask(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TFlagPointTask::SetMode(int mode)
{
    m_Mode = mode;
    if (mode == ChangeMode) {
        SetTitle(tr("Change Flag Point"));
        SetTitleIcon(QStringLiteral(":/Icons/Resources/EditFlagPoint.png"));
    } else {
        SetTitle(tr("Add Flag Point"));
        SetTitleIcon(QStringLiteral(":/Icons/Resources/NewFlagPoint.png"));
    }
}

void TFlagPointTask::OpenWindow()
{
    TTaskWindow::ShowWindow(false);
    emit BlockPickForLayer(TLayer::FlagPointLayer);
}
