#include "IsoEcuClassification.h"

#include "ECU.h"

#include <gtest/gtest.h>

namespace {

// An implement's NAME of that device class, as it travels on the bus: byte 6 carries
// the class above its reserved bit.
QByteArray NameOfClass(int deviceClass)
{
    QByteArray name = QByteArray::fromHex("1234A00E84000000");
    name[5] = char(0x80);
    name[6] = char((deviceClass << 1) | 1);
    name[7] = char(0xA0);
    return name;
}

TEST(IsoEcuClassificationTest, TheImplementKindIsTheNamesDeviceClass)
{
    const struct
    {
        int deviceClass;
        int kind;
    } cases[] = {{6, 0}, {5, 1}, {4, 3}, {7, 2}, {0, 2}, {127, 2}};
    for (const auto &c : cases) {
        Implement_control::ECU ecu(NameOfClass(c.deviceClass));
        EXPECT_EQ(GetImplementKindFromEcu(&ecu), c.kind) << "device class " << c.deviceClass;
    }
}

// A pool of a device and one function with these DDIs.
void AddFunction(Implement_control::ECU &ecu, std::initializer_list<quint16> ddis, int type)
{
    ecu.add_device(0, QStringLiteral("Implement"));
    ecu.add_element(1, Implement_control::Element_device, QStringLiteral("Implement"), 0, 0);
    if (type == Implement_control::Element_function)
        ecu.add_element(2, type, QStringLiteral("Function"), 1, 1);
    int objectId = 10;
    for (quint16 ddi : ddis)
        ecu.add_process_data(objectId++, type == Implement_control::Element_function ? 2 : 1, ddi);
}

TEST(IsoEcuClassificationTest, SectionAndRateControlComeFromTheFunctionsProcessData)
{
    const struct
    {
        std::initializer_list<quint16> ddis;
        int type;
        int answer;
        const char *what;
    } cases[] = {
        {{290, 1}, Implement_control::Element_function, 0, "sections and a volume rate"},
        {{305}, Implement_control::Element_function, 1, "sections only"},
        {{6}, Implement_control::Element_function, 2, "a mass rate only"},
        {{11}, Implement_control::Element_device, 2, "a count rate on the device itself"},
        {{2, 7, 141}, Implement_control::Element_function, 3, "actual values only"},
        {{}, Implement_control::Element_function, 3, "nothing"},
    };
    for (const auto &c : cases) {
        Implement_control::ECU ecu(NameOfClass(6));
        AddFunction(ecu, c.ddis, c.type);
        EXPECT_EQ(EcuHasSectionControl(&ecu), c.answer) << c.what;
    }
    EXPECT_EQ(EcuHasSectionControl(nullptr), 3);
}

} // namespace
