#ifndef TCAMERAFULLVIEW_H
#define TCAMERAFULLVIEW_H

#include "TMMIFunctionKey.h"
#include "TWindow.h"

// The camera full view; the hard-key functions of the cameras belong to it.
class TCameraFullView : public TWindow, public TMMIFunctionKey
{
    Q_OBJECT

public:
    explicit TCameraFullView(QWidget *parent);

    // Selects camera number camera for the view.
    void ShowCamera(int camera);
    // Selects the next connected camera; without one the selection stays.
    void ShowNextCamera();
    int GetSelectedCamera() const { return m_SelectedCamera; }

public slots:
    void OnNotifyBrightnessMessageDialog(bool visible);

private:
    int m_SelectedCamera = 0;
};

#endif
