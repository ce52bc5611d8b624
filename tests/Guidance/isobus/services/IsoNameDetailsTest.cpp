#include "IsoNameDetails.h"

#include "JIN_name.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The integer form of a NAME built field by field.
quint64 Rawname(const JIN_name::NAME &name)
{
    return JIN_name::RAWNAME(name.bytes()).get_uint64_be();
}

QStringList Values(const IsoNameGroup &group)
{
    QStringList values;
    for (const auto &row : group)
        values.append(row.second);
    return values;
}

TEST(IsoNameGroupLabels, RowCountsAndLabelsOfEveryGroup)
{
    struct SCase
    {
        int group;
        int rows;
        QStringList labels;
    };
    const SCase cases[] = {
        {0, 10, {"Self Configurable", "Industry Group", "Device Class", "Device Class Instance", "Function",
                 "Function Instance", "ECU Instance", "Manufacturer", "Identity Number", "Address"}},
        {1, 6, {"Year", "Cert. Revision", "Cert. #", "Lab ID", "Lab Type", "Protocol Revision"}},
        {2, 3, {"Code", "Brand", "Model"}},
        {3, 6, {"Part #", "Serial #", "Location", "Type", "Manufacturer", "Version"}},
        {4, -1, {}},
        {5, 0, {}},
        {-1, 0, {}},
    };
    for (const SCase &c : cases) {
        EXPECT_EQ(GetIsoNameGroupRowCount(c.group), c.rows) << c.group;
        QStringList labels;
        for (int row = 0; row < c.rows; ++row)
            labels.append(GetIsoNameGroupLabel(c.group, row));
        EXPECT_EQ(labels, c.labels) << c.group;
        // Just outside the fixed rows there is no label.
        EXPECT_TRUE(GetIsoNameGroupLabel(c.group, -1).isEmpty()) << c.group;
        EXPECT_TRUE(GetIsoNameGroupLabel(c.group, qMax(c.rows, 0)).isEmpty()) << c.group;

        const IsoNameGroup made = MakeIsoNameGroup(c.group);
        ASSERT_EQ(made.size(), qMax(c.rows, 0)) << c.group;
        for (int row = 0; row < made.size(); ++row) {
            EXPECT_EQ(made[row].first, c.labels[row]);
            EXPECT_TRUE(made[row].second.isEmpty());
        }
    }
    EXPECT_TRUE(GetIsoNameGroupLabel(4, 0).isEmpty());
}

TEST(IsoNameDetails, GroupZeroShowsEveryNameFieldAndTheAddress)
{
    // Every field distinct, so that a field read from the wrong bits shows.
    const JIN_name::NAME name(2, 5, 6, 128, 19, 3, 231, 0x1FFFFF, true);
    const IsoNameDetails details(Rawname(name), 0x80);
    const JIN_name::RAWNAME raw(name.bytes());

    const QStringList values = Values(details.Group(0));
    ASSERT_EQ(values.size(), 10);
    EXPECT_EQ(values[0], "Yes");
    EXPECT_EQ(values[1], RawnameIndustryGroupText(raw));
    EXPECT_EQ(values[2], RawnameDeviceClassText(raw));
    EXPECT_EQ(values[3], "5");
    EXPECT_EQ(values[4], RawnameFunctionText(raw));
    EXPECT_EQ(values[5], "19");
    EXPECT_EQ(values[6], "3");
    EXPECT_EQ(values[7], RawnameManufacturerText(raw));
    EXPECT_EQ(values[8], "2097151");
    EXPECT_EQ(values[9], "0x80");
    // Group 0 carries values only; the other groups start empty.
    for (const auto &row : details.Group(0))
        EXPECT_TRUE(row.first.isEmpty());
    for (int group = 1; group < IsoNameDetails::GroupCount; ++group)
        EXPECT_TRUE(details.Group(group).isEmpty()) << group;

    // The coded fields come from the NAME itself: another manufacturer reads otherwise.
    const JIN_name::NAME other(2, 5, 6, 128, 19, 3, 232, 0x1FFFFF, false);
    const IsoNameDetails otherDetails(Rawname(other), 0x80);
    EXPECT_NE(otherDetails.Group(0)[7].second, values[7]);
    EXPECT_EQ(otherDetails.Group(0)[0].second, "No");
}

TEST(IsoNameDetails, AddressIsLowerCaseHexWithoutLeadingZeros)
{
    const struct
    {
        quint8 address;
        const char *text;
    } cases[] = {{0x80, "0x80"}, {0xFE, "0xfe"}, {0x00, "0x0"}, {0x0A, "0xa"}};
    IsoNameDetails details;
    for (const auto &c : cases) {
        details.SetAddress(c.address);
        EXPECT_EQ(details.Group(0).value(9).second, c.text);
        EXPECT_EQ(details.Address(), c.address);
    }
}

TEST(IsoNameDetails, ChangingTheAddressRefillsOnlyGroupZero)
{
    const JIN_name::NAME name(2, 0, 6, 128, 0, 0, 231, 42, true);
    IsoNameDetails details(Rawname(name), 0x80);
    IsoNameGroup product = MakeIsoNameGroup(2);
    product[0].second = "code";
    details.SetGroup(2, product);
    details.SetGroup(4, {{"sw 1.0", QString()}});
    const IsoNameDetails before = details;

    details.SetAddress(0x81);
    EXPECT_EQ(details.Group(0)[9].second, "0x81");
    EXPECT_EQ(before.Group(0)[9].second, "0x80"); // a copy keeps its own rows
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(details.Group(0)[row], before.Group(0)[row]) << row;
    for (int group = 1; group < IsoNameDetails::GroupCount; ++group)
        EXPECT_EQ(details.Group(group), before.Group(group)) << group;

    details.SetName(Rawname(JIN_name::NAME(2, 0, 6, 128, 0, 0, 231, 43, true)));
    EXPECT_EQ(details.Group(0)[8].second, "43");
    EXPECT_EQ(details.Group(0)[9].second, "0x81");
    EXPECT_EQ(details.Group(2), product);
}

TEST(IsoNameDetails, IntegerFormPutsTheFirstTransmittedByteFirst)
{
    const JIN_name::RAWNAME raw(QByteArray::fromHex("123456789abcdef0"));
    EXPECT_EQ(RawnameToUInt64(raw), Q_UINT64_C(0x123456789abcdef0));
    EXPECT_EQ(RawnameToUInt64(raw) >> 56, 0x12u);

    // The record built from the integer form holds the same bytes again.
    const IsoNameDetails details(Q_UINT64_C(0x123456789abcdef0), 1);
    EXPECT_EQ(RawnameToUInt64(details.Name()), Q_UINT64_C(0x123456789abcdef0));
    // First byte 0x12, second 0x34, third 0x56: identity number bits 0-20.
    EXPECT_EQ(details.Group(0)[8].second, QString::number(0x163412));
}

} // namespace
