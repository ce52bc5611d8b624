#ifndef TSTEVRAMAXPOINTSEXCEEDED_H
#define TSTEVRAMAXPOINTSEXCEEDED_H

#include "TMessageDialog.h"

// Tells the operator that path recording stopped at the steering controller's limit of
// recordable points.
class TStevraMaxPointsExceeded : public TMessageDialog
{
    Q_OBJECT

public:
    explicit TStevraMaxPointsExceeded(QWidget *parent);

    void Setup() override;
    void MakeSystemConnections() override;

public slots:
    void OnMaxPointsExceeded();
    void OnOK();
};

#endif
