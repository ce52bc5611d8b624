/*
 * Checks the parts of TTaskDataHelper that reach task data elements by a type number or a name:
 * type names, root lists, the products of a prescription and guidance groups. Each test that needs
 * data builds a small root in memory, fills it through the client elements and compares the
 * helper's answer with what the typed getters return or what was put in. The test of refused types
 * also routes Qt's messages into a shared list for a few calls, since those warnings are part of
 * the expected behaviour.
 */
#include "TTaskDataHelper.h"

#include "Task.h"
#include "Treatment_helper.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <limits>

using namespace TC::Task_data::Elements::Client;
using TC::Task_data::Elements::Enhanced::Geo_prescription;
using TC::Task_data::Elements::Enhanced::Geo_product;
using TC::Task_data::Elements::Enhanced::Treatment_helper;

namespace {

// Global because a Qt message handler is a plain function without room for captured state. Clear
// it before installing CollectWarnings, or entries from earlier use would count.
QStringList g_Warnings;

// Keeps warnings only. While it is installed, messages of other types are dropped, as nothing is
// passed on to the previous handler.
void CollectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_Warnings.append(message);
}

TEST(TaskDataElementsTest, EveryTypeHasItsNameAndOthersAreUnknown)
{
    EXPECT_EQ(TTaskDataHelper::GetElementTypeName(0), "Allocation Stamp");
    EXPECT_EQ(TTaskDataHelper::GetElementTypeName(TTaskDataHelper::TypeIso11783TaskData), "ISO11783 Task Data");
    EXPECT_EQ(TTaskDataHelper::GetElementTypeName(41), "Worker Allocation");
    EXPECT_EQ(TTaskDataHelper::GetElementTypeName(43), "External File Reference");
    // 43 is the last named type, so 44 is the first number past the end. The largest unsigned
    // value shows that the upper bound holds for any size of number.
    for (unsigned type : {44u, std::numeric_limits<unsigned>::max()})
        EXPECT_EQ(TTaskDataHelper::GetElementTypeName(type), "Unknown task data XML element type!") << type;
}

TEST(TaskDataElementsTest, TheRootListsAreReachedByType)
{
    Task_data root(QStringLiteral("Belvor Precision Agriculture"));
    for (int i = 0; i < 3; ++i)
        root.create_tasks(true).designator().set(QStringLiteral("Task %1").arg(i), true);
    root.create_external_file_references(true).file_name().set(QStringLiteral("TSK00001"), true);
    root.create_products(true).designator().set(QStringLiteral("Urea"), true);

    EXPECT_EQ(TTaskDataHelper::GetElementCount(root, TTaskDataHelper::TypeTask), 3);
    EXPECT_EQ(TTaskDataHelper::GetElementCount(root, TTaskDataHelper::TypeExternalFileReference), 1);
    EXPECT_EQ(TTaskDataHelper::GetElementCount(root, TTaskDataHelper::TypeWorker), 0);
    // Type and index must lead to the very element the typed getter returns, here the third of
    // three tasks.
    EXPECT_TRUE(TTaskDataHelper::GetElement(root, TTaskDataHelper::TypeTask, 2) == root.get_tasks(2));
    EXPECT_TRUE(TTaskDataHelper::GetElement(root, TTaskDataHelper::TypeProduct, 0) == root.get_products(0));
    // Index 3 is one past the last task and gives an invalid element.
    EXPECT_FALSE(TTaskDataHelper::GetElement(root, TTaskDataHelper::TypeTask, 3).valid());

    // Allocation stamps and unknown types are no root list.
    g_Warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    // The results go into locals and are checked after the old handler is back, so only these
    // three calls run while messages are being collected.
    const bool valid = TTaskDataHelper::GetElement(root, 0, 0).valid();
    const int count = TTaskDataHelper::GetElementCount(root, 0);
    const int unknown = TTaskDataHelper::GetElementCount(root, 44);
    qInstallMessageHandler(previous);
    EXPECT_FALSE(valid);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(unknown, 0);
    // One warning per call, in call order. Type 44 has no name of its own, so its warning quotes
    // the text for unknown types.
    EXPECT_EQ(g_Warnings,
              QStringList({"Can't get element of type: \"Allocation Stamp\"",
                           "Can't get number of elements of type: \"Allocation Stamp\"",
                           "Can't get number of elements of type: \"Unknown task data "
                           "XML element type!\""}));
}

