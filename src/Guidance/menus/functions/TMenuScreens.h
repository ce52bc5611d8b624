#ifndef TMENUSCREENS_H
#define TMENUSCREENS_H

#include <QString>

class QWidget;
class TJobExportOptionsScreen;
class TWindow;

// The windows the menu functions make of their own, and the texts of the screens they
// show. The screens live above the menus and implement this; the application hands its
// implementation down at start (MenuScreens::Register). Until then this base makes no
// window and has no text.
class TMenuScreens
{
public:
    virtual ~TMenuScreens() = default;

    // A new job report options window.
    virtual TJobExportOptionsScreen *CreateJobExportOptions(QWidget *) { return nullptr; }
    // A new warning that the task controller restarts, which goes once answered.
    virtual TWindow *CreateTaskControllerRestartWarning() { return nullptr; }
    // The operator's text of a job export result code; empty for success.
    virtual QString JobExportFailureText(int) { return QString(); }
};

// The menu functions' calls, on the screens handed down.
namespace MenuScreens {

// The application's screens from now on; null goes back to the base.
void Register(TMenuScreens *screens);

TJobExportOptionsScreen *CreateJobExportOptions(QWidget *parent);
TWindow *CreateTaskControllerRestartWarning();
QString JobExportFailureText(int code);

} // namespace MenuScreens

#endif
