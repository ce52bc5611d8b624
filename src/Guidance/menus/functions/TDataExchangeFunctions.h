#ifndef TDATAEXCHANGEFUNCTIONS_H
#define TDATAEXCHANGEFUNCTIONS_H

#include <QObject>

// The job export and data-exchange operations of the map menus.
class TDataExchangeFunctions : public QObject
{
    Q_OBJECT

public:
    TDataExchangeFunctions();

    // Opens the job export for the destination when nothing stands in its way and
    // answers true; otherwise, with showError, tells the operator why.
    bool ExportJob(int destination, bool showError);
    // Opens the task report export for the selected task; answers the export result
    // code, 12 when the export window opened or there is nothing to do.
    static int ExportTaskReport();

signals:
    void JobExportSuccess();
    // A job export result code other than success.
    void JobExportFailed(int errorCode);
};

#endif