TEST(TaskDataElementsTest, TheRootTypesAreTheFourteenListsInTheirOrder)
{
    QList<int> types = TTaskDataHelper::GetRootElementTypes();
    // Type 43, the external file reference, is not among these, although the root's count by type
    // does serve such references.
    EXPECT_EQ(types, QList<int>({1, 2, 4, 8, 10, 11, 14, 21, 25, 27, 32, 34, 39, 40}));
    // Emptying the caller's list must not shorten what the next call returns.
    types.clear();
    EXPECT_EQ(TTaskDataHelper::GetRootElementTypes().size(), 14) << "a new list every time";
}

TEST(TaskDataElementsTest, GeoProductsAreSelectedByTheKindOfTheirRate)
{
    Task_data root(QStringLiteral("Belvor Precision Agriculture"));
    Task task = root.create_tasks(true);
    Geo_prescription prescription;
    // One DDI per product, by index. The kinds asked for below follow from them: DDI 1 is kind 0,
    // DDI 6 is kind 1 and DDI 11 is kind 3. DDI 6 appears twice so that one kind has two products.
    const quint16 ddis[] = {6, 1, 11, 6};
    for (int i = 0; i < 4; ++i) {
        Product product = root.create_products(true);
        product.id().set(i + 1, true);
        // The third product stays without a designator, which must come back as an empty text.
        if (i != 2)
            product.designator().set(QStringLiteral("Product %1").arg(i + 1), true);
        Geo_product record;
        record.ddi = ddis[i];
        // Different words for each index show whether a record was paired with the wrong product:
        // index 2 must return 102 and 202.
        record.word0 = 100 + i;
        record.word1 = 200 + i;
        record.product = product;
        prescription.products.append(record);
        // One default value for each product keeps the two lists the same length.
        prescription.default_values.append(0);
    }
    Treatment_helper::set_prescription(task, prescription);

    const QList<TTaskDataHelper::SGeoProduct> all = TTaskDataHelper::GetGeoProducts(task);
    ASSERT_EQ(all.size(), 4);
    // Identifiers were set from 1, positions count from 0, so index 2 is PDT3.
    EXPECT_EQ(all[2].Id, "PDT3");
    EXPECT_EQ(all[2].Designator, "");
    EXPECT_EQ(all[2].Index, 2);
    EXPECT_EQ(all[2].ProductWord0, 102u);
    EXPECT_EQ(all[2].ProductWord1, 202u);
    EXPECT_EQ(all[2].Ddi, 11);

    // Collects the Index of each product of one kind. Index remains the position in the whole
    // prescription, not in the filtered list: kind 1 gives 0 and 3, not 0 and 1.
    const auto indexes = [&task](int kind) {
        QList<int> found;
        for (const TTaskDataHelper::SGeoProduct &product : TTaskDataHelper::GetGeoProductsOfKind(task, kind))
            found.append(product.Index);
        return found;
    };
    EXPECT_EQ(indexes(0), QList<int>({1}));
    EXPECT_EQ(indexes(1), QList<int>({0, 3}));
    EXPECT_EQ(indexes(3), QList<int>({2}));
    EXPECT_TRUE(indexes(2).isEmpty());
    EXPECT_TRUE(indexes(4).isEmpty());
    // A task that was never given a prescription has no products.
    EXPECT_TRUE(TTaskDataHelper::GetGeoProducts(root.create_tasks(true)).isEmpty());
}

TEST(TaskDataElementsTest, AGuidanceGroupIsFoundByItsExactDesignator)
{
    Task_data root(QStringLiteral("Belvor Precision Agriculture"));
    Partfield field = root.create_partfields(true);
    const Guidance_group first = TTaskDataHelper::FindOrCreateGuidanceGroup(field, QStringLiteral("North lines"));
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.get_id_as_string(), "GGP1");
    EXPECT_EQ(first.designator().get(), "North lines");
    EXPECT_TRUE(first.designator().is_flag_set_included());
    // The second call with the same designator finds the first group and adds none, so the count
    // below stays at one.
    EXPECT_TRUE(TTaskDataHelper::FindOrCreateGuidanceGroup(field, QStringLiteral("North lines")) == first);
    EXPECT_EQ(field.num_guidance_paths(), 1);

    // Only the case of one letter differs, and that is enough for a second group with the next
    // identifier.
    const Guidance_group other = TTaskDataHelper::FindOrCreateGuidanceGroup(field, QStringLiteral("north lines"));
    EXPECT_FALSE(other == first);
    EXPECT_EQ(other.get_id_as_string(), "GGP2");
    EXPECT_EQ(field.num_guidance_paths(), 2);
}

} // namespace
