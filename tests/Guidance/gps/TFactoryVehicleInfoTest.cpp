/*
 * Checks the record that describes a vehicle template, the upward file search that goes with it,
 * and the parameter override that depends on the vehicle type. Templates are compared by profile
 * path but ordered by name, so equality and ordering answer different questions. The search runs
 * on a real temporary folder tree, and the override runs on an in-memory parameter set that shows
 * exactly which values were touched.
 */
#include "TFactoryVehicleInfo.h"

#include "TBaseParamGetter.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A set of parameter values not yet stored anywhere.
class TValueSet : public TBaseParamGetter
{
public:
    // Public so that a test can count the entries and look at their stored types. An id that was
    // never set reads as an invalid QVariant, and setting an id again replaces its value.
    QMap<int, QVariant> values;

    QVariant GetParam(EParamID id) const override { return values.value(id); }
    bool HasParam(EParamID id) const override { return values.contains(id); }
    void SetParam(EParamID id, const QVariant &value) override { values.insert(id, value); }
};

TFactoryVehicleInfo Template(const QString &name, const QString &path)
{
    TFactoryVehicleInfo info;
    info.m_Name = name;
    info.m_ProfilePath = path;
    return info;
}

TEST(TFactoryVehicleInfoTest, ATemplateStartsEmptyAsTypeEightAndTravelsInAVariant)
{
    TFactoryVehicleInfo info;
    EXPECT_TRUE(info.m_Name.isEmpty());
    EXPECT_TRUE(info.m_Make.isEmpty());
    EXPECT_TRUE(info.m_ProfilePath.isEmpty());
    EXPECT_EQ(info.m_VehicleType, 8);

    info = Template(QStringLiteral("Belvor: T7"), QStringLiteral("/drive/Belvor/T7/vehicle.ini"));
    info.m_Make = QStringLiteral("Belvor");
    info.m_VehicleType = 4;
    const QVariant carried = QVariant::fromValue(info);
    EXPECT_STREQ(carried.typeName(), "TFactoryVehicleInfo");
    // The type must also be known to Qt by name, not just through the template functions.
    EXPECT_NE(QMetaType::type("TFactoryVehicleInfo"), QMetaType::UnknownType);
    const TFactoryVehicleInfo back = carried.value<TFactoryVehicleInfo>();
    EXPECT_EQ(back.m_Name, info.m_Name);
    EXPECT_EQ(back.m_Make, info.m_Make);
    EXPECT_EQ(back.m_VehicleType, 4);
    EXPECT_EQ(back.m_ProfilePath, info.m_ProfilePath);
}

// The first two comparisons change only the name and the third changes only the path, so the path
// alone decides equality.
TEST(TFactoryVehicleInfoTest, TemplatesAreTheSameByProfileAndSortByShownText)
{
    EXPECT_TRUE(Template(QStringLiteral("A"), QStringLiteral("/p")) == Template(QStringLiteral("B"), QStringLiteral("/p")));
    EXPECT_FALSE(Template(QStringLiteral("A"), QStringLiteral("/p")) != Template(QStringLiteral("B"), QStringLiteral("/p")));
    EXPECT_TRUE(Template(QStringLiteral("A"), QStringLiteral("/p")) != Template(QStringLiteral("A"), QStringLiteral("/q")));

    std::vector<TFactoryVehicleInfo> list = {
        Template(QStringLiteral("zeta: 2"), QStringLiteral("/3")),
        Template(QStringLiteral("Alpha: 1"), QStringLiteral("/1")),
        Template(QStringLiteral("beta: 1"), QStringLiteral("/2")),
    };
    std::sort(list.begin(), list.end());
    std::vector<QString> names;
    for (const TFactoryVehicleInfo &info : list)
        names.push_back(info.m_Name);
    // The expected order is worked out with the running machine's own locale rather than written
    // down, because where upper-case "Alpha" falls beside "beta" can depend on the locale.
    std::vector<QString> expected = names;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    EXPECT_EQ(names, expected);
    // Equal names are not less than each other, whatever their paths: the path breaks no ties.
    EXPECT_FALSE(Template(QStringLiteral("same"), QStringLiteral("/1")) < Template(QStringLiteral("same"), QStringLiteral("/2")));
}

// The tree is top/Make/Model. brand.png lies both in top and in Make, so a search from Model must
// stop at Make; grand.txt lies only in top and takes two steps up.
TEST(TFactoryVehicleInfoTest, FilesAreFoundInTheNearestFolderUpwards)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString top = root.path();
    const QString make = top + QStringLiteral("/Make");
    const QString model = make + QStringLiteral("/Model");
    ASSERT_TRUE(QDir().mkpath(model));
    ASSERT_TRUE(TestSupport::WriteFile(model + QStringLiteral("/vehicle.ini"), "x"));
    ASSERT_TRUE(TestSupport::WriteFile(top + QStringLiteral("/brand.png"), "x"));
    ASSERT_TRUE(TestSupport::WriteFile(make + QStringLiteral("/brand.png"), "x"));
    ASSERT_TRUE(TestSupport::WriteFile(top + QStringLiteral("/grand.txt"), "x"));

    struct SCase
    {
        const char *what;
        QString start;
        QString fileName;
        bool found;
        QString result;
    };
    // The search goes on above the temporary folder up to the file system root, so this name must
    // exist in none of those folders.
    const QString nowhere = QStringLiteral("agterm-no-such-file-anywhere.xyz");
    const SCase cases[] = {
        {"in the start folder", model, QStringLiteral("vehicle.ini"), true, model + QStringLiteral("/vehicle.ini")},
        {"in the grandparent", model, QStringLiteral("grand.txt"), true, top + QStringLiteral("/grand.txt")},
        {"the nearest of two", model, QStringLiteral("brand.png"), true, make + QStringLiteral("/brand.png")},
        {"from a file, in its folder", model + QStringLiteral("/vehicle.ini"), QStringLiteral("vehicle.ini"), true,
         model + QStringLiteral("/vehicle.ini")},
        {"from a file, upwards", model + QStringLiteral("/vehicle.ini"), QStringLiteral("brand.png"), true,
         make + QStringLiteral("/brand.png")},
        {"nowhere", model, nowhere, false, QStringLiteral("/") + nowhere},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The preset text shows that the result is written on failure too: it then holds the last
        // path tried, the file name directly under the root.
        QString result = QStringLiteral("untouched");
        EXPECT_EQ(FindFileInDirectory(QFileInfo(c.start), result, c.fileName), c.found);
        EXPECT_EQ(result, c.result);
    }
}

// Type 4 turns parameter 12923 from 1.75 into 0.0; types 3, 0 and 8 leave it at 1.75.
TEST(TFactoryVehicleInfoTest, OnlyTheSelfPropelledSprayerTypeChangesTheVehicleGeometry)
{
    for (int type : {4, 3, 0, 8}) {
        SCOPED_TRACE(type);
        TValueSet params;
        params.SetParam(EParamID(12917), type);
        params.SetParam(EParamID(12923), 1.75);
        ApplyImplementTypeOverrides(params, type);
        const QVariant expected = type == 4 ? QVariant(0.0) : QVariant(1.75);
        EXPECT_EQ(params.values.value(12923), expected);
        // The override must store a double, as an integer zero would change the parameter's type
        // for those who read it.
        EXPECT_EQ(params.values.value(12923).userType(), QMetaType::Double);
        // Still two entries: the override adds no parameter of its own, and the next check shows
        // that it leaves the type alone.
        EXPECT_EQ(params.values.size(), 2);
        EXPECT_EQ(params.values.value(12917), QVariant(type));
    }
}

} // namespace
