#include "ScreenGlobals.h"
#include "TCustomizeEditWidget.h"
#include "TDashboard.h"
#include "TDashboardBlock.h"
#include "TEditWidget.h"
#include "TMultiListControl.h"
#include "UIColors.h"

#include <QDate>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

TDashboardBlock::TInfo Element(const QString &label, const QString &text)
{
    TDashboardBlock::TInfo info;
    info.label = label;
    info.text = text;
    info.selected = true;
    return info;
}

// The rows of the picture that hold pixels of the colour.
QVector<int> RowsWith(const QImage &picture, const QColor &colour)
{
    QVector<int> rows;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) == colour) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

TEditItem Choices(const QStringList &options)
{
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    for (const QString &option : options)
        item.Options.append(option);
    item.Maximum = options.size() - 1;
    return item;
}

} // namespace

// Each shown element is a section with its name beside its figure; the figure, in the
// block's own text colour, stays inside the block's frame, also in a single tall section.
TEST(TDashboardBlockFace, NamesEachSectionAndKeepsItsFigureInsideTheFrame)
{
    for (const int elements : {1, 2, 3}) {
        SCOPED_TRACE(elements);
        TDashboardBlock named(160, 60, 86, QStringLiteral("Test"), false);
        TDashboardBlock unnamed(160, 60, 86, QStringLiteral("Test"), false);
        for (int i = 0; i < elements; ++i) {
            named.AppendInfo(Element(QStringLiteral("Area Worked"), QStringLiteral("12.5 ha")));
            unnamed.AppendInfo(Element(QString(), QStringLiteral("12.5 ha")));
        }
        const QImage withNames = named.grab().toImage();
        const QImage withoutNames = unnamed.grab().toImage();
        EXPECT_NE(withNames, withoutNames) << "the elements' names are not drawn";
        const QVector<int> figureRows = RowsWith(withNames, regularTextColor);
        ASSERT_FALSE(figureRows.isEmpty()) << "no figure is drawn";
        EXPECT_GE(figureRows.first(), 2);
        EXPECT_LE(figureRows.last(), named.height() - 3) << "the figure reaches the block's bottom edge";
    }
}

// A row section draws its name only whole, beside a figure that keeps its unit whole:
// a block too narrow for both, or one that keeps its left edge for a picture of its
// own, draws icon and figure, and every row lies inside the block, right of that picture,
// apart from the others.
TEST(TDashboardBlockFace, ARowDrawsItsNameWholeOrNotAtAllAndItsFigureWithItsUnit)
{
    struct SCase
    {
        int width;
        int pictureColumn;
        bool named;
    };
    const SCase cases[] = {{120, 34, false}, {120, 0, false}, {360, 34, true}, {360, 0, true}};
    const QStringList labels = {QStringLiteral("Current Wet Yield"), QStringLiteral("Current Dry Yield"),
                                QStringLiteral("Current Wet Harvested Amount")};
    const QStringList figures = {QStringLiteral("0.00 kg/ha"), QStringLiteral("12.34 t/ha"),
                                 QStringLiteral("0.00 kg")};
    QPixmap icon(34, 34);
    icon.fill(Qt::yellow);
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.pictureColumn);
        TDashboardBlock block(c.width, 64, 75, QStringLiteral("Yield Data"), true);
        block.SetPictureColumn(c.pictureColumn);
        for (int i = 0; i < labels.size(); ++i) {
            TDashboardBlock::TInfo info = TDashboardBlock::MakeInfo(labels[i], i, QString(), icon, figures[i], true);
            info.showGauge = false;
            block.AppendInfo(info);
        }
        const QStringList rows = block.ShownRows();
        ASSERT_EQ(rows.size(), labels.size());
        QRect above;
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList fields = rows[i].split(QLatin1Char('\t'));
            ASSERT_EQ(fields.size(), 4) << rows[i].toStdString();
            EXPECT_EQ(fields[0], c.named ? labels[i] : QString()) << "the name is cut or missing";
            EXPECT_EQ(fields[1], figures[i]) << "the figure is cut";
            const QStringList area = fields[2].split(QLatin1Char(','));
            const QRect drawn(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
            EXPECT_TRUE(block.rect().adjusted(2, 2, -2, -2).contains(drawn)) << fields[2].toStdString();
            EXPECT_GE(drawn.left(), c.pictureColumn) << "the row lies over the block's own picture";
            EXPECT_FALSE(drawn.intersects(above)) << "two rows overlap";
            above = drawn;
        }
    }
}

