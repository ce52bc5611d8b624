// The chooser of a detected ECU's profile: its rows, each with its own candidate, and its
// message over the list.
#include "TSelectImplementDialog.h"

#include "TLabel.h"
#include "TListControl.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace select_implement_dialog_test {

namespace {

// Fills in just the name and the path, the two fields these tests tell candidates apart by.
TImplementInfo Implement(const QString &name, const QString &path)
{
    TImplementInfo info;
    info.m_name = name;
    info.m_implementProfilePath = path;
    return info;
}

} // namespace

TEST(TSelectImplementDialog, EachRowCarriesItsOwnCandidateAndAnEmptyListOffersNothing)
{
    TSelectImplementDialog dialog(nullptr);
    QSignalSpy selected(&dialog, &TSelectImplementDialog::ImplementSelected);
    TListControl *list = dialog.GetProfileList();

    // Both candidates bear the same name, so the row's text can't tell them apart; only the path
    // in the row's data can.
    dialog.SetImplementList({Implement(QStringLiteral("Boomer"), QStringLiteral("/i/Boomer/Boomer.ini")),
                             Implement(QStringLiteral("Boomer"), QStringLiteral("/i/Boomer2/Boomer.ini"))});
    ASSERT_EQ(list->GetItemCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(list->GetItemText(row), QStringLiteral("Boomer"));
        const QVariant data = list->GetItemData(row, Qt::UserRole);
        // Asserted before the value is taken, because value() on a variant that can't be converted
        // yields a default-constructed candidate instead of failing.
        ASSERT_TRUE(data.canConvert<TImplementInfo>()) << row;
        EXPECT_EQ(data.value<TImplementInfo>().m_implementProfilePath,
                  row == 0 ? QStringLiteral("/i/Boomer/Boomer.ini") : QStringLiteral("/i/Boomer2/Boomer.ini"));
    }

    // A new list replaces the rows; with none, OK does nothing.
    dialog.SetImplementList({});
    EXPECT_EQ(list->GetItemCount(), 0);
    dialog.ShowWindow(false);
    // Button 0 accepts and button 1 cancels: without a row the first leaves the dialog open and
    // emits nothing, while the second still closes it.
    dialog.GetButton(0)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(selected.count(), 0);
    dialog.GetButton(1)->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TSelectImplementDialog, TheMessageWrapsAnywhereAboveTheList)
{
    TSelectImplementDialog dialog(nullptr);
    dialog.SetImplementList({Implement(QStringLiteral("Boomer"), QStringLiteral("/i/Boomer/Boomer.ini"))});
    dialog.ShowWindow(false);
    TLabel *label = dialog.GetMessageLabel();
    EXPECT_TRUE(label->IsWrapAnywhere());
    EXPECT_TRUE(label->font().bold());
    for (const int width : {600, 160}) {
        SCOPED_TRACE(width);
        // A widget can't be resized below its minimum size, so the limit is lifted for the width
        // of 160 to take effect.
        dialog.setMinimumSize(0, 0);
        dialog.resize(width, 400);
        const QWidget *area = label->parentWidget();
        // The label takes the height its text needs at the area's full width, and the list gets
        // what is left below it, with no gap or overlap.
        EXPECT_EQ(label->geometry(), QRect(0, 0, area->width(), label->heightForWidth(area->width())));
        EXPECT_EQ(dialog.GetProfileList()->geometry(),
                  QRect(0, label->height(), area->width(), area->height() - label->height()));
    }
    // A narrow label needs more lines; a word longer than the line still breaks.
    EXPECT_GT(label->heightForWidth(60), label->heightForWidth(600));
    // Wrapping between words alone would keep this text on one line at both widths, so a greater
    // height at 60 than at 2000 shows a break inside the word.
    label->setText(QStringLiteral("Averyveryverylongprofilenamewithoutanyspace"));
    EXPECT_GT(label->heightForWidth(60), label->heightForWidth(2000));
}

} // namespace select_implement_dialog_test
