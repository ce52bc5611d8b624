#include "TOperatorConfig.h"

#include "Task.h"

#include <QPointer>
#include <QSet>

namespace TaskElements = TC::Task_data::Elements::Client;

namespace {

const QString Root = QStringLiteral("ISO11783_TaskData");
constexpr int MaxDesignatorLength = 32;
constexpr quint8 Planned = 1;

// The first allocation stamp of an allocation; invalid without one.
template <typename Allocation>
TaskElements::Allocation_stamp FirstStamp(const Allocation &allocation)
{
    return allocation.num_allocation_stamp() > 0 ? allocation.get_allocation_stamp(0) : TaskElements::Allocation_stamp();
}

TaskElements::Allocation_stamp FirstStamp(const TaskElements::Comment_allocation &allocation)
{
    return allocation.num_allocation_stamps() > 0 ? allocation.get_allocation_stamps(0) : TaskElements::Allocation_stamp();
}

// Whether the allocation was planned: its first stamp says so.
template <typename Allocation>
bool IsPlanned(const Allocation &allocation)
{
    const TaskElements::Allocation_stamp stamp = FirstStamp(allocation);
    quint8 type = 0;
    return stamp.valid() && stamp.type().get(type) && type == Planned;
}

// Removes the allocations of one kind that were not planned.
template <typename Allocation>
void RemoveUnplanned(TaskElements::Task &task, int count, Allocation (TaskElements::Task::*get)(int) const)
{
    QList<Allocation> unplanned;
    for (int index = 0; index < count; ++index) {
        const Allocation allocation = (task.*get)(index);
        if (!IsPlanned(allocation))
            unplanned << allocation;
    }
    for (const Allocation &allocation : qAsConst(unplanned))
        task.remove_child(allocation);
}

// name with the suffix, cut so that the whole stays within the designator's length.
QString WithSuffix(const QString &name, int number)
{
    const QString suffix = QStringLiteral("_%1").arg(number);
    return name.left(MaxDesignatorLength - suffix.size()) + suffix;
}

} // namespace

TBaseConfig::TBaseConfig(QObject *parent)
    : TC::Task_data::UI::Config(parent)
{
}

void TBaseConfig::prepare_task(QObject *, const TaskElements::Element &task)
{
    ResetTaskToPlanned(task);
}

void TBaseConfig::ResetTaskToPlanned(const TaskElements::Element &element)
{
    if (!element.valid() || element.GetKind() != TaskElements::Task::Kind)
        return;
    TaskElements::Task task(element);
    while (task.num_time_logs() > 0)
        task.remove_time_log(task.num_time_logs() - 1);
    RemoveUnplanned(task, task.num_device_allocation(), &TaskElements::Task::get_device_allocation);
    RemoveUnplanned(task, task.num_comment_allocations(), &TaskElements::Task::get_comment_allocations);
    RemoveUnplanned(task, task.num_worker_allocation(), &TaskElements::Task::get_worker_allocation);
    RemoveUnplanned(task, task.num_product_allocation(), &TaskElements::Task::get_product_allocation);
    for (int index = task.num_times() - 1; index >= 0; --index) {
        quint8 type = 0;
        if (!(TaskElements::Time(task.get_time(index)).type().get(type) && type == Planned))
            task.remove_time(index);
    }

    QSet<QString> designators;
    const TaskElements::Task_data root = task.get_root();
    for (int index = 0; root.valid() && index < root.num_tasks(); ++index) {
        QString designator;
        root.get_tasks(index).designator().get(designator);
        designators.insert(designator);
    }
    QString current;
    task.designator().get(current);
    designators.insert(current);
    int number = 1;
    QString designator = WithSuffix(current, number);
    while (designators.contains(designator))
        designator = WithSuffix(designator, ++number);
    task.designator().set(designator, true);
    task.status().set(Planned, true);
}

