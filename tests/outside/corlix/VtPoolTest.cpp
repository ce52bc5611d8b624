/*
 * Feeds encoded object pools to Object_pool and checks what it accepts, refuses, stores and shows.
 * Many tests start from the sample pool and append encoded objects: one with an id already present
 * takes the place of the earlier object, one with a new id is added. A transfer goes through add,
 * which takes it as a whole or reports a Pool_error; the set_ calls then alter single values.
 * Painter draws the mask and soft keys from the pool's current state and reports their touchable
 * areas.
 */
#include "Iso_vt_painter.h"
#include "Iso_vt_pool.h"
#include "VtPoolSample.h"

#include <gtest/gtest.h>

namespace {

using namespace Iso::VT;
namespace S = VtPoolSample;

// The id that refers to no object. As a soft key mask it is accepted, where an object of the wrong
// type is refused; as the expected parent of an error it means there is none.
constexpr quint16 None = 0xFFFF;

Object_pool SamplePool()
{
    Object_pool pool;
    // EXPECT and not ASSERT, because ASSERT returns without a value and won't compile in a
    // function that returns one.
    EXPECT_TRUE(pool.add(S::Pool()).ok());
    return pool;
}

// The pool with one object's bytes swapped for others.
QByteArray Replaced(const QByteArray &object)
{
    return S::Pool() + object;
}

} // namespace

TEST(VtPool, TheSamplePoolParsesWithEveryObject)
{
    const Object_pool pool = SamplePool();
    EXPECT_GE(pool.size(), 40);
    ASSERT_NE(pool.working_set(), nullptr);
    EXPECT_EQ(pool.working_set()->at(A::WsActiveMask), S::Mask);
    const Object *keys = pool.find(S::SoftKeys, Soft_key_mask);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->references, (QVector<quint16> {S::KeyPlus, S::KeyAlarm, S::KeyMask}));
    const Object *name = pool.find(S::NameInput, Input_string);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(pool.string_value(*name), QByteArray("North 12")) << "shown from its variable";
    EXPECT_EQ(pool.number_value(*pool.find(S::RateBar)), S::FirstRate);
    // picture_pixels gives one byte a pixel whatever the stored form: here the runs expand to
    // eight pixels of colour 0x0C and eight of 0x0E.
    EXPECT_EQ(Object_pool::picture_pixels(*pool.find(S::RunLengthLogo)),
              QByteArray(8, char(0x0C)) + QByteArray(8, char(0x0E)));
    EXPECT_EQ(Object_pool::picture_pixels(*pool.find(S::Logo)), QByteArray::fromHex("01010101000000000000000001010101"));
}

// A pool cut anywhere is refused with an error, never read past its end.
TEST(VtPool, EveryTruncatedPoolIsRefused)
{
    const QByteArray bytes = S::Pool();
    // Some cuts fall exactly between two objects, where no object is incomplete. These must be
    // refused as well, so running out of bytes can't be the only check.
    for (int size = 1; size < bytes.size(); ++size) {
        Object_pool pool;
        const Pool_error error = pool.add(bytes.left(size));
        ASSERT_FALSE(error.ok()) << "cut at " << size;
        EXPECT_EQ(error.codes, Pool_error::Pool_has_errors);
        // Objects read before the error mustn't stay behind.
        EXPECT_TRUE(pool.isEmpty());
    }
}