// The strip lays its blocks out at their own widths, a gap apart, from its left end, and
// shares the room left among them so that the last ends a gap before the strip's end; a
// block that would reach past the end is hidden until there is room again, and a block
// its owner hid stays hidden.
TEST(TDashboardLayout, BlocksSitSideBySideAndFillTheStrip)
{
    TDashboard strip;
    strip.resize(400, 64);
    TDashboardBlock *blocks[] = {new TDashboardBlock(160, 64, 86, QStringLiteral("A"), false),
                                 new TDashboardBlock(38, 64, 86, QStringLiteral("B"), false),
                                 new TDashboardBlock(160, 64, 86, QStringLiteral("C"), false),
                                 new TDashboardBlock(160, 64, 86, QStringLiteral("D"), false)};
    for (int i = 0; i < 4; ++i)
        strip.RegisterBlock(blocks[i], EParamID(13428 + i));
    strip.show();
    const int gap = TDashboard::BlockGap;
    // The shown blocks, each at least its own width, a gap apart from the strip's left
    // end to a gap before its right end.
    const auto expectFilled = [&](std::vector<int> shown, const char *panel) {
        int left = gap;
        const int firstShare = blocks[shown.front()]->width() - blocks[shown.front()]->GetMadeWidth();
        for (int i : shown) {
            EXPECT_EQ(blocks[i]->geometry().topLeft(), QPoint(left, gap)) << panel << " block " << i;
            // The room is shared evenly; the last block takes the odd pixels.
            const int share = blocks[i]->width() - blocks[i]->GetMadeWidth();
            EXPECT_GE(share, firstShare) << panel << " block " << i;
            EXPECT_LT(share, firstShare + int(shown.size())) << panel << " block " << i;
            EXPECT_EQ(blocks[i]->height(), 60);
            left += blocks[i]->width() + gap;
        }
        EXPECT_EQ(left, strip.width()) << panel << ": the strip is not filled";
    };
    strip.LayOutBlocks();
    expectFilled({0, 1, 2}, "400");
    EXPECT_TRUE(blocks[3]->isHidden()) << "a block past the strip's end is drawn over its edge";

    strip.resize(600, 64);
    strip.LayOutBlocks();
    EXPECT_FALSE(blocks[3]->isHidden());
    expectFilled({0, 1, 2, 3}, "600");
    strip.LayOutBlocks();
    expectFilled({0, 1, 2, 3}, "600, laid out again");

    strip.SetBlockVisibility(blocks[1], false);
    strip.LayOutBlocks();
    EXPECT_TRUE(blocks[1]->isHidden());
    expectFilled({0, 2, 3}, "600 without B");
}