TOperatorConfig::TOperatorConfig(QObject *parent)
    : TBaseConfig(parent)
{
    for (const char *element : {"CCT", "CPC", "CTP", "CTR", "CVT", "FRM", "PDT", "PGP", "PFD", "TSK", "WKR"})
        add_filt_element_list(Root, QLatin1String(element));
    config_filt_element_lists_as_whitelist(Root, true);
    config_filt_attributes_as_whitelist(Root, true);

    const QString designator = QStringLiteral("designator");
    const QString id = QStringLiteral("id");
    config_filt_element_lists_as_whitelist(QStringLiteral("CCL"), true);
    config_filt_attributes_as_whitelist(QStringLiteral("CCL"), true);
    add_filt_attribute(QStringLiteral("CCL"), designator);

    config_filt_element_lists_as_whitelist(QStringLiteral("CCT"), true);
    add_filt_element_list(QStringLiteral("CCT"), QStringLiteral("CCL"));
    config_filt_attributes_as_whitelist(QStringLiteral("CCT"), true);
    add_filt_attribute(QStringLiteral("CCT"), designator);

    config_filt_element_lists_as_whitelist(QStringLiteral("CPC"), true);
    config_filt_attributes_as_whitelist(QStringLiteral("CPC"), true);
    add_filt_attribute(QStringLiteral("CPC"), designator);

    config_filt_attributes_as_whitelist(QStringLiteral("CTP"), true);
    add_filt_attribute(QStringLiteral("CTP"), designator);

    for (const char *element : {"CTR", "CVT", "FRM", "PDT", "PGP"}) {
        config_filt_attributes_as_whitelist(QLatin1String(element), false);
        add_filt_attribute(QLatin1String(element), id);
        if (qstrcmp(element, "PDT") == 0)
            add_filt_attribute(QLatin1String(element), QStringLiteral("value_presentation"));
    }

    config_filt_element_lists_as_whitelist(QStringLiteral("PFD"), true);
    config_filt_attributes_as_whitelist(QStringLiteral("PFD"), true);
    for (const char *attribute : {"designator", "area", "customer", "farm", "crop_type", "crop_variety"})
        add_filt_attribute(QStringLiteral("PFD"), QLatin1String(attribute));

    config_filt_attributes_as_whitelist(TaskElements::Task::Kind, true);
    for (const char *attribute : {"designator", "customer", "farm", "partfield", "worker", "status"})
        add_filt_attribute(TaskElements::Task::Kind, QLatin1String(attribute));
    set_attribute_options(TaskElements::Task::Kind, QStringLiteral("status"), Attribute(true));
    config_filt_element_lists_as_whitelist(TaskElements::Task::Kind, true);
    for (const char *list : {"WAN", "CNN", "DAN", "OTP", "PAN", "DLT", "CAN"})
        add_filt_element_list(TaskElements::Task::Kind, QLatin1String(list));

    config_filt_attributes_as_whitelist(QStringLiteral("WKR"), false);
    add_filt_attribute(QStringLiteral("WKR"), id);
}

// An editor may become a configuration's parent and take it along when it goes; the next
// use then makes a fresh one.
TOperatorConfig *TOperatorConfig::GetInstance()
{
    static QPointer<TOperatorConfig> instance;
    if (!instance)
        instance = new TOperatorConfig;
    return instance;
}

TC::Task_data::UI::Config *GetNewTaskConfig()
{
    static QPointer<TC::Task_data::UI::Config> config;
    if (!config) {
        config = new TC::Task_data::UI::Config;
        config->add_filt_element_list(Root, TaskElements::Task::Kind);
        config->config_filt_element_lists_as_whitelist(TaskElements::Task::Kind, true);
        config->config_filt_attributes_as_whitelist(TaskElements::Task::Kind, true);
        for (const char *attribute : {"designator", "customer", "farm", "partfield", "worker"})
            config->add_filt_attribute(TaskElements::Task::Kind, QLatin1String(attribute));
    }
    return config;
}
