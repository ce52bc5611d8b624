#ifndef TMAXCAMERASEXCEEDEDDIALOG_H
#define TMAXCAMERASEXCEEDEDDIALOG_H

#include "TMessageDialog.h"

// Tells the operator that a plugged camera found no free camera number.
class TMaxCamerasExceededDialog : public TMessageDialog
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 54;

    explicit TMaxCamerasExceededDialog(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;

public slots:
    void OnOK();
    void OnMaxCameraLimitExceeded();
    void OnMaxCameraLimitWithoutMaxModeExceeded();
};

#endif
