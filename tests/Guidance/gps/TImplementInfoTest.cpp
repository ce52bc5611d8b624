/*
 * Checks the value type that describes an implement or vehicle profile, and the functions that
 * fill a parameter set with defaults or ISO name values. Those functions write into a TLocalParams
 * the caller passes, so each case starts with a fresh set and looks both at what was written and
 * at the ids that must stay absent. The ISO function defaults also depend on the process-wide
 * feature set, which ScopedFeatures installs and removes.
 */
#include "FeatureQueries.h"
#include "TImplementInfo.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QVariant Param(const TLocalParams &params, int id)
{
    return params.GetParam(EParamID(id));
}

// Installs a feature set of the test's own for its lifetime.
class ScopedFeatures
{
public:
    ScopedFeatures() { SetAppFeatures(&features); }
    // Goes back to no feature set, not to the one before, so these objects must not be nested.
    ~ScopedFeatures() { SetAppFeatures(nullptr); }
    // The installed pointer names this object's own member, and a copy's destructor would remove
    // the set while this object still lives.
    ScopedFeatures(const ScopedFeatures &) = delete;
    ScopedFeatures &operator=(const ScopedFeatures &) = delete;

    TAppFeatures features;
};

TImplementInfo Info(const QString &name, const QString &path)
{
    TImplementInfo info;
    info.m_name = name;
    info.m_implementProfilePath = path;
    return info;
}

} // namespace

TEST(TImplementInfoTest, DefaultIsAnImplementProfileWithNothingSet)
{
    const TImplementInfo info;
    EXPECT_EQ(info.m_kind, 5);
    EXPECT_TRUE(info.m_name.isEmpty());
    EXPECT_TRUE(info.m_implementProfilePath.isEmpty());
    EXPECT_TRUE(info.m_vehicleProfilePath.isEmpty());
    EXPECT_TRUE(info.m_templatePath.isEmpty());
    // Neither object has a profile path, and two empty paths compare equal.
    const TImplementInfo copy(info);
    EXPECT_TRUE(copy == info);
}

// The source is changed after each copy. If the sets were shared, the copy would read 1 instead of
// 4 for parameter 0, and the assigned object would read 0 instead of 4 for 12917.
TEST(TImplementInfoTest, CopiesCarryIndependentParameterSets)
{
    TImplementInfo info = Info(QStringLiteral("Sprayer"), QStringLiteral("/profiles/sprayer.ini"));
    info.m_kind = 4;
    info.m_vehicleProfilePath = QStringLiteral("/profiles/vehicle.ini");
    info.m_templatePath = QStringLiteral("/templates/sp.ini");
    info.m_implementParams.SetParam(EParamID(0), 4);
    info.m_vehicleParams.SetParam(EParamID(12917), 4);

    TImplementInfo copy(info);
    info.m_implementParams.SetParam(EParamID(0), 1);

    EXPECT_EQ(copy.m_name, QStringLiteral("Sprayer"));
    EXPECT_EQ(copy.m_kind, 4);
    EXPECT_EQ(copy.m_vehicleProfilePath, QStringLiteral("/profiles/vehicle.ini"));
    EXPECT_EQ(copy.m_templatePath, QStringLiteral("/templates/sp.ini"));
    EXPECT_EQ(Param(copy.m_implementParams, 0), QVariant(4));
    EXPECT_EQ(Param(copy.m_vehicleParams, 12917), QVariant(4));

    TImplementInfo assigned;
    assigned = copy;
    copy.m_vehicleParams.SetParam(EParamID(12917), 0);
    EXPECT_EQ(Param(assigned.m_vehicleParams, 12917), QVariant(4));
}

// Names A and B with one path are equal, while x.ini and X.ini under one name are not, so the path
// is compared with its case.
TEST(TImplementInfoTest, EqualityByProfilePathOrderByName)
{
    EXPECT_TRUE(Info(QStringLiteral("A"), QStringLiteral("/p/x.ini")) == Info(QStringLiteral("B"), QStringLiteral("/p/x.ini")));
    EXPECT_TRUE(Info(QStringLiteral("A"), QStringLiteral("/p/x.ini")) != Info(QStringLiteral("A"), QStringLiteral("/p/X.ini")));

    // By the console's collation (the system's language; Qt fixes it for the process at
    // the first comparison, so a test cannot switch it), not by code points.
    QList<TImplementInfo> infos = {Info(QStringLiteral("banana"), {}), Info(QStringLiteral("Cherry"), {}),
                                   Info(QStringLiteral("apple"), {})};
    std::sort(infos.begin(), infos.end());
    QStringList expected = {QStringLiteral("banana"), QStringLiteral("Cherry"), QStringLiteral("apple")};
    // By code points Cherry would come first, as capital letters sort before small ones. Working
    // out the expected order with the same comparison keeps the test valid in whatever language it
    // runs.
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    QStringList names;
    for (const TImplementInfo &info : infos)
        names << info.m_name;
    EXPECT_EQ(names, expected);
}

