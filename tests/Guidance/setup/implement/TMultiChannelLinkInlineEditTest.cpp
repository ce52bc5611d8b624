#include "TMultiChannelLinkInlineEdit.h"

#include "TSeederGranularSettingsControl.h"
#include "TSeederGranularSettingsDrive.h"
#include "TSeederLiquidSettingsControlValve.h"
#include "TSeederNH3SettingsControlValve.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TMultiChannelLinkInlineEdit, ThePageOwnsItsGroup)
{
    QPointer<TBaseChannelInlineProperty> first = new TSeederGranularSettingsDrive;
    QPointer<TBaseChannelInlineProperty> second = new TSeederGranularSettingsControl;
    {
        TMultiChannelLinkInlineEdit page(nullptr);
        EXPECT_EQ(page.GetGroup(), nullptr);
        page.SetGroup(first);
        page.SetGroup(first);
        EXPECT_FALSE(first.isNull()) << "giving the same group again keeps it";
        page.SetGroup(second);
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(page.GetGroup(), second.data());
    }
    EXPECT_TRUE(second.isNull());
}

TEST(TSeederChannelGroups, EachGroupNamesItsProductLinksAndActiveChannel)
{
    const struct
    {
        std::unique_ptr<TBaseChannelInlineProperty> group;
        int kind;
        int linkParameter;
        int activeChannelParameter;
        bool checkLinksOnShow;
    } cases[] = {
        {std::make_unique<TSeederLiquidSettingsControlValve>(), 1, 16385, 12095, false},
        {std::make_unique<TSeederNH3SettingsControlValve>(), 3, 16395, 12096, false},
        {std::make_unique<TSeederGranularSettingsDrive>(), 2, 16405, 12094, false},
        {std::make_unique<TSeederGranularSettingsControl>(), 2, 16415, 12094, true},
    };
    for (const auto &group : cases) {
        SCOPED_TRACE(group.group->metaObject()->className());
        EXPECT_EQ(group.group->parent(), nullptr);
        EXPECT_EQ(group.group->GetProductKind(), group.kind);
        EXPECT_TRUE(group.group->SupportsChannelLinks());
        EXPECT_EQ(group.group->GetChannelLinkParameter(), group.linkParameter);
        EXPECT_TRUE(group.group->UsesActivePropertyPageParameter());
        EXPECT_EQ(group.group->GetActivePropertyPageParameter(), group.activeChannelParameter);
        EXPECT_EQ(group.group->CheckChannelLinksOnShow(), group.checkLinksOnShow);
    }
}

} // namespace
