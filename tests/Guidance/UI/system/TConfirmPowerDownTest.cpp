#include "TConfirmPowerDown.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(TConfirmPowerDownTest, TheOkButtonConfirms)
{
    TConfirmPowerDown window(nullptr);
    QSignalSpy confirmed(&window, &TConfirmPowerDown::Ok);
    window.GetOkButton()->click();
    EXPECT_EQ(confirmed.count(), 1);
}
