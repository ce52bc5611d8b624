#include "TCameraFullView.h"

TCameraFullView::TCameraFullView(QWidget *parent)
    : TWindow(parent)
{
}

void TCameraFullView::ShowCamera(int camera)
{
    m_SelectedCamera = camera;
}

void TCameraFullView::ShowNextCamera()
{
    // No camera is connected, so there is no next one.
}

void TCameraFullView::OnNotifyBrightnessMessageDialog(bool)
{
    // The view draws no camera picture that the pop-up could cover.
}
