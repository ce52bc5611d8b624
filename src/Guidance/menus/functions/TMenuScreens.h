#ifndef TMENUSCREENS_H
#define TMENUSCREENS_H

#include <QString>

class QWidget;
class TJobExportOptionsScreen;
class TWindow;

// The windows the menu functions make of their own, and the texts of the screens they
// show. The screens live above the menus, in the folder that defines these.
namespace MenuScreens {

// A new job report options window.
TJobExportOptionsScreen *CreateJobExportOptions(QWidget *parent);
// A new warning that the task controller restarts, which goes once answered.
TWindow *CreateTaskControllerRestartWarning();
// The operator's text of a job export result code; empty for success.
QString JobExportFailureText(int code);

} // namespace MenuScreens

#endif
