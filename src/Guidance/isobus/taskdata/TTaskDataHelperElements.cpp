/*
 * Gives access to task data elements by numeric type and gathers a task's geo products and a
 * partfield's guidance groups. For the root's lists, RootList turns a type into a pair of
 * functions, one fetching an element and one counting, which GetElement and GetElementCount then
 * call. Types without a root list produce a warning and an empty result instead of a failure. The
 * product and guidance methods work directly on the task or partfield they are given.
 */
#include "TTaskDataHelper.h"

#include "Treatment_helper.h"

#include <QDebug>

using TC::Task_data::Elements::Client::Element;
using TC::Task_data::Elements::Client::Guidance_group;
using TC::Task_data::Elements::Client::Partfield;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;
using TC::Task_data::Elements::Enhanced::Treatment_helper;

namespace {

// Indexed by the type number, so the order is fixed: 0 is Allocation Stamp and 43, the last, is
// External File Reference. A name inserted or moved shifts the names of the types after it.
const char *const ElementTypeNames[] = {
    "Allocation Stamp",
    "Coded Comment",
    "Coded Comment Group",
    "Coded Comment List Value",
    "Colour Legend",
    "Colour Range",
    "Comment Allocation",
    "Connection",
    "Crop Type",
    "Crop Variety",
    "Cultural Practice",
    "Customer",
    "Data Log Trigger",
    "Data Log Value",
    "Device",
    "Device Allocation",
    "Device Element",
    "Device Object Reference",
    "Device Process Data",
    "Device Property",
    "Device Value Presentation",
    "Farm",
    "Grid",
    "ISO11783 Task Data",
    "Linestring",
    "Operation Technique",
    "Operation Technique Reference",
    "Partfield",
    "Point",
    "Polygon",
    "Position",
    "Process Data Variable",
    "Product",
    "Product Allocation",
    "Product Group",
    "Task",
    "Time",
    "Time Log",
    "Treatment Zone",
    "Value Presentation",
    "Worker",
    "Worker Allocation",
    "External File Contents",
    "External File Reference",
};

// The root's list of a type: one element by index, and its length.
struct SRootList {
    // Plain function pointers, which the lambdas of ROOT_LIST can become because they capture
    // nothing; the root is passed in on each call.
    Element (*get)(const Task_data &, int);
    int (*count)(const Task_data &);
};

// Pastes the list's name into both accessors: ROOT_LIST(farms) calls get_farms and num_farms.
// Wrapping the result in Element gives the differently typed lists one common signature.
#define ROOT_LIST(name)                                                                                                \
    SRootList                                                                                                          \
    {                                                                                                                  \
        [](const Task_data &root, int index) { return Element(root.get_##name(index)); },                              \
            [](const Task_data &root) { return root.num_##name(); }                                                    \
    }

// Returns false and leaves list untouched for a type that has no list at the root, so callers must
// check the result before calling through list.
bool RootList(unsigned type, SRootList &list)
{
    using T = TTaskDataHelper;
    switch (type) {
    case T::TypeCodedComment:
        list = ROOT_LIST(comments);
        return true;
    case T::TypeCodedCommentGroup:
        list = ROOT_LIST(comment_groups);
        return true;
    case T::TypeColourLegend:
        list = ROOT_LIST(colour_legends);
        return true;
    case T::TypeCropType:
        list = ROOT_LIST(crop_types);
        return true;
    case T::TypeCulturalPractice:
        list = ROOT_LIST(cultural_practises);
        return true;
    case T::TypeCustomer:
        list = ROOT_LIST(customers);
        return true;
    case T::TypeDevice:
        list = ROOT_LIST(devices);
        return true;
    case T::TypeFarm:
        list = ROOT_LIST(farms);
        return true;
    case T::TypeOperationTechnique:
        list = ROOT_LIST(operational_techniques);
        return true;
    case T::TypePartfield:
        list = ROOT_LIST(partfields);
        return true;
    case T::TypeProduct:
        list = ROOT_LIST(products);
        return true;
    case T::TypeProductGroup:
        list = ROOT_LIST(product_groups);
        return true;
    case T::TypeTask:
        list = ROOT_LIST(tasks);
        return true;
    case T::TypeValuePresentation:
        list = ROOT_LIST(value_presentations);
        return true;
    case T::TypeWorker:
        list = ROOT_LIST(workers);
        return true;
    case T::TypeExternalFileReference:
        list = ROOT_LIST(external_file_references);
        return true;
    default:
        return false;
    }
}

#undef ROOT_LIST

} // namespace

QString TTaskDataHelper::GetElementTypeName(unsigned type)
{
    // As type is unsigned, a negative number converted to it becomes very large and ends at the
    // fallback text too, never in front of the table.
    if (type < sizeof(ElementTypeNames) / sizeof(ElementTypeNames[0]))
        return QString::fromLatin1(ElementTypeNames[type]);
    return QStringLiteral("Unknown task data XML element type!");
}

QList<int> TTaskDataHelper::GetRootElementTypes()
{
    // Tasks and external file references are not in this list, although GetElement and
    // GetElementCount accept both types.
    return {TypeCodedComment,
            TypeCodedCommentGroup,
            TypeColourLegend,
            TypeCropType,
            TypeCulturalPractice,
            TypeCustomer,
            TypeDevice,
            TypeFarm,
            TypeOperationTechnique,
            TypePartfield,
            TypeProduct,
            TypeProductGroup,
            TypeValuePresentation,
            TypeWorker};
}

Element TTaskDataHelper::GetElement(const Task_data &taskData, unsigned type, int index)
{
    // Starts with null pointers, which is why the failed lookup has to return before list is used.
    SRootList list {};
    if (!RootList(type, list)) {
        qWarning().noquote() << "Can't get element of type:" << QStringLiteral("\"%1\"").arg(GetElementTypeName(type));
        return Element();
    }
    // The index is handed on unchecked; GetElementCount for the same type gives its upper bound.
    return list.get(taskData, index);
}

int TTaskDataHelper::GetElementCount(const Task_data &taskData, unsigned type)
{
    SRootList list {};
    if (!RootList(type, list)) {
        qWarning().noquote() << "Can't get number of elements of type:"
                             << QStringLiteral("\"%1\"").arg(GetElementTypeName(type));
        return 0;
    }
    return list.count(taskData);
}

QList<TTaskDataHelper::SGeoProduct> TTaskDataHelper::GetGeoProducts(const Task &task)
{
    QList<SGeoProduct> products;
    const Treatment_helper helper(task);
    for (int index = 0; index < helper.num_geo_products(); ++index) {
        const auto record = helper.product(index);
        SGeoProduct product;
        product.Id = record.product.get_id_as_string();
        record.product.designator().get(product.Designator);
        // The position within the helper's products, kept so that a product can still be addressed
        // there after the list has been filtered.
        product.Index = index;
        product.ProductWord1 = record.word1;
        product.Ddi = quint16(record.ddi);
        product.ProductWord0 = record.word0;
        products.append(product);
    }
    return products;
}

QList<TTaskDataHelper::SGeoProduct> TTaskDataHelper::GetGeoProductsOfKind(const Task &task, int kind)
{
    quint16 ddi = 0;
    // Each supported kind stands for one DDI. Other numbers, 2 among them, give an empty list
    // without the task being read.
    switch (kind) {
    case 0:
        ddi = 1;
        break;
    case 1:
        ddi = 6;
        break;
    case 3:
        ddi = 11;
        break;
    default:
        return {};
    }
    QList<SGeoProduct> products = GetGeoProducts(task);
    // Removing entries does not renumber the rest: of products with the DDIs 1, 6 and 1, kind 0
    // leaves two, with Index 0 and 2.
    products.erase(std::remove_if(products.begin(), products.end(),
                                  [ddi](const SGeoProduct &product) { return product.Ddi != ddi; }),
                   products.end());
    return products;
}

Guidance_group TTaskDataHelper::FindOrCreateGuidanceGroup(Partfield partfield, const QString &designator)
{
    for (int index = 0; index < partfield.num_guidance_paths(); ++index) {
        const Guidance_group group = partfield.get_guidance_paths(index);
        QString name;
        // A group without a designator never matches, and of several with the same designator the
        // first is taken.
        if (group.designator().get(name) && name == designator)
            return group;
    }
    // Reached only when no group matched, so repeated calls with one designator keep using a
    // single group. The new one is already part of the partfield and has just its id and
    // designator set here.
    Guidance_group group = partfield.create_guidance_paths(true);
    group.id().set(group.get_element_man().get_free_uid(QStringLiteral("GGP"), false), true);
    group.designator().set(designator, true);
    group.designator().set_flag_included(true);
    return group;
}