TEST(TImplementInfoTest, TravelsInVariantsUnderItsName)
{
    // The lookups by name come before fromValue, which would itself register the type and so hide
    // a missing registration.
    EXPECT_NE(QMetaType::type("TImplementInfo"), int(QMetaType::UnknownType));
    EXPECT_NE(QMetaType::type("QList<TImplementInfo>"), int(QMetaType::UnknownType));
    const QVariant wrapped = QVariant::fromValue(Info(QStringLiteral("Seeder"), QStringLiteral("/p/s.ini")));
    EXPECT_EQ(wrapped.value<TImplementInfo>().m_name, QStringLiteral("Seeder"));
}

// Parameter 5 takes the front flag, 4 the rigid flag and 3 the hitch point. Type 3 is the one with
// front set, and type 1 the one with hitch point 2.
TEST(TImplementInfoTest, ImplementTypeDefaults)
{
    struct TCase
    {
        unsigned int type;
        bool front;
        bool rigid;
        int hitchPoint;
    };
    const TCase cases[] = {
        {0, false, true, 1}, {1, false, false, 2}, {2, false, false, 1}, {3, true, false, 1}, {4, false, true, 1},
    };
    for (const TCase &c : cases) {
        TLocalParams params;
        ApplyImplementTypeDefaults(params, c.type);
        EXPECT_EQ(Param(params, 5), QVariant(c.front)) << c.type;
        EXPECT_EQ(Param(params, 4), QVariant(c.rigid)) << c.type;
        EXPECT_EQ(Param(params, 3), QVariant(c.hitchPoint)) << c.type;
    }
    // Types above 4 write none of the three parameters, up to the largest unsigned value, which is
    // also what -1 turns into when converted.
    for (unsigned int type : {5u, 6u, 0xFFFFFFFFu}) {
        TLocalParams params;
        ApplyImplementTypeDefaults(params, type);
        EXPECT_FALSE(params.HasParam(EParamID(3)) || params.HasParam(EParamID(4)) || params.HasParam(EParamID(5)))
            << type;
    }
}

// Function 1 writes 1 to parameter 9131 when feature 72 is enabled, and 2 when it is disabled or
// no feature set exists.
TEST(TImplementInfoTest, ISOFunctionDefaults)
{
    {
        TLocalParams params;
        ApplyISOFunctionDefaults(params, 1);
        EXPECT_EQ(Param(params, 9131), QVariant(2)) << "no feature set";
    }
    // Installed only here, because the block above needs the state without a set.
    ScopedFeatures features;
    {
        TLocalParams params;
        ApplyISOFunctionDefaults(params, 1);
        EXPECT_EQ(Param(params, 9131), QVariant(2));
    }
    features.features.SetEnabled(EFeature(72), true);
    {
        TLocalParams params;
        ApplyISOFunctionDefaults(params, 1);
        EXPECT_EQ(Param(params, 9131), QVariant(1));
    }
    {
        // Function 6 writes its own two parameters and leaves 9131 absent, although feature 72 is
        // still enabled.
        TLocalParams params;
        ApplyISOFunctionDefaults(params, 6);
        EXPECT_EQ(Param(params, 6565), QVariant(17));
        EXPECT_EQ(Param(params, 6580), QVariant(0));
        EXPECT_FALSE(params.HasParam(EParamID(9131)));
    }
    for (int function : {0, 2, 5, 7}) {
        TLocalParams params;
        ApplyISOFunctionDefaults(params, function);
        EXPECT_FALSE(params.HasParam(EParamID(9131)) || params.HasParam(EParamID(6565))
                     || params.HasParam(EParamID(6580)))
            << function;
    }
}

// A name of 0 is stored like another, but a last argument with all bits set leaves 6567 as it was,
// which the text planted there shows. With only the low byte cleared the value is written.
TEST(TImplementInfoTest, ISONameAsUnsigned64BitValues)
{
    TLocalParams params;
    params.SetParam(EParamID(6567), QStringLiteral("untouched"));
    SetISONameParams(params, 0, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(Param(params, 6566), QVariant::fromValue<quint64>(0));
    EXPECT_EQ(Param(params, 6567), QVariant(QStringLiteral("untouched")));

    const quint64 name = 0xA00E840000E0C350ull; // top bit set: would be negative as signed
    SetISONameParams(params, name, 0xFFFFFFFFFFFFFF00ull);
    EXPECT_EQ(Param(params, 6566).toULongLong(), name);
    // The type is checked too, since toULongLong would turn a signed value with the same bits into
    // the same number.
    EXPECT_EQ(Param(params, 6566).userType(), int(QMetaType::ULongLong));
    EXPECT_EQ(Param(params, 6567).toULongLong(), 0xFFFFFFFFFFFFFF00ull);
}

// Copying adds to the target and does not replace it: parameter 4, which the source lacks, is
// still there afterwards.
TEST(TImplementInfoTest, LocalParamsCopyToWritesEveryValue)
{
    TLocalParams source;
    source.SetParam(EParamID(3), 2);
    source.SetParam(EParamID(6566), QVariant::fromValue<quint64>(7));
    TLocalParams target;
    target.SetParam(EParamID(4), true);
    source.CopyTo(target);
    EXPECT_EQ(Param(target, 3), QVariant(2));
    EXPECT_EQ(Param(target, 6566).toULongLong(), 7u);
    EXPECT_EQ(Param(target, 4), QVariant(true));
}