// While the dashboard is editable, a tap on a block opens the block's customise list over
// the screen, titled with the block's name: each element's button ticks or clears it,
// within the block's maximum, and Done takes the list back to its block.
TEST(TDashboardCustomize, ATapOnABlockOpensItsListOverTheScreenUntilDone)
{
    QWidget screen;
    screen.resize(800, 480);
    auto *strip = new TDashboard(&screen);
    strip->setGeometry(0, 400, 800, 64);
    auto *block = new TDashboardBlock(160, 64, 86, QStringLiteral("Block"), false);
    auto *other = new TDashboardBlock(160, 64, 86, QStringLiteral("Other"), false);
    for (const char *label : {"Speed", "Rate", "Area"}) {
        TDashboardBlock::TInfo info = Element(QLatin1String(label), QStringLiteral("1"));
        info.selected = false;
        block->AppendInfo(info);
    }
    block->SetBlockName(QStringLiteral("Yield"));
    block->SetMaximumSelection(1);
    strip->RegisterBlock(block, EParamID(13726));
    strip->RegisterBlock(other, EParamID(13727));
    screen.show();
    strip->LayOutBlocks();
    TCustomizeEditWidget *list = block->GetCustomizeEditWidget();
    QSignalSpy finished(list, &TCustomizeEditWidget::EditingFinished);

    QTest::mouseClick(block, Qt::LeftButton, {}, block->rect().center());
    EXPECT_FALSE(list->IsOpen()) << "a dashboard the operator may not edit opens no list";

    strip->SetEditable(true);
    QTest::mouseClick(block, Qt::LeftButton, {}, block->rect().center());
    ASSERT_TRUE(list->IsOpen());
    EXPECT_EQ(strip->GetOpenCustomizeEditor(), list);
    EXPECT_EQ(list->parentWidget(), &screen);
    EXPECT_TRUE(screen.rect().contains(list->geometry()));
    const QStringList texts = [&] {
        QStringList shown;
        for (const QLabel *label : list->findChildren<QLabel *>())
            shown << label->text();
        return shown;
    }();
    EXPECT_EQ(texts, QStringList {QStringLiteral("Yield")});
    ASSERT_NE(list->GetElementButton(2), nullptr);
    EXPECT_EQ(list->GetElementButton(2)->text(), QStringLiteral("Area"));

    list->GetElementButton(1)->click();
    EXPECT_TRUE(block->IsSectionSelected(1));
    list->GetElementButton(2)->click();
    EXPECT_FALSE(block->IsSectionSelected(2)) << "more elements ticked than the block may show";
    EXPECT_FALSE(list->GetElementButton(2)->isChecked());
    list->GetElementButton(1)->click();
    EXPECT_FALSE(block->IsSectionSelected(1));
    list->GetElementButton(2)->click();
    EXPECT_TRUE(block->IsSectionSelected(2));

    // Another block's list replaces the open one, which counts as closed.
    QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(list->parentWidget(), block);
    ASSERT_TRUE(other->GetCustomizeEditWidget()->IsOpen());
    other->GetCustomizeEditWidget()->GetDoneButton()->click();
    EXPECT_FALSE(other->GetCustomizeEditWidget()->IsOpen());
    EXPECT_EQ(strip->GetOpenCustomizeEditor(), nullptr);

    // A block that goes while its list is open takes the list along.
    QTest::mouseClick(block, Qt::LeftButton, {}, block->rect().center());
    ASSERT_TRUE(list->IsOpen());
    QPointer<TCustomizeEditWidget> open(list);
    strip->UnRegisterBlock(block);
    delete block;
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(strip->GetOpenCustomizeEditor(), nullptr);
}

