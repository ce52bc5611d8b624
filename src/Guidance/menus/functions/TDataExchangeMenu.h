#ifndef TDATAEXCHANGEMENU_H
#define TDATAEXCHANGEMENU_H

#include "TMapCanvasMenu.h"

class TDataExchangeFunctions;

// Takes job and task data off the console and brings task data onto it: the job report
// to USB (in task-data mode as the task report), the Cropvane and Thessor reports and the
// task-data import and export. The USB elements follow the drive as the event manager
// announces it; the data-exchange functions do the work.
class TDataExchangeMenu : public TMapCanvasMenu
{
    Q_OBJECT

public:
    TDataExchangeMenu(TCanvas *canvas, TDataExchangeFunctions *dataExchange, TAppUserLevels *userLevels);

    void RefreshMenu() override;

private slots:
    void OnJobExportTaskData();
    void OnThessorJobExport();
    void OnCropvaneJobExport();
    void OnJobExport();
    void OnUSBInsert(bool inserted);

private:
    TDataExchangeFunctions *m_dataExchangeFunctions;
    bool m_usbInserted = false;
    int m_exportJobReportId;
    int m_exportJobReportTaskDataId;
    int m_exportCropvaneId;
    int m_exportThessorId;
    int m_importTaskDataId;
    int m_exportTaskDataId;
};

#endif
