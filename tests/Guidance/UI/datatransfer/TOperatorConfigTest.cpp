/*
 * Checks three things: which elements and attributes the operator configuration shows, what the
 * separate new-task configuration offers, and how a used task is reset to a planned one. The first
 * three tests query the configuration objects handed out by GetInstance and GetNewTaskConfig. The
 * last two build a small task tree in memory, reset a task in it and read the tree back. One test
 * has the shared instance destroyed on purpose, so a pointer to it must not be kept from one test
 * to the next; each test fetches it again.
 */
#include "TOperatorConfig.h"

#include "Task.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace TC::Task_data::Elements::Client;

// What an editor following the operator configuration shows, per element and name.
TEST(TOperatorConfigTest, TheOperatorSeesOnlyTheWhitelistedElementsAndAttributes)
{
    const TOperatorConfig &config = *TOperatorConfig::GetInstance();
    const struct
    {
        const char *element;
        const char *name;
        // Picks the query: true asks element_list_enabled about a list of child elements, false
        // asks attribute_enabled about a single attribute.
        bool list;
        bool shown;
    } cases[] = {
        {"ISO11783_TaskData", "TSK", true, true},
        {"ISO11783_TaskData", "PFD", true, true},
        {"ISO11783_TaskData", "DVC", true, false},
        {"ISO11783_TaskData", "VersionMajor", false, false},
        {"CTR", "id", false, false},
        {"CTR", "designator", false, true},
        {"WKR", "id", false, false},
        {"WKR", "designator", false, true},
        {"PDT", "value_presentation", false, false},
        {"PDT", "designator", false, true},
        {"CVT", "id", false, false},
        {"PGP", "id", false, false},
        {"FRM", "id", false, false},
        {"PFD", "crop_variety", false, true},
        {"PFD", "code", false, false},
        {"PFD", "PLN", true, false},
        {"PFD", "GGP", true, false},
        {"TSK", "status", false, true},
        {"TSK", "default_treatment_zone", false, false},
        {"TSK", "DAN", true, true},
        {"TSK", "CAN", true, true},
        {"TSK", "TLG", true, false},
        {"TSK", "TIM", true, false},
        {"TSK", "TZN", true, false},
        {"CCT", "CCL", true, true},
        {"CCL", "designator", false, true},
        {"CPC", "OTR", true, false},
        // The crop type's lists keep the stack's default.
        {"CTP", "CVT", true, true},
        {"CTP", "id", false, false},
    };
    for (const auto &c : cases) {
        const QString element = QLatin1String(c.element);
        const QString name = QLatin1String(c.name);
        const bool shown = c.list ? config.element_list_enabled(element, name) : config.attribute_enabled(element, name);
        // EXPECT lets the loop go on after a mismatch, so the element and name are streamed to
        // tell which row failed.
        EXPECT_EQ(shown, c.shown) << c.element << " " << c.name;
    }
    // The status attribute has an options entry that makes it editable, while designator has no
    // entry at all.
    EXPECT_TRUE(config.get_attribute_options(Task::Kind, QStringLiteral("status")).editable);
    EXPECT_FALSE(config.has_attribute_options(Task::Kind, QStringLiteral("designator")));
}

TEST(TOperatorConfigTest, TheNewTaskEditorOffersTheTasksNameAndItsLinksOnly)
{
    TC::Task_data::UI::Config *config = GetNewTaskConfig();
    // Both calls must give the same object, so a change made through one pointer would be seen by
    // every later caller.
    ASSERT_EQ(config, GetNewTaskConfig());
    for (const char *attribute : {"designator", "customer", "farm", "partfield", "worker"})
        EXPECT_TRUE(config->is_attribute_shown(Task::Kind, QLatin1String(attribute))) << attribute;
    // The operator configuration shows both status and the DAN list for a task; here they are
    // hidden, so the two configurations must not share these settings.
    EXPECT_FALSE(config->is_attribute_shown(Task::Kind, QStringLiteral("status")));
    EXPECT_FALSE(config->element_list_enabled(Task::Kind, QStringLiteral("DAN")));
    // The root's own modes are not set: all its lists stay.
    EXPECT_TRUE(config->element_list_enabled(QStringLiteral("ISO11783_TaskData"), QStringLiteral("PFD")));
}

// An editor that became the instance's parent takes it along; the next use makes a new one.
TEST(TOperatorConfigTest, TheInstanceOutlivesNoParentThatDestroysIt)
{
    TOperatorConfig *first = TOperatorConfig::GetInstance();
    EXPECT_EQ(first, TOperatorConfig::GetInstance());
    {
        QObject editor;
        // The end of this block destroys editor, and a QObject deletes its children, so first
        // dangles from then on.
        first->setParent(&editor);
    }
    TOperatorConfig *second = TOperatorConfig::GetInstance();
    // Compared with null and not with first, because the new object may be given the address of
    // the deleted one.
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->element_list_enabled(QStringLiteral("ISO11783_TaskData"), QStringLiteral("TSK")));
}

