#include "ScreenGlobals.h"
#include "TIncorrectPowerDown.h"
#include "TLegal.h"
#include "TNH3AcknowledgeDialog.h"
#include "TBrandSpecifics.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace startup_dialogs_test {

namespace {

// Sets the panel size for the test and puts it back afterwards.
class TPanelSize
{
public:
    TPanelSize(int width, int height) : m_Width(SCREEN_WIDTH), m_Height(SCREEN_HEIGHT)
    {
        SCREEN_WIDTH = width;
        SCREEN_HEIGHT = height;
    }
    ~TPanelSize()
    {
        SCREEN_WIDTH = m_Width;
        SCREEN_HEIGHT = m_Height;
    }

private:
    int m_Width;
    int m_Height;
};

TEST(TStartupDialogs, TheStartUpMessagesAre500WideCentredAndAcknowledgedWithOk)
{
    const TPanelSize panel(800, 600);
    std::unique_ptr<TMessageDialog> dialogs[] = {std::make_unique<TIncorrectPowerDown>(nullptr),
                                                 std::make_unique<TNH3AcknowledgeDialog>(nullptr)};
    for (const auto &dialog : dialogs) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->resize(300, 201);
        dialog->SetAdjustOnShow(true);
        dialog->Setup();
        EXPECT_EQ(dialog->width(), 500);
        EXPECT_EQ(dialog->pos(), QPoint(150, (600 - dialog->height()) / 2));
        // A height of 201 centres at 199.5, which truncates to 199.
        EXPECT_EQ(dialog->geometry(), QRect(150, 199, 500, 201));
        EXPECT_FALSE(dialog->GetAdjustOnShow()) << "a show would centre it over its parent instead";

        QSignalSpy ok(dialog.get(), &TMessageDialog::Ok);
        dialog->ShowWindow(true);
        dialog->GetButton(0)->click();
        EXPECT_EQ(ok.count(), 1);
        EXPECT_TRUE(dialog->isHidden());
    }
    EXPECT_EQ(dialogs[0]->GetTitle(), QStringLiteral("Incorrect power down"));
    EXPECT_EQ(dialogs[1]->GetMessage(),
              QStringLiteral("\n\nNH3 is a hazardous substance, ensure personnel are clear of NH3 system before "
                             "applying product.\n\n "));
}

// Without an application object there is no event manager; the notice still goes
// away when acknowledged. The language button opens the language list.
TEST(TLegal, IsAlwaysModalAndAcknowledgedOnceReadToTheEnd)
{
    TLegal legal(nullptr, {QStringLiteral("en"), QStringLiteral("de")});
    EXPECT_EQ(legal.GetSupportedLanguages(), QStringList({QStringLiteral("en"), QStringLiteral("de")}));
    legal.Setup();
    EXPECT_EQ(legal.GetTitle(), QStringLiteral("WARNING"));
    QPushButton *acknowledge = legal.GetButton(0);
    EXPECT_EQ(acknowledge->text(), QStringLiteral("YES"));
    EXPECT_FALSE(acknowledge->isEnabled());
    ASSERT_NE(legal.GetButton(1), nullptr);

    legal.ShowWindow(false);
    EXPECT_TRUE(legal.GetButton(1)->isVisible());
    EXPECT_EQ(legal.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(acknowledge->isEnabled()) << "a text with nothing to scroll is read at once";
    acknowledge->click();
    EXPECT_TRUE(legal.isHidden());
}

// The notice's text is the brand's: a brand with a legal disclaimer has one to read (an
// unknown brand runs as the generic one), a brand without has none, and no brand of this
// console acknowledges with a tick.
TEST(TLegal, TheBrandsWithADisclaimerHaveItsText)
{
    const struct
    {
        int brand;
        bool hasText;
    } brands[] = {{TBrandSpecifics::BrandGeneric, true}, {TBrandSpecifics::BrandBelvor, true},
                  {TBrandSpecifics::BrandPartner, false}, {17, true}};
    for (const auto &row : brands) {
        SCOPED_TRACE(row.brand);
        const TBrandSpecifics brand(0, row.brand, 0);
        EXPECT_EQ(brand.HasLegalDisclaimer(), row.hasText);
        EXPECT_EQ(!brand.GetLegalDisclaimer().isEmpty(), row.hasText);
        EXPECT_FALSE(brand.UseLegalDisclaimerTick());
    }
}

} // namespace

} // namespace startup_dialogs_test