// A block's list offers the dashboard's own list of blocks: a block the operator unticks
// there leaves the strip, and a block that found no room before takes its place.
TEST(TDashboardCustomize, TheBlockListLeavesOutTheBlocksTheOperatorUnticks)
{
    QWidget screen;
    screen.resize(800, 480);
    auto *strip = new TDashboard(&screen);
    strip->setGeometry(0, 400, 400, 64);
    strip->SetEditable(true);
    TDashboardBlock *blocks[] = {new TDashboardBlock(160, 64, 86, QStringLiteral("A"), false),
                                 new TDashboardBlock(160, 64, 86, QStringLiteral("B"), false),
                                 new TDashboardBlock(160, 64, 86, QStringLiteral("C"), false)};
    for (int i = 0; i < 3; ++i)
        strip->RegisterBlock(blocks[i], EParamID(13428 + i));
    screen.show();
    strip->LayOutBlocks();
    ASSERT_TRUE(blocks[2]->isHidden());
    EXPECT_EQ(blocks[2]->objectName(), QStringLiteral("DashboardBlock13430"));

    QTest::mouseClick(blocks[0], Qt::LeftButton, {}, blocks[0]->rect().center());
    TCustomizeEditWidget *own = blocks[0]->GetCustomizeEditWidget();
    ASSERT_TRUE(own->IsOpen());
    QPushButton *more = nullptr;
    for (QPushButton *button : own->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Blocks"))
            more = button;
    ASSERT_NE(more, nullptr);
    more->click();
    EXPECT_FALSE(own->IsOpen());
    TCustomizeEditWidget *list = strip->GetOpenCustomizeEditor();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetElementCount(), 3);
    EXPECT_EQ(list->GetElementLabel(2), QStringLiteral("C"));
    EXPECT_TRUE(list->GetElementState(2)) << "a block without room is still chosen";

    list->GetElementButton(0)->click();
    EXPECT_TRUE(blocks[0]->isHidden());
    EXPECT_FALSE(blocks[2]->isHidden());
    EXPECT_EQ(blocks[1]->x(), TDashboard::BlockGap);
    list->GetDoneButton()->click();
    strip->LayOutBlocks();
    EXPECT_TRUE(blocks[0]->isHidden()) << "the choice holds at the next layout";

    strip->OpenBlockList();
    ASSERT_TRUE(strip->GetOpenCustomizeEditor()->GetElementButton(0));
    strip->GetOpenCustomizeEditor()->GetElementButton(0)->click();
    EXPECT_FALSE(blocks[0]->isHidden());
    EXPECT_TRUE(blocks[2]->isHidden());

    // A dashboard replaced while its list is open takes the list along.
    QPointer<TCustomizeEditWidget> open(strip->GetOpenCustomizeEditor());
    delete strip;
    EXPECT_TRUE(open.isNull());
}

// The layer list shows its offered options, its channel rows and OK and Cancel, and a
// tap on a part runs that part's action.
TEST(TMultiListControlFace, TapsRunTheActionsOfThePartsTapped)
{
    TEditItem options = Choices({QStringLiteral("Grid Lines"), QString(), QStringLiteral("Flag Points")});
    TMultiListControl list(nullptr, options);
    list.SetTitle(QStringLiteral("Map Layers"));
    list.SetChannelList(0, QStringLiteral("Coverage Map"), {0, 1, 2},
                        {QStringLiteral("GPS Quality"), QStringLiteral("Coverage (Left)"), QStringLiteral("Coverage (Right)")},
                        {QStringLiteral("GPS Quality"), QStringLiteral("Coverage (Left)"), QStringLiteral("Coverage (Right)")});
    list.ShowHideButtonControls(0, true);
    list.setSelectedChannel(0, 1);
    list.Place(QPoint(10, 10), QSize(150, 50), QSize(80, SCREEN_HEIGHT), false);
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Map Layers"));
    EXPECT_GE(list.width(), 200) << "too narrow for the channels' names";
    EXPECT_TRUE(list.OptionRect(1).isEmpty()) << "an option without a text is offered";
    EXPECT_LE(list.height(), SCREEN_HEIGHT);

    QSignalSpy toggled(&list, &TMultiListControl::selectionChanged);
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, list.OptionRect(2).center());
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_TRUE(list.IsOptionChecked(2));

    QSignalSpy stepped(&list, &TMultiListControl::SelectedChannel);
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, list.StepRect(0, 1).center());
    ASSERT_EQ(stepped.count(), 1);
    EXPECT_EQ(stepped.at(0).at(1).toInt(), 2);
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, list.StepRect(0, 1).center());
    EXPECT_EQ(stepped.at(1).at(1).toInt(), 0) << "stepping does not go round the list";

    QSignalSpy edited(&list, &TMultiListControl::middleButtonClicked);
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, list.EditRect(0).center());
    EXPECT_EQ(edited.count(), 1);

    // Without its buttons a row only shows its choice.
    list.ShowHideButtonControls(0, false);
    EXPECT_TRUE(list.StepRect(0, -1).isEmpty());

    QSignalSpy confirmed(&list, &TMultiListControl::NewValue);
    QPushButton *ok = nullptr;
    for (QPushButton *button : list.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("OK"))
            ok = button;
    }
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_FALSE(list.isVisible());
}