QString Designator(const Task &task)
{
    QString text;
    task.designator().get(text);
    return text;
}

// Adds an ASP child with a start time to an allocation. The type goes into attribute D, "1" for
// planned and "4" for effective; a null type leaves D out. The element is passed by value, yet the
// child lands in the caller's tree.
void Stamp(Element allocation, const char *type)
{
    Element stamp = allocation.create_child(QStringLiteral("ASP"), true);
    stamp.set_attribute(QStringLiteral("A"), QStringLiteral("2026-05-01T08:00:00"));
    if (type)
        stamp.set_attribute(QStringLiteral("D"), QLatin1String(type));
}

TEST(TOperatorConfigTest, AResetTaskKeepsOnlyWhatWasPlannedAndTakesAFreeName)
{
    Task_data root(QStringLiteral("Test"));
    Task task = root.create_tasks(true);
    task.designator().set(QStringLiteral("Spraying"), true);
    task.status().set(Task::Completed, true);
    task.add_time_log(Time_log(1));
    // Of these three device allocations only the one stamped "1" survives; the effective one and
    // the one without a stamp both go.
    Stamp(task.create_device_allocation(true), "1");
    Stamp(task.create_device_allocation(true), "4");
    task.create_device_allocation(true);
    Stamp(task.create_worker_allocation(true), "1");
    // A stamp without a type does not count as planned, so one of the two workers remains.
    Stamp(task.create_worker_allocation(true), nullptr);
    Stamp(task.create_product_allocation(true), "4");
    Stamp(task.create_comment_allocations(true), "1");
    Stamp(task.create_comment_allocations(true), "4");
    // Times carry their type in their own D attribute, with no ASP child. Of the three, only the
    // one with "1" is kept.
    Element planned = task.create_child(Time::Kind, true);
    planned.set_attribute(QStringLiteral("D"), QStringLiteral("1"));
    Element effective = task.create_child(Time::Kind, true);
    effective.set_attribute(QStringLiteral("D"), QStringLiteral("4"));
    task.create_child(Time::Kind, true);

    TOperatorConfig::GetInstance()->prepare_task(nullptr, task);

    EXPECT_EQ(task.num_time_logs(), 0);
    EXPECT_EQ(task.num_device_allocation(), 1);
    EXPECT_EQ(task.num_worker_allocation(), 1);
    EXPECT_EQ(task.num_product_allocation(), 0);
    EXPECT_EQ(task.num_comment_allocations(), 1);
    // ASSERT, because get_time(0) below needs an entry to read.
    ASSERT_EQ(task.num_times(), 1);
    EXPECT_EQ(task.get_time(0).get_attribute(QStringLiteral("D")), QStringLiteral("1"));
    // The suffix is added even though no other task holds the name.
    EXPECT_EQ(Designator(task), QStringLiteral("Spraying_1"));
    EXPECT_EQ(task.status().get(), quint8(Task::Planned));
}

// The suffixes add up within the 32 characters of a designator.
TEST(TOperatorConfigTest, ResetTaskNamesTakeCumulativeSuffixesWithinThirtyTwoCharacters)
{
    const QString long32 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    const struct
    {
        QString designator;
        // Names already taken in the same root. With Spraying_1 and Spraying_1_2 taken, the name
        // grows step by step: Spraying_1, Spraying_1_2, then Spraying_1_2_3, which is free.
        QStringList others;
        QString expected;
    } cases[] = {
        {QStringLiteral("Spraying"), {}, QStringLiteral("Spraying_1")},
        {QStringLiteral("Spraying"), {QStringLiteral("Spraying_1")}, QStringLiteral("Spraying_1_2")},
        {QStringLiteral("Spraying"), {QStringLiteral("Spraying_1"), QStringLiteral("Spraying_1_2")},
         QStringLiteral("Spraying_1_2_3")},
        {long32, {}, long32.left(30) + QStringLiteral("_1")},
        {QString(), {}, QStringLiteral("_1")},
    };
    for (const auto &c : cases) {
        // A fresh root for each row, so names from earlier rows cannot take up a suffix.
        Task_data root(QStringLiteral("Test"));
        for (const QString &other : c.others)
            root.create_tasks(true).designator().set(other, true);
        Task task = root.create_tasks(true);
        // For the empty row the designator is never set, so the result is the suffix alone.
        if (!c.designator.isEmpty())
            task.designator().set(c.designator, true);
        TBaseConfig::ResetTaskToPlanned(task);
        EXPECT_EQ(Designator(task), c.expected) << c.designator.toStdString() << " " << c.others.size();
    }
    // Anything but a task is left alone.
    Task_data root(QStringLiteral("Test"));
    Element field = root.create_child(QStringLiteral("PFD"), true);
    field.set_attribute(QStringLiteral("C"), QStringLiteral("North"));
    TBaseConfig::ResetTaskToPlanned(field);
    EXPECT_EQ(field.get_attribute(QStringLiteral("C")), QStringLiteral("North"));
}

} // namespace
