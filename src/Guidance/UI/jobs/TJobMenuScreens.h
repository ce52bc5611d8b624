#ifndef TJOBMENUSCREENS_H
#define TJOBMENUSCREENS_H

#include "TMenuScreens.h"

// The job windows and messages the menu functions show.
class TJobMenuScreens final : public TMenuScreens
{
public:
    TJobExportOptionsScreen *CreateJobExportOptions(QWidget *parent) override;
    TWindow *CreateTaskControllerRestartWarning() override;
    QString JobExportFailureText(int code) override;
};

#endif
