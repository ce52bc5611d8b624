#include "TScriptedVncServer.h"
#include "TVncServerStream.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

const auto Word = &TScriptedVncServer::Word;
const auto Rectangle = &TScriptedVncServer::Rectangle;

QByteArray UpdateHead(int rectangles)
{
    return QByteArray(2, '\0') + Word(rectangles);
}

// Cuts the bytes into units as the relay does; -1 as the last unit when they break the
// stream, 0 when they end inside a unit.
std::vector<long> Units(const QByteArray &bytes)
{
    TVncServerStream stream(QSize(1360, 1090));
    std::vector<long> units;
    long at = 0;
    for (;;) {
        const long unit = stream.NextUnit(reinterpret_cast<const unsigned char *>(bytes.constData()) + at,
                                          bytes.size() - at);
        units.push_back(unit);
        if (unit <= 0 || (at += unit) == bytes.size())
            break;
    }
    return units;
}

} // namespace

TEST(TVncServerStreamTest, OnlyWhatTheClientAskedForPassesOneRectangleAtATime)
{
    const QByteArray hextileTile = QByteArray(1, '\x0a') + QByteArray(4, '\x20') + QByteArray(1, '\x02') +
                                   QByteArray(4, '\0');
    const struct
    {
        const char *name;
        QByteArray bytes;
        std::vector<long> units;
    } cases[] = {
        {"raw and copied", UpdateHead(2) + Rectangle(0, 0, 2, 2, 0) + QByteArray(16, 'p') + Rectangle(4, 4, 2, 2, 1) +
                               Word(0) + Word(0),
         {4, 28, 16}},
        {"hextile tile with background and two sub-rectangles", UpdateHead(1) + Rectangle(0, 0, 8, 8, 5) + hextileTile,
         {4, 12 + 10}},
        {"a raw rectangle cut short waits", UpdateHead(1) + Rectangle(0, 0, 2, 2, 0) + QByteArray(15, 'p'), {4, 0}},
        {"the last-rectangle mark ends the update", UpdateHead(0xFFFF) + Rectangle(0, 0, 0, 0, 0xFFFFFF20u) +
                                                        QByteArray(1, '\x02'),
         {4, 12, 1}},
        {"a new desktop size, larger than shown, goes on to be refused there",
         UpdateHead(1) + Rectangle(0, 0, 20000, 20000, 0xFFFFFF21u), {4, 12}},
        {"supported encodings count their bytes twice", UpdateHead(1) + Rectangle(0, 0, 8, 2, 0xFFFE0002u) +
                                                            QByteArray(8, '\0'),
         {4, 20}},
        {"bell, colour map, cut text", QByteArray(1, '\x02') + QByteArray("\x01\0", 2) + Word(0) + Word(1) +
                                           QByteArray(6, 'c') + QByteArray("\x03\0\0\0\0\0\0\x02hi", 10),
         {1, 12, 10}},
        {"the pointer's shape in colour, in two colours, and its place",
         UpdateHead(3) + Rectangle(1, 2, 9, 2, 0xFFFFFF11u) + QByteArray(9 * 2 * 4 + 2 * 2, 's') +
             Rectangle(0, 0, 8, 1, 0xFFFFFF10u) + QByteArray(6 + 2, 'x') + Rectangle(30, 40, 0, 0, 0xFFFFFF18u),
         {4, 12 + 76, 12 + 8, 12}},
        {"a pointer's shape larger than taken", UpdateHead(1) + Rectangle(0, 0, 257, 1, 0xFFFFFF11u), {4, -1}},
        {"a pointer's place beyond the largest desktop", UpdateHead(1) + Rectangle(1361, 0, 0, 0, 0xFFFFFF18u),
         {4, -1}},
        {"an encoding not asked for", UpdateHead(1) + Rectangle(0, 0, 16, 8, 9) + QByteArray("\x7f\xff\xff\xff", 4),
         {4, -1}},
        {"a raw rectangle beyond the largest desktop", UpdateHead(1) + Rectangle(1300, 0, 61, 1, 0), {4, -1}},
        {"a raw rectangle below the largest desktop", UpdateHead(1) + Rectangle(0, 1000, 1, 91, 0), {4, -1}},
        {"a copied rectangle below the largest desktop", UpdateHead(1) + Rectangle(0, 1090, 1, 1, 1), {4, -1}},
        {"a raw rectangle on the largest desktop's last row", UpdateHead(1) + Rectangle(0, 1089, 1, 1, 0) +
                                                                 QByteArray(4, 'p'),
         {4, 16}},
        {"supported encodings whose two counts disagree", UpdateHead(1) + Rectangle(0, 0, 9, 2, 0xFFFE0002u), {4, -1}},
        {"cut text over a megabyte", QByteArray("\x03\0\0\0\0\x10\0\x01", 8), {-1}},
        {"a message type not handled", QByteArray("\x04\0\0\0", 4), {-1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Units(c.bytes), c.units) << c.name;
}

TEST(TVncServerStreamTest, ABrokenStreamStaysBroken)
{
    TVncServerStream stream(QSize(1360, 1090));
    const unsigned char unknown = 0x7e;
    const unsigned char bell = 0x02;
    EXPECT_EQ(stream.NextUnit(&unknown, 1), -1);
    EXPECT_EQ(stream.NextUnit(&bell, 1), -1);
}

// A server may send any number of pointer shapes, each of which the library allocates:
// beyond the shapes a second taken, a shape passes as an empty one, and the next second
// takes its shapes again.
TEST(TVncServerStreamTest, PointerShapesBeyondTheirRateAreEmptied)
{
    TVncServerStream stream(QSize(1360, 1090));
    const int shapes = TVncServerStream::MaxShapesPerSecond + 2;
    const QByteArray shape = Rectangle(3, 4, 16, 16, 0xFFFFFF11u) + QByteArray(16 * 16 * 4 + 2 * 16, 's');
    const auto cut = [&stream](const QByteArray &bytes, qint64 nowMs) {
        return stream.NextUnit(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), nowMs);
    };
    ASSERT_EQ(cut(UpdateHead(shapes + 2), 0), 4);
    std::vector<bool> surplus;
    for (int i = 0; i < shapes; ++i) {
        // A shape cut short is not counted until it is whole.
        ASSERT_EQ(cut(shape.left(shape.size() - 1), 500), 0);
        ASSERT_EQ(cut(shape, 500 + i), shape.size());
        surplus.push_back(stream.IsSurplusShape());
    }
    std::vector<bool> expected(shapes, false);
    expected[shapes - 2] = expected[shapes - 1] = true;
    EXPECT_EQ(surplus, expected);
    ASSERT_EQ(cut(shape, 1499), shape.size());
    EXPECT_TRUE(stream.IsSurplusShape());
    ASSERT_EQ(cut(shape, 1500), shape.size());
    EXPECT_FALSE(stream.IsSurplusShape()) << "a new second takes its shapes";

    const QByteArray head = TVncServerStream::EmptyShapeHead(reinterpret_cast<const unsigned char *>(shape.constData()));
    EXPECT_EQ(head, Rectangle(3, 4, 0, 0, 0xFFFFFF11u));
}
