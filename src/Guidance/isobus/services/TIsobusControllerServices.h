#ifndef TISOBUSCONTROLLERSERVICES_H
#define TISOBUSCONTROLLERSERVICES_H

#include <QString>

class QObject;
class TAlarmManager;
class TAppFeatures;
class TISO_Manager;
class TJobExportRecord;
class TMMIFunctionRegistry;
class TRemoteAssistanceState;
class TWeatherAPI;

// What the ISOBUS services and the task data ask of the central controller and of the
// objects it holds. The controller installs its implementation while it exists; without
// one (before start-up, during shut-down, in tests that build one part alone) the pointer
// is null and the callers do without.
class TIsobusControllerServices
{
public:
    virtual ~TIsobusControllerServices() = default;

    // The controller's object in the main thread, which parents the ISO manager's
    // main-thread side.
    virtual QObject *GetMainThreadObject() = 0;
    virtual TISO_Manager *GetISOManager() const = 0;
    virtual TAlarmManager *GetAlarmManager() const = 0;
    virtual TAppFeatures *GetFeatures() const = 0;
    virtual TMMIFunctionRegistry *GetFunctionRegistry() const = 0;
    virtual TRemoteAssistanceState *GetRemoteAssistance() const = 0;
    virtual TWeatherAPI *GetWeatherAPI() const = 0;
    virtual bool IsTaskDataEnabled() const = 0;

    // Task data.
    virtual void StoreJob(bool close) = 0;
    virtual void SetActiveTaskData(const QString &client, const QString &farm, const QString &field) = 0;
    // Opens the job in the job controller (made anew when asked); nothing without one.
    virtual void OpenJob(const QString &job, bool newJob) = 0;
    // The job's report as a PDF file; nothing without the logging coordinator.
    virtual void WriteJobReportPdf(const QString &path, const TJobExportRecord &record) = 0;
    // Stores the field's boundaries into the task data; nothing without the boundaries.
    virtual void SaveBoundaries() = 0;
};

extern TIsobusControllerServices *IsobusControllerServices;

#endif