TEST(VtPool, DamagedPoolsAreReportedWithTheFaultyObject)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        quint8 poolCodes;
        // The object the error names. For a missing reference this is the id that was looked for:
        // a mask listing child 777 gives object 777, with the mask as parent. For a fault within
        // an object it is that object, with None as parent.
        quint16 object;
        quint16 parent;
    };
    // The short picture is 8 by 8 in monochrome, which needs 8 bytes, and carries 2. The macro
    // entry's bytes 18 63 name macro 0x63. The last object claims 500 bytes and has 5; it has to
    // end the pool, or the bytes after it would be taken for its text.
    const Case cases[] = {
        {"a type this terminal does not know", Replaced(S::Object(5555, 41).U8(0).Encoded()), Pool_error::Not_supported,
         5555, None},
        {"a maker's own type", Replaced(S::Object(5556, 240).Encoded()), Pool_error::Not_supported, 5556, None},
        {"a mask naming a missing child",
         Replaced(S::Object(S::OtherMask, 1).U8(1).U16(None).U8(1).U8(0).Bytes(S::Children({{777, 0, 0}})).Encoded()),
         Pool_error::Unknown_reference, 777, S::OtherMask},
        {"a font reference to a line attribute",
         Replaced(S::Object(S::AlarmText, 11).U16(10).U16(10).U8(1).U16(S::BlackLine).U8(0).U16(None).U8(0).U16(1).Bytes("x").U8(0).Encoded()),
         Pool_error::Other, S::AlarmText, None},
        {"a second working set", Replaced(S::Object(6000, 0).U8(1).U8(1).U16(S::Mask).U8(0).U8(0).U8(0).Encoded()),
         Pool_error::Other, 6000, None},
        {"a picture short of its pixels",
         Replaced(S::Object(S::Logo, 20).U16(8).U16(8).U16(8).U8(0).U8(0).U8(0).U32(2).U8(0).Bytes("ab").Encoded()),
         Pool_error::Other, S::Logo, None},
        {"a macro that does not exist",
         Replaced(S::Object(S::KeyMask, 5).U8(1).U8(3).U8(0).U8(1).Bytes(QByteArray::fromHex("1863")).Encoded()),
         Pool_error::Unknown_reference, 0x63, S::KeyMask},
        {"an object longer than the pool",
         S::Pool() + S::Object(7000, 22).U16(500).Bytes("short").Encoded(), Pool_error::Other, 7000, None},
    };
    for (const Case &entry : cases) {
        Object_pool pool;
        const Pool_error error = pool.add(entry.bytes);
        EXPECT_EQ(error.codes, Pool_error::Pool_has_errors) << entry.what;
        EXPECT_EQ(error.pool_codes, entry.poolCodes) << entry.what;
        EXPECT_EQ(error.object, entry.object) << entry.what;
        EXPECT_EQ(error.parent, entry.parent) << entry.what;
    }
}

// A picture's raw rows each start on a byte: a pool whose picture holds every byte of its
// rows is taken and its pixels read row by row, one a byte short is refused.
TEST(VtPool, APictureNeedsEveryByteOfItsRows)
{
    const struct
    {
        const char *what;
        quint8 format;
        quint16 width;
        QByteArray raw;
        // One byte a pixel, without the padding. In FFC00040, FFC0 gives ten pixels of 1 and drops
        // six bits, and 0040 gives nine of 0 and one of 1. Packed without padding, the 20 pixels
        // would fit in three bytes and the second row would start inside a byte.
        QByteArray pixels;
    } cases[] = {
        {"monochrome, 10 pixels a row of two bytes", 0, 10, QByteArray::fromHex("FFC00040"),
         QByteArray::fromHex("0101010101010101010100000000000000000001")},
        {"16 colours, 4 pixels a row of two bytes", 1, 4, QByteArray::fromHex("12345678"),
         QByteArray::fromHex("0102030405060708")},
        {"16 colours, 3 pixels a row of two bytes", 1, 3, QByteArray::fromHex("12304560"),
         QByteArray::fromHex("010203040506")},
        {"256 colours, a byte a pixel", 2, 3, QByteArray::fromHex("0A0B0C0D0E0F"),
         QByteArray::fromHex("0A0B0C0D0E0F")},
    };
    // Two rows of the width given, no run-length encoding.
    const auto picture = [](quint8 format, quint16 width, const QByteArray &raw) {
        // The length field is taken from raw itself, so the shortened picture is consistent as an
        // object and is refused only for having too few bytes for its rows.
        return S::Object(S::Logo, 20)
            .U16(width)
            .U16(width)
            .U16(2)
            .U8(format)
            .U8(0)
            .U8(0)
            .U32(quint32(raw.size()))
            .U8(0)
            .Bytes(raw)
            .Encoded();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Object_pool pool;
        ASSERT_TRUE(pool.add(Replaced(picture(c.format, c.width, c.raw))).ok());
        const Object *logo = pool.find(S::Logo, Picture_graphic);
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(Object_pool::picture_pixels(*logo).toHex(), c.pixels.toHex());

        Object_pool shortPool;
        const Pool_error error = shortPool.add(Replaced(picture(c.format, c.width, c.raw.chopped(1))));
        EXPECT_EQ(error.codes, Pool_error::Pool_has_errors);
        EXPECT_EQ(error.object, S::Logo);
    }
}

