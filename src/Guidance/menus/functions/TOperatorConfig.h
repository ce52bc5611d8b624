#ifndef TOPERATORCONFIG_H
#define TOPERATORCONFIG_H

#include "UI_config.h"

// The console's own task-data editor configuration: a task the editor offers as a new
// one is made a planned task again, stripped of what was recorded, under a name no other
// task of its task data has.
class TBaseConfig : public TC::Task_data::UI::Config
{
    Q_OBJECT

public:
    explicit TBaseConfig(QObject *parent = nullptr);

    void prepare_task(QObject *context, const TC::Task_data::Elements::Client::Element &task) override;
    static void ResetTaskToPlanned(const TC::Task_data::Elements::Client::Element &task);
};

// What the task-data editor offers the operator: the one configuration of the process,
// made on first use.
class TOperatorConfig : public TBaseConfig
{
    Q_OBJECT

public:
    static TOperatorConfig *GetInstance();

private:
    explicit TOperatorConfig(QObject *parent = nullptr);
};

// The one configuration of the new-task editor, made on first use: of a task it offers
// only the designator, customer, farm, partfield and worker.
TC::Task_data::UI::Config *GetNewTaskConfig();

#endif
