#ifndef TQUICKSTARTCONTROL_H
#define TQUICKSTARTCONTROL_H

#include "TQuickStartBaseControl.h"

// The quick start of job mode: export the previous job's report, change the field,
// record a boundary, change the job and load a prescription map, then the shared
// headland, guidance-mode and guideline steps.
class TQuickStartControl : public TQuickStartBaseControl
{
    Q_OBJECT

public:
    TQuickStartControl(QWidget *parent, TAppFeatures *features, TDataExchangeFunctions *dataExchange,
                       TCommonJobFunctions *jobFunctions);

    int GetNextLevel(int level) override;
    int GetLevelAfter(int level) override;
    void ExecuteLevel(int level) override;

public slots:
    void OnExportJobSucceeded();

private:
    void ExecuteExport();
    void ExecuteField(int level);
    void ExecuteCreateJob(int level);
    void ExecuteAskedJob();
    void ExecuteSelectJob();
    void ExecuteVRC();
};

#endif