// A later transfer adds and replaces objects; one with an error leaves the pool as it was.
TEST(VtPool, LaterTransfersReplaceObjectsOrLeaveThePoolAlone)
{
    Object_pool pool = SamplePool();
    const int size = pool.size();
    EXPECT_TRUE(pool.add(S::Object(S::RateVariable, 21).U32(700).Encoded()).ok());
    // RateNumber takes its value from RateVariable, so the change is seen through the reference.
    EXPECT_EQ(pool.number_value(*pool.find(S::RateNumber)), 700u);
    EXPECT_EQ(pool.size(), size);

    // The first object alone would be accepted and set 9; type 99 in the second fails the
    // transfer, so the rate has to stay 700.
    EXPECT_FALSE(pool.add(S::Object(S::RateVariable, 21).U32(9).Encoded() + S::Object(8000, 99).Encoded()).ok());
    EXPECT_EQ(pool.number_value(*pool.find(S::RateNumber)), 700u);
    EXPECT_EQ(pool.find(8000), nullptr);
}

TEST(VtPool, ChangesAnswerTheErrorsOfTheirCommands)
{
    Object_pool pool = SamplePool();
    struct Case
    {
        const char *what;
        // Error bits whose meaning depends on the command: 0x02 is a bad value for set_number but
        // an unknown attribute for set_attribute, where a bad value is 0x04.
        quint8 errors;
        quint8 expected;
    };
    // The calls run in order while the array is built, all on one pool, before any result is
    // checked. The order matters to the checks after the loop: the string that is too long comes
    // after "South" and must not overwrite it.
    const Case cases[] = {
        {"numeric value of a variable", pool.set_number(S::RateVariable, 42), 0},
        {"numeric value past an input's maximum", pool.set_number(S::RateInput, S::RateMaximum + 1), 0x02},
        {"list index past its items", pool.set_number(S::ModeList, 2), 0x02},
        {"numeric value of an unknown object", pool.set_number(4242, 1), 0x01},
        {"pointer to a missing object", pool.set_number(S::Pointer, 4242), 0x02},
        {"string that fits", pool.set_string(S::NameVariable, "South"), 0},
        {"string too long", pool.set_string(S::NameVariable, "Far too long"), 0x04},
        {"attribute of an unknown AID", pool.set_attribute(S::RateBar, 40, 1), 0x02},
        {"one-byte attribute given 300", pool.set_attribute(S::RateBar, 3, 300), 0x04},
        {"font reference to a line attribute", pool.set_attribute(S::Title, 4, S::BlackLine), 0x04},
        {"bar colour", pool.set_attribute(S::RateBar, 3, 12), 0},
        {"hiding a container", pool.set_hidden(S::Group, true), 0},
        {"hiding what is no container", pool.set_hidden(S::Title, true), 0x01},
        {"soft keys of a data mask", pool.set_soft_key_mask(S::OtherMask, None), 0},
        {"soft keys that are no soft key mask", pool.set_soft_key_mask(S::Mask, S::Title), 0x02},
        {"moving a child not in the parent", pool.move_child(S::Mask, S::AlarmText, 1, 1, false), 0x02},
        {"list item of a missing object", pool.set_list_item(S::ModeList, 0, 4242), 0x04},
        {"font size 15", pool.set_font(S::SmallFont, 0, 15, 0, 0), 0x04},
    };
    for (const Case &entry : cases)
        EXPECT_EQ(entry.errors, entry.expected) << entry.what;
    // A shorter string is padded with spaces to the object's length.
    EXPECT_EQ(pool.find(S::NameVariable)->text, QByteArray("South   "));
    EXPECT_EQ(pool.find(S::RateBar)->at(A::BarColour), 12u);
    EXPECT_EQ(pool.find(S::Group)->at(A::ContainerHidden), 1u);
}

TEST(VtPool, NumbersShowAsTheirObjectsAsk)
{
    struct Case
    {
        quint32 value;
        qint32 offset;
        float scale;
        int decimals;
        int format;
        int options;
        const char *shown;
    };
    // 250 at scale 0.1 shows 25.0, and 250 with offset -100 shows 150. Option 0x04 blanks a zero.
    // 199 at scale 0.01 is 1.99: with one decimal it rounds to 2.0, while option 0x08 cuts it to
    // 1.9. Format 1 is the exponential form.
    const Case cases[] = {
        {250, 0, 0.1f, 1, 0, 0, "25.0"},     {250, -100, 1.0f, 0, 0, 0, "150"},
        {0, 0, 1.0f, 0, 0, 0x04, ""},        {12345, 0, 1.0f, 2, 1, 0, "1.23e+04"},
        {199, 0, 0.01f, 1, 0, 0x08, "1.9"},  {199, 0, 0.01f, 1, 0, 0, "2.0"},
    };
    for (const Case &entry : cases) {
        const QByteArray bytes = S::Object(1, 12)
                                     .U16(10)
                                     .U16(10)
                                     .U8(0)
                                     .U16(None)
                                     .U8(entry.options)
                                     .U16(None)
                                     .U32(entry.value)
                                     .U32(quint32(entry.offset))
                                     .F32(entry.scale)
                                     .U8(entry.decimals)
                                     .U8(entry.format)
                                     .U8(0)
                                     .U8(0)
                                     .Encoded();
        Object number;
        Pool_error error;
        // Parse_object returns the number of bytes it used, so this also checks that nothing of
        // the object is left over.
        ASSERT_EQ(Parse_object(bytes.constData(), bytes.size(), number, error), bytes.size());
        EXPECT_EQ(Format_number(number, entry.value).toStdString(), entry.shown) << entry.value;
    }
}

