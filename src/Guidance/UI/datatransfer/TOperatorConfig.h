#ifndef TOPERATORCONFIG_H
#define TOPERATORCONFIG_H

#include "UI_config.h"

// What the task-data editor offers the operator: the one configuration of the process,
// made on first use.
class TOperatorConfig : public TC::Task_data::UI::Config
{
    Q_OBJECT

public:
    static TOperatorConfig *GetInstance();

private:
    TOperatorConfig();
};

// The one configuration of the new-task editor, made on first use: of a task it offers
// only the designator, customer, farm, partfield and worker.
TC::Task_data::UI::Config *GetNewTaskEditorConfig();

#endif
