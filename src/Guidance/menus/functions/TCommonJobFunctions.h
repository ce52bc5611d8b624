#ifndef TCOMMONJOBFUNCTIONS_H
#define TCOMMONJOBFUNCTIONS_H

#include <QObject>
#include <QString>

class TMessageDialog;

// The job actions that the job menus and the quick-start screens share. It keeps no
// state: every check reads the live job, GPS and controller state when it is called.
class TCommonJobFunctions : public QObject
{
    Q_OBJECT

public:
    explicit TCommonJobFunctions(QObject *parent = nullptr);

    // An "Operation Not Permitted" notice over the main screen that goes once answered.
    static TMessageDialog *ShowNotPermitted(const QString &text);

    // Whether a job is loaded and placed; the reason is always written (empty when so).
    bool IsJobLoaded(QString *reason);
    // Whether a new job may be made now; the reason is written only on refusal.
    bool CanCreateNewJob(QString *reason);
    // Whether prescription maps can be used; the reason is written only on refusal.
    bool IsVRCAvailable(QString *reason);
    // Asks the operator whether to clear the active job and marks a job operation as
    // started; false with the reason when the job may not be cleared now (the reason is
    // always written). The answer follows as one of the two signals.
    bool TryClearJob(QString *reason);

signals:
    void ClearJobWasSuccessful();
    void ClearJobWasNotSuccessful();

public slots:
    // Opens "Headland Options" when the console has it.
    void ShowHeadlandSettingsWindow();
    // Opens the VRC wizard, or tells in a dialog why the loaded job forbids it; false
    // when nothing was opened.
    bool TryShowVRCWizard();

private slots:
    void OnJobClearConfirmed();
};

#endif
