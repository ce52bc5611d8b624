#ifndef TCOMMONJOBFUNCTIONS_H
#define TCOMMONJOBFUNCTIONS_H

#include <QObject>
#include <QString>

class TMessageDialog;

// The functions of the job menus that several menus share.
class TCommonJobFunctions : public QObject
{
    Q_OBJECT

public:
    explicit TCommonJobFunctions(QObject *parent = nullptr);

public slots:
    // Opens "Headland Options" when the console has it.
    void ShowHeadlandSettingsWindow();

public:
    // Whether a new job may be made now; false with the reason when not.
    // An "Operation Not Permitted" notice over the main screen that goes once answered.
    static TMessageDialog *ShowNotPermitted(const QString &text);
    static bool CanCreateNewJob(QString *reason);
    // Whether prescription maps can be used; false with the reason when not.
    static bool IsVRCAvailable(QString *reason);
    // Opens the VRC wizard, or tells in a dialog why the loaded job forbids it.
    static bool ConfigureVRC();
    // Asks the operator whether to clear the active job; false with the reason when the
    // job may not be cleared now. The answer follows as one of the two signals.
    bool ClearJob(QString *reason);

signals:
    void ClearJobWasSuccessful();
    void ClearJobWasNotSuccessful();

private slots:
    void OnClearJobConfirmed();
    void OnClearJobRefused();
};

#endif
