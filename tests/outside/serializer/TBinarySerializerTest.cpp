#include "TBinarySerializer.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(TBinarySerializer, ValuesComeBackInTheirOrderAndType)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TBinarySerializer writer(&buffer);
    writer.WriteVersion(1);
    writer.Write(true);
    writer.Write(-7);
    writer.Write(0.1f);
    writer.Write(52.123456789);

    buffer.seek(0);
    TBinarySerializer reader(&buffer);
    int version = 0;
    bool flag = false;
    int number = 0;
    float zoom = 0.0f;
    double latitude = 0.0;
    EXPECT_TRUE(reader.ReadVersion(version));
    EXPECT_TRUE(reader.Read(flag));
    EXPECT_TRUE(reader.Read(number));
    EXPECT_TRUE(reader.Read(zoom));
    EXPECT_TRUE(reader.Read(latitude));
    EXPECT_EQ(version, 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, -7);
    EXPECT_EQ(zoom, 0.1f);
    EXPECT_EQ(latitude, 52.123456789);
    // Past the end a read fails and leaves its target alone.
    EXPECT_FALSE(reader.Read(number));
    EXPECT_EQ(number, -7);
}

TEST(TBinarySerializer, AValueOfAnotherTypeIsNotTaken)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TBinarySerializer writer(&buffer);
    writer.Write(3);
    writer.Write(4);
    buffer.seek(0);
    TBinarySerializer reader(&buffer);
    double value = 9.0;
    EXPECT_FALSE(reader.Read(value));
    EXPECT_EQ(value, 9.0);
    // The reader has lost its place: nothing after is taken either.
    int number = 0;
    EXPECT_FALSE(reader.Read(number));
    EXPECT_EQ(number, 0);
}

TEST(TBinarySerializer, AnEmptyStreamHasNoVersion)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    TBinarySerializer reader(&buffer);
    int version = 5;
    EXPECT_FALSE(reader.ReadVersion(version));
    EXPECT_EQ(version, 5);
}
