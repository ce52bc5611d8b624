#ifndef TASCSETTINGSLOCATION_H
#define TASCSETTINGSLOCATION_H

#include "TInlineEdit.h"

// The set-up page "General Section Control Setup": the granular section-control
// settings, and the copy of the boom configuration that the VX-3 ECU keeps for section
// monitoring.
class TASCSettingsLocation : public TInlineEdit
{
    Q_OBJECT

public:
    explicit TASCSettingsLocation(QWidget *parent);

public slots:
    double OnFinishedEditing() override;
    // The operator confirmed "Update ECU Settings": the ECU's copy of the tank-to-boom
    // assignment and of the section counts is refreshed.
    void OnRefreshECUMessageOK();
};

#endif