// A choice list picks the option tapped, accepts it and closes; Cancel closes it without
// a value. It opens as tall as its options, on the screen.
TEST(TEditWidgetChoices, ATappedOptionIsPickedAndAccepted)
{
    TEditWidget picker(nullptr, Choices({QStringLiteral("GPS Quality"), QStringLiteral("Coverage")}));
    picker.Place(QPoint(0, SCREEN_HEIGHT - 20), QSize(100, 30), QSize(80, SCREEN_HEIGHT), false);
    EXPECT_LE(picker.y() + picker.height(), SCREEN_HEIGHT);
    EXPECT_GT(picker.height(), 3 * 30);
    picker.show();
    QSignalSpy picked(&picker, &TEditWidget::selectionChanged);
    QSignalSpy accepted(&picker, &TEditWidget::NewValue);
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(picker.width() / 2, 28 + 34 + 17));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(picker.isVisible());

    picker.show();
    QSignalSpy cancelled(&picker, &TEditWidget::NumberPadCancelled);
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(picker.width() / 2, 28 + 2 * 34 + 17));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(picker.isVisible());
}

// A date or a time of day opens the keypad in its own form; the digits typed fill its
// fields, the separators put in, and OK hands on the day number or the hours; a date that
// does not exist is not taken.
TEST(TEditWidgetKeypad, ADateOrATimeIsTypedInItsFields)
{
    struct SCase
    {
        bool date;
        double value;
        const char *opened;
        const char *typed;
        const char *shown;
        bool taken;
        double handed;
    };
    const double julian2027 = double(QDate(2027, 2, 1).toJulianDay());
    const SCase cases[] = {
        {true, double(QDate(2026, 12, 29).toJulianDay()), "29/12/2026", "01022027", "01/02/2027", true, julian2027},
        {true, double(QDate(2026, 12, 29).toJulianDay()), "29/12/2026", "31022027", "31/02/2027", false, 0.0},
        {false, 9.5, "09:30", "1445", "14:45", true, 14.75},
        {false, 9.5, "09:30", "2561", "25:61", false, 0.0},
    };
    for (const SCase &entry : cases) {
        SCOPED_TRACE(entry.typed);
        TEditItem item;
        item.Kind = TEditItem::NumberKind;
        item.DateEntry = entry.date;
        item.TimeEntry = !entry.date;
        item.Minimum = entry.date ? double(QDate(2012, 1, 1).toJulianDay()) : 0.0;
        item.Maximum = entry.date ? double(QDate(2037, 12, 31).toJulianDay()) : 24.0;
        item.Value = entry.value;
        TEditWidget pad(nullptr, item);
        pad.UseKeypad();
        EXPECT_EQ(pad.GetTypedText(), QString::fromLatin1(entry.opened));
        QSignalSpy handed(&pad, &TEditWidget::NewValue);
        for (const QChar key : QString::fromLatin1(entry.typed))
            pad.PressKey(QString(key));
        EXPECT_EQ(pad.GetTypedText(), QString::fromLatin1(entry.shown));
        pad.PressKey(QStringLiteral("OK"));
        ASSERT_EQ(handed.count(), entry.taken ? 1 : 0);
        if (entry.taken)
            EXPECT_DOUBLE_EQ(handed.at(0).at(0).toDouble(), entry.handed);
    }
}
