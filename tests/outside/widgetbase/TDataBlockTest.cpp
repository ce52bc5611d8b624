#include "TDataBlock.h"
#include "TSharedPixmapManager.h"
#include "TUnitAbbreviations.h"

#include <QCoreApplication>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

constexpr EUnitsType KilogramsPerHectare = EUnitsType(99);
constexpr EUnitsType Metres = EUnitsType(1);

TEST(DataBlockTest, ValuesAreWrittenInTheirUnitsOrTheirOwnUnitText)
{
    TUnitAbbreviations::Initialize();
    TDataBlock block(nullptr, false);
    block.SetNumberOfDataItems(3);
    block.AddDataItem(0, QStringLiteral("Yield"), QString(), true, EUnitsType(0), QString(), 2, 0, 100.0);
    block.AddDataItem(1, QStringLiteral("Moisture"), QString(), true, EUnitsType(0), QStringLiteral(" %"), 1, 0, 100.0);
    block.AddDataItem(2, QStringLiteral("Width"), QString(), true, Metres, QString(), 1, 0, 100.0);
    block.SetDataItemUnits(0, KilogramsPerHectare);
    block.SetDataItemUnitsContext(0, EUnitsContext(6));
    const struct
    {
        int item;
        double value;
        bool unknown;
        float factor;
        const char *text;
    } cases[] = {
        {0, 12.346, false, 1.0f, "12.35 kg/ha"}, {0, 12.0, false, 0.5f, "6.00 kg/ha"},
        {0, 12.0, true, 1.0f, "----"},          {1, 14.24, false, 1.0f, "14.2 %"},
        {1, 14.26, false, 2.0f, "28.5 %"},      {2, 9.0, false, 1.0f, "9.0 m"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.value);
        block.SetDataItemValue(c.item, c.value, c.unknown, false, QStringLiteral("----"), c.factor);
        EXPECT_EQ(block.GetDataItemText(c.item), QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(block.GetDataItemValue(c.item), c.value);
    }
    // An index outside the items changes nothing and reads as nothing.
    for (int index : {-1, 3}) {
        block.SetDataItemValue(index, 1.0, false, false, QStringLiteral("----"), 1.0f);
        block.SetDataItemTooltip(index, QStringLiteral("tip"));
        EXPECT_TRUE(block.GetDataItemText(index).isEmpty());
        EXPECT_TRUE(block.GetDataItemTooltip(index).isEmpty());
    }
    EXPECT_EQ(block.GetDataItemText(2), QStringLiteral("9.0 m"));
}

// Nine items, the fourth and the eighth hidden: seven rows to show in a block of six.
class DataBlockRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Block.SetNumberOfDataItems(9);
        for (int item = 0; item < 9; ++item) {
            m_Block.AddDataItem(item, QStringLiteral("Item %1").arg(item), QString(), item != 3 && item != 7,
                                EUnitsType(0), QString(), 0, 0, 100.0);
            m_Block.SetDataItemTooltip(item, QStringLiteral("Tip %1").arg(item));
        }
        m_Block.SetMaxVisibleDataItems(6, true);
        m_Block.SetSize(140, 6 * 20 + 4);
    }

    QPoint RowCentre(int row) const { return QPoint(70, 2 + row * 20 + 10); }

    void Drag(int fromRow, int toRow)
    {
        QMouseEvent press(QEvent::MouseButtonPress, RowCentre(fromRow), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, RowCentre(toRow), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_Block, &press);
        QCoreApplication::sendEvent(&m_Block, &move);
    }

    void Wheel(int notches)
    {
        QWheelEvent wheel(QPointF(RowCentre(0)), QPointF(RowCentre(0)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&m_Block, &wheel);
    }

    TDataBlock m_Block {nullptr, true};
};

TEST_F(DataBlockRowsTest, TheShownItemsFillSixRowsAndTheRestScrollIn)
{
    EXPECT_EQ(m_Block.GetVisibleRows(), 6);
    const int top[] = {0, 1, 2, 4, 5, 6};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(m_Block.ItemAt(RowCentre(row)), top[row]) << row;
    EXPECT_EQ(m_Block.ItemAt(QPoint(70, 500)), -1);

    // Dragging up by three rows goes only as far as the last row.
    Drag(4, 1);
    EXPECT_EQ(m_Block.GetFirstVisibleRow(), 1);
    EXPECT_EQ(m_Block.ItemAt(RowCentre(5)), 8);
    Wheel(1);
    EXPECT_EQ(m_Block.GetFirstVisibleRow(), 0);
    Wheel(-5);
    EXPECT_EQ(m_Block.GetFirstVisibleRow(), 1);
    Drag(0, 3);
    EXPECT_EQ(m_Block.GetFirstVisibleRow(), 0);
    EXPECT_EQ(m_Block.GetDataItemTooltip(m_Block.ItemAt(RowCentre(2))), QStringLiteral("Tip 2"));
}

