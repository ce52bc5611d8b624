#include "TOperatorConfig.h"

#include "Task.h"

#include <QPointer>

TOperatorConfig::TOperatorConfig() = default;

// An editor may become a configuration's parent and take it along when it goes; the next
// use then makes a fresh one.
TOperatorConfig *TOperatorConfig::GetInstance()
{
    static QPointer<TOperatorConfig> instance;
    if (!instance)
        instance = new TOperatorConfig;
    return instance;
}

TC::Task_data::UI::Config *GetNewTaskEditorConfig()
{
    static QPointer<TC::Task_data::UI::Config> config;
    if (!config) {
        config = new TC::Task_data::UI::Config;
        config->set_visible_attributes(TC::Task_data::Elements::Client::Task::Kind,
                                       {QStringLiteral("designator"), QStringLiteral("customer"),
                                        QStringLiteral("farm"), QStringLiteral("partfield"), QStringLiteral("worker")});
    }
    return config;
}
