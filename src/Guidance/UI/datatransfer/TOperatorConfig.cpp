#include "TOperatorConfig.h"

#include "Task.h"

TOperatorConfig::TOperatorConfig() = default;

TOperatorConfig *TOperatorConfig::GetInstance()
{
    // Editors may become its parent; a parentless one lives to the end of the process.
    static TOperatorConfig *instance = new TOperatorConfig;
    return instance;
}

TC::Task_data::UI::Config *GetNewTaskEditorConfig()
{
    static TC::Task_data::UI::Config *config = [] {
        auto *made = new TC::Task_data::UI::Config;
        made->set_visible_attributes(TC::Task_data::Elements::Client::Task::Kind,
                                     {QStringLiteral("designator"), QStringLiteral("customer"), QStringLiteral("farm"),
                                      QStringLiteral("partfield"), QStringLiteral("worker")});
        return made;
    }();
    return config;
}