TEST_F(DataBlockRowsTest, WithoutScrollingOrWithFewItemsTheRowsStay)
{
    m_Block.SetMaxVisibleDataItems(6, false);
    Drag(4, 0);
    EXPECT_EQ(m_Block.GetFirstVisibleRow(), 0);

    // The minimum keeps rows for a block of few items.
    TDataBlock few(nullptr, false);
    few.SetNumberOfDataItems(2);
    few.AddDataItem(0, QStringLiteral("One"), QString(), true, EUnitsType(0), QString(), 0, 0, 100.0);
    few.AddDataItem(1, QStringLiteral("Two"), QString(), false, EUnitsType(0), QString(), 0, 0, 100.0);
    few.SetMaxVisibleDataItems(6, true);
    few.SetMinVisibleDataItems(3);
    EXPECT_EQ(few.GetVisibleRows(), 3);
    few.ScrollTo(2);
    EXPECT_EQ(few.GetFirstVisibleRow(), 0);
}

TEST_F(DataBlockRowsTest, EachRowDrawsItsNamedPicture)
{
    QPixmap red(32, 32);
    red.fill(Qt::red);
    TSharedPixmapManager::SetNamedPixmap(QStringLiteral("DataBlockTestRed"), red);
    m_Block.AddDataItem(2, QStringLiteral("Item 2"), QStringLiteral("DataBlockTestRed"), true, EUnitsType(0),
                        QString(), 0, 0, 100.0);
    const QImage image = m_Block.grab().toImage();
    TSharedPixmapManager::RemoveNamedPixmap(QStringLiteral("DataBlockTestRed"));
    const auto isRed = [&](int row) {
        return image.pixelColor(2 + 8, RowCentre(row).y()) == QColor(Qt::red);
    };
    EXPECT_TRUE(isRed(2));
    EXPECT_FALSE(isRed(1));
    EXPECT_FALSE(isRed(3));
}

// A block narrower than its labels and values side by side writes each label whole
// across its row, the value below it; the rows keep to the part of the block its parent
// leaves room for.
TEST(DataBlockLayoutTest, ANarrowBlockWritesEveryLabelWholeAndItsValueInsideTheRoomItHas)
{
    const QStringList labels = {QStringLiteral("Job Average Moisture Content"), QStringLiteral("Job Wet Yield"),
                                QStringLiteral("Totals 1 Dry Harvest Amount")};
    QWidget page;
    page.resize(250, 175);
    TDataBlock block(&page, false);
    block.SetNumberOfDataItems(labels.size());
    for (int item = 0; item < labels.size(); ++item) {
        block.AddDataItem(item, labels[item], QString(), true, EUnitsType(0), QStringLiteral(" kg/ha"), 2, 0, 100.0);
        block.SetDataItemValue(item, 1234.5, false, false, QStringLiteral("----"), 1.0f);
    }
    block.SetMaxVisibleDataItems(6, true);
    block.SetMinVisibleDataItems(6);
    block.SetSize(140, 175);
    block.move(6, 6);
    const QStringList rows = block.ShownRows();
    ASSERT_EQ(rows.size(), labels.size());
    for (int item = 0; item < labels.size(); ++item) {
        SCOPED_TRACE(labels[item].toStdString());
        const QStringList fields = rows[item].split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 4);
        EXPECT_EQ(fields[0], labels[item]);
        EXPECT_EQ(fields[1], QStringLiteral("1234.50 kg/ha"));
        const QStringList area = fields[2].split(QLatin1Char(','));
        const QRect written(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
        EXPECT_TRUE(QRect(0, 0, 140, 175 - 6).contains(written)) << fields[2].toStdString();
    }

    // With room beside the label, label and value share a line, still whole.
    block.SetSize(400, 175);
    for (const QString &row : block.ShownRows())
        EXPECT_FALSE(row.section(QLatin1Char('\t'), 0, 0).endsWith(QChar(0x2026))) << row.toStdString();
}

} // namespace