// What the sample's mask and soft keys look like where a test can tell for sure.
TEST(VtPool, TheMaskAndSoftKeysAreDrawnWhereThePoolPutsThem)
{
    Object_pool pool = SamplePool();
    QVector<Hit_area> areas;
    const QImage mask = Painter(pool).mask(S::Mask, 480, &areas);
    ASSERT_EQ(mask.size(), QSize(480, 480));
    // The bar is filled in proportion to the rate, in whole pixels. One probe is in the middle of
    // the filled part, the next 20 pixels past its end, where the mask's colour shows.
    const int filled = S::BarWidth * int(S::FirstRate) / int(S::RateMaximum);
    EXPECT_EQ(QColor(mask.pixel(S::BarX + filled / 2, S::BarY + S::BarHeight / 2)), Colour(S::BarColour));
    EXPECT_EQ(QColor(mask.pixel(S::BarX + filled + 20, S::BarY + S::BarHeight / 2)), Colour(S::MaskColour));
    EXPECT_EQ(QColor(mask.pixel(S::ButtonX + 6, S::ButtonY + S::ButtonHeight - 8)), Colour(S::ButtonColour));
    EXPECT_EQ(QColor(mask.pixel(470, 470)), Colour(S::MaskColour));

    QVector<quint16> touchable;
    for (const Hit_area &area : areas)
        touchable.append(area.id);
    // The comparison covers the order as well, and shows that plain output such as the bar gets no
    // area.
    EXPECT_EQ(touchable, (QVector<quint16> {S::Button, S::RateInput, S::NameInput, S::BoomSwitch, S::ModeList}));

    QVector<Hit_area> keyAreas;
    const QImage keys = Painter(pool).soft_keys(S::SoftKeys, QSize(80, 80), 2, 6, &keyAreas);
    // Two columns and six rows of 80-pixel keys give 160 by 480. The second key lies at (0, 80),
    // below the first and not beside it.
    ASSERT_EQ(keys.size(), QSize(160, 480));
    EXPECT_EQ(QColor(keys.pixel(10, 10)), Colour(S::KeyColour));
    ASSERT_EQ(keyAreas.size(), 3);
    EXPECT_EQ(keyAreas[1].id, S::KeyAlarm);
    EXPECT_EQ(keyAreas[1].rect, QRect(0, 80, 80, 80));
    EXPECT_EQ(keyAreas[1].key_code, 2);

    // A hidden container's objects are not drawn; the number follows its variable.
    const QImage before = Painter(pool).mask(S::Mask, 480, nullptr);
    pool.set_number(S::RateVariable, 900);
    const QImage after = Painter(pool).mask(S::Mask, 480, nullptr);
    const QRect number(S::NumberX, S::NumberY, S::NumberWidth, S::NumberHeight);
    // Only the number's rectangle is compared, as the bar changes with the same variable.
    EXPECT_NE(before.copy(number), after.copy(number));
    EXPECT_EQ(QColor(after.pixel(S::BarX + S::BarWidth * 85 / 100, S::BarY + 20)), Colour(S::BarColour));
}

TEST(VtPool, PoolsThatNestInARingDrawWithoutEnd)
{
    // The container is replaced by a visible one whose child is the pointer, and the pointer's
    // value is the container. add accepts this, since both references exist, so drawing itself has
    // to stop the descent; otherwise it would recurse until the stack runs out.
    Object_pool pool = SamplePool();
    // A container holding a pointer to itself.
    ASSERT_TRUE(pool.add(S::Object(S::Group, 3)
                             .U16(200)
                             .U16(100)
                             .U8(0)
                             .U8(1)
                             .U8(0)
                             .Bytes(S::Children({{S::Pointer, 5, 5}}))
                             .Encoded()
                         + S::Object(S::Pointer, 27).U16(S::Group).Encoded())
                    .ok());
    const QImage mask = Painter(pool).mask(S::Mask, 480, nullptr);
    EXPECT_EQ(mask.size(), QSize(480, 480));
}
