/*
 * Builds and runs a settings page whose rows come from a property group, with rows behind them
 * that let tanks share settings. A link is one number: 0 for the tank's own settings, k for those
 * of tank k, so channel c is written as c + 1. RestoreSettings reads the links into m_linkValues,
 * RefreshProperties turns them into shown, locked and offered rows, OnFinishedEditing records an
 * edit, and StoreSettings writes what m_changedRows names. The group must be set before
 * setProperties runs, and the link rows must be built before anything calls LinkRow. ValidateLinks
 * works on the stored parameters instead of m_linkValues.
 */
#include "TMultiChannelLinkInlineEdit.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TBaseChannelInlineProperty.h"
#include "TMessageDialog.h"
#include "TScreen.h"

#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ImplementFunctionParam = 6564;
// Zero-based, so tanks 1 to 9. The link of all tanks follows at index 9, both in m_linkValues and
// as an offset from m_linkParamBase.
constexpr int LastChannel = 8;
constexpr int AllChannelsLink = 9;
constexpr int LinkCount = 10;
// The active page is the zero-based channel, and -1 on the link tab. Tab buttons are counted one
// higher: button 0 is the link tab and button c + 1 is channel c.
constexpr int LinkPage = -1;

// The ECU channel type the page edits, by product kind and implement function (0
// sprayer, 1 spreader, 4 seeder; the others as a sprayer without a product).
int WantedChannelType(int kind, int function)
{
    // The function matters for kinds 1 and 2 alone: kind 2 with function 1 gives 4, while kind 3
    // gives 8 whatever the function is.
    switch (kind) {
    case 1: return function == 0 ? 0 : function == 4 ? 7 : 2;
    case 2: return function == 0 ? 2 : function == 1 ? 4 : function == 4 ? 6 : 2;
    case 3: return 8;
    default: return 2;
    }
}

void MakeLinkRow(TEditProperty &row, const QString &label, int tanks, const QString &icon)
{
    row = TEditProperty();
    row.Label = label;
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    // The position of an option is the link value itself, so "Custom Settings" has to stay first.
    // With 3 tanks the row has four options, and Value 2 means the settings of tank 2.
    row.Options.append(TMultiChannelLinkInlineEdit::tr("Custom Settings"));
    for (int tank = 1; tank <= tanks; ++tank)
        row.Options.append(TMultiChannelLinkInlineEdit::tr("Use settings from tank %1").arg(tank));
    row.Minimum = 0;
    row.Maximum = tanks;
    row.Step = 1;
    row.Value = 0;
    row.ReferenceValue = 0;
    GPSSetupRows::SetIcons(row, {icon});
}

} // namespace

TMultiChannelLinkInlineEdit::TMultiChannelLinkInlineEdit(QWidget *parent)
    : TImplementInlineEdit(parent, 0)
    , m_messageDialog(new TMessageDialog(MainScreen, tr("Error"), QString(), TMessageDialog::OkDialog, false, QPixmap()))
{
}

// The group has no parent: each re-creation of the screens would leave one behind.
TMultiChannelLinkInlineEdit::~TMultiChannelLinkInlineEdit()
{
    delete m_group;
    // The dialog is a child of the main screen, so deleting the page would not remove it. If the
    // main screen has gone first, the QPointer is null and the delete does nothing.
    delete m_messageDialog.data();
}

TMessageDialog *TMultiChannelLinkInlineEdit::GetMessageDialog() const
{
    return m_messageDialog.data();
}

void TMultiChannelLinkInlineEdit::SetGroup(TBaseChannelInlineProperty *group)
{
    // Giving the same group again must not delete it, or the page would keep a dangling pointer.
    if (group != m_group)
        delete m_group;
    m_group = group;
}

// Links are kept for nine tanks: a larger count in the configuration would index past them.
int TMultiChannelLinkInlineEdit::ChannelCount() const
{
    return std::min(ConsoleParam(ChannelCountParam).toInt(), LastChannel + 1);
}

bool TMultiChannelLinkInlineEdit::Matches(int channel) const
{
    // The list stays empty when the configuration has fewer than two channels; every channel then
    // answers false.
    return channel >= 0 && channel < int(m_channelMatches.size()) && m_channelMatches[std::size_t(channel)];
}

void TMultiChannelLinkInlineEdit::setProperties()
{
    if (!m_group)
        return;
    // A repeated call must not connect twice, or one signal would refresh the page several times.
    connect(m_group, &TBaseChannelInlineProperty::SignalRefreshProperty, this,
            &TMultiChannelLinkInlineEdit::RefreshProperties, Qt::UniqueConnection);
    // BuildLinkRows reads the product kind, so it is set first.
    m_productKind = m_group->GetProductKind();
    m_rows = m_group->GetProperties();
    // The link rows are added before the array is handed to the base, because resizing the vector
    // can move its storage.
    if (m_group->SupportsChannelLinks())
        BuildLinkRows();
    TInlineEdit::setProperties(m_rows.data(), int(m_rows.size()));
}

void TMultiChannelLinkInlineEdit::BuildLinkRows()
{
    m_linkParamBase = m_group->GetLinkParameterBase();
    const int n = ChannelCount();
    if (n < 2)
        return;
    const int wanted = WantedChannelType(m_productKind, ConsoleParam(ImplementFunctionParam).toInt());
    // For example, wanted type 2 and channel types 2, 4, 2 give true, false, true: two matches,
    // enough for link rows. With a single match there is no tank to share with.
    m_channelMatches.assign(std::size_t(n), false);
    int matching = 0;
    for (int c = 0; c < n; ++c) {
        m_channelMatches[std::size_t(c)] = ConsoleParam(ChannelTypeParam + c).toInt() == wanted;
        matching += m_channelMatches[std::size_t(c)] ? 1 : 0;
    }
    if (matching < 2)
        return;
    m_hasGeneralTab = true;
    m_firstLinkRow = int(m_rows.size());
    // With 5 group rows and 3 tanks the size becomes 9: row 5 links all tanks and rows 6 to 8
    // belong to tanks 1 to 3.
    m_rows.resize(std::size_t(m_firstLinkRow + n + 1));
    // This reference is valid only after the resize, which may reallocate the rows.
    TEditProperty &all = LinkRow(0);
    MakeLinkRow(all, tr("Settings for all tanks"), n, QStringLiteral("LinkAllTankSettings"));
    for (int k = 1; k <= n; ++k)
        all.OptionsAvailable.setAt(k, Matches(k - 1));
    for (int k = 1; k <= n; ++k) {
        TEditProperty &row = LinkRow(k);
        // A tank of another type keeps a hidden row, so that row m_firstLinkRow + k still belongs
        // to tank k.
        if (!Matches(k - 1)) {
            row.Shown = false;
            continue;
        }
        MakeLinkRow(row, tr("Settings for Tank %1").arg(k), n, QStringLiteral("LinkTankSettings"));
        row.OptionsAvailable = all.OptionsAvailable;
        // A tank cannot borrow from itself; its own settings are option 0.
        row.OptionsAvailable.setAt(k, false);
    }
    m_hasLinkRows = true;
}

void TMultiChannelLinkInlineEdit::RestoreSettings()
{
    if (m_group)
        m_group->RestoreChannel(GetActivePropertyPage());
    if (m_hasLinkRows) {
        m_linkValues.assign(LinkCount, 0);
        for (int index = 0; index < LinkCount; ++index) {
            const int link = ConsoleParam(m_linkParamBase + index).toInt();
            // A link no tank answers to is the tank's own settings.
            m_linkValues[std::size_t(index)] = link >= 0 && link <= LastChannel + 1 ? link : 0;
        }
    }
    // Values just read are not edits. StoreSettings does nothing until a row is entered here
    // again.
    m_changedRows.clear();
    TImplementInlineEdit::RestoreSettings();
    RefreshProperties();
}

void TMultiChannelLinkInlineEdit::RefreshProperties()
{
    const int page = GetActivePropertyPage();
    if (m_group) {
        const std::vector<TEditProperty> rows = m_group->GetChannelProperties(page);
        // A group answering another number of rows would overwrite link rows or leave old ones
        // standing, so nothing is copied.
        if (m_hasLinkRows && int(rows.size()) != m_firstLinkRow)
            return;
        const std::size_t groupRows = m_hasLinkRows ? rows.size() : std::min(rows.size(), m_rows.size());
        for (std::size_t row = 0; row < groupRows; ++row)
            m_rows[row] = rows[row];
    }
    if (m_hasLinkRows) {
        // The group can ask for a refresh before RestoreSettings has read the links; indexing the
        // empty list would be out of bounds.
        if (m_linkValues.empty())
            return;
        bool offered = true;
        int shownButtons = 0;
        for (int button = 0; button < GetNumberOfTabBarButtons(); ++button)
            shownButtons += IsTabBarButtonVisible(button) ? 1 : 0;
        if (shownButtons == 1 && IsTabBarButtonVisible(0)) {
            SetTabBarButtonVisibility(0, false);
            offered = false;
        } else {
            SetTabBarButtonVisibility(0, true);
        }
        const bool linkTab = page == LinkPage && offered;
        const int allLink = m_linkValues[AllChannelsLink];
        // A link of all tanks overrules the single links. With 3 the tank rows are hidden, but
        // their values stay in m_linkValues and show again once it returns to 0.
        const bool ownSettings = allLink == 0;
        const int n = std::min(ChannelCount(), int(m_channelMatches.size()));
        TEditProperty &all = LinkRow(0);
        all.Shown = linkTab;
        all.Value = allLink;
        for (int c = 0; c < n; ++c) {
            if (!Matches(c))
                continue;
            TEditProperty &row = LinkRow(c + 1);
            row.Shown = linkTab && ownSettings;
            row.Value = m_linkValues[std::size_t(c)];
            // Unlocks the row first, as the rules below only lock; otherwise a tank that lent its
            // settings once would stay locked.
            row.Enabled = true;
        }
        if (linkTab) {
            for (int c = 0; c < n; ++c) {
                if (!Matches(c))
                    continue;
                // A tank whose tab is hidden cannot be chosen as lender in any row.
                const bool tabShown = IsTabBarButtonVisible(c + 1);
                all.OptionsAvailable.setAt(c + 1, tabShown);
                if (!tabShown) {
                    LinkRow(c + 1).Shown = false;
                    for (int k = 1; k <= n; ++k)
                        LinkRow(k).OptionsAvailable.setAt(c + 1, false);
                }
            }
        }
        if (ownSettings) {
            for (int c = 0; c < n; ++c) {
                if (!Matches(c))
                    continue;
                TEditProperty &row = LinkRow(c + 1);
                bool linkable = false;
                for (int option = 1; option <= int(row.Maximum); ++option)
                    linkable = linkable || row.OptionsAvailable.value(option);
                // A tank that lends its settings may not borrow, which prevents chains: if tank 1
                // uses tank 2, the row of tank 2 is locked.
                const int lender = m_linkValues[std::size_t(c)];
                if (!linkable)
                    row.Enabled = false;
                else if (lender > 0 && lender <= n)
                    LinkRow(lender).Enabled = false;
            }
        }
        // A tank that shows another tank's settings cannot change them here.
        if (page != LinkPage && page >= 0 && page <= LastChannel) {
            // With all tanks on tank 3, page 0 is locked (3 is not 1) and page 2 stays editable.
            // The copy of the group's rows at the start of each refresh undoes the lock when the
            // link is gone.
            const bool borrowed = (allLink > 0 && allLink != page + 1) ||
                                  (ownSettings && m_linkValues[std::size_t(page)] != 0);
            if (borrowed) {
                for (int row = 0; row < m_firstLinkRow; ++row)
                    m_rows[std::size_t(row)].Enabled = false;
            }
        }
    }
    TImplementInlineEdit::RefreshProperties();
}

double TMultiChannelLinkInlineEdit::OnFinishedEditing()
{
    // Row and old value are taken before the base runs, since its refresh rewrites the row. When
    // nothing is being edited the row is -1, and neither branch below applies.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const TEditProperty *edited = GetProperty(row);
    const double before = edited ? edited->Value : 0.0;
    // The base's refresh has shown the group's and the links' values again: the edit is
    // the value the base answers.
    const double value = TImplementInlineEdit::OnFinishedEditing();
    const bool changed = edited && value != before;
    const int whole = int(std::trunc(value));
    if (m_hasLinkRows && row >= m_firstLinkRow && !m_linkValues.empty()) {
        const int k = row - m_firstLinkRow;
        if (k == 0) {
            m_linkValues[AllChannelsLink] = whole;
            if (changed)
                m_changedRows.insert(row);
        } else if (whole > 0 && whole <= LastChannel + 1 && m_linkValues[std::size_t(whole - 1)] != 0) {
            // The chosen lender borrows itself: tank 3 picks tank 1 while tank 1 uses tank 2. The
            // value is not recorded, and the refresh below puts the former choice back.
            if (m_messageDialog) {
                m_messageDialog->SetTitle(tr("Error"));
                m_messageDialog->SetMessage(tr("Cannot link Tank %1 settings to an already linked tank.").arg(k));
                m_messageDialog->ShowWindow(true);
            }
        } else if (k - 1 < LinkCount) {
            m_linkValues[std::size_t(k - 1)] = whole;
            if (changed)
                m_changedRows.insert(row);
        }
        RefreshProperties();
    } else if (row >= 0 && (!m_hasLinkRows || row < m_firstLinkRow) && m_group) {
        if (changed)
            m_changedRows.insert(row);
        // The group gets the value at once; it is stored later, by StoreSettings.
        m_group->SetPropertyValue(GetActivePropertyPage(), row, float(value));
    }
    return value;
}

void TMultiChannelLinkInlineEdit::StoreSettings()
{
    const int page = GetActivePropertyPage();
    if (!m_group || m_changedRows.isEmpty())
        return;
    // Works on a copy, so the same edits are not stored again by the next call.
    const QSet<int> changed = m_changedRows;
    m_changedRows.clear();
    if (!m_hasLinkRows) {
        m_group->StoreChannel(page, false, 0);
    } else if (m_linkValues.empty()) {
        return;
    } else if (page != LinkPage) {
        // An edit reaches every tank that uses the edited tank's settings.
        const int allLink = m_linkValues[AllChannelsLink];
        const int n = std::min(ChannelCount(), int(m_channelMatches.size()));
        for (int c = 0; c < n && c <= LastChannel; ++c) {
            if (!Matches(c))
                continue;
            // If page 1 was edited and tank 1 has link 2, channels 0 and 1 are both stored.
            if (c == page || allLink == page + 1 || (allLink == 0 && m_linkValues[std::size_t(c)] == page + 1))
                m_group->StoreChannel(c, false, 0);
        }
    } else {
        const int allLink = m_linkValues[AllChannelsLink];
        const int n = std::min(ChannelCount(), int(m_channelMatches.size()));
        if (changed.contains(m_firstLinkRow)) {
            GPSSetupRows::SetParam(m_linkParamBase + AllChannelsLink, allLink);
            for (int c = 0; allLink > 0 && c < n; ++c) {
                // With link 2, each other tank offered in this row is stored with channel 1 as its
                // source. With 0 only the parameter is written.
                if (LinkRow(0).OptionsAvailable.value(c + 1) && c != allLink - 1)
                    m_group->StoreChannel(c, true, allLink - 1);
            }
        }
        // Single links are not written while one link covers all tanks.
        if (allLink != 0)
            return;
        for (int c = 0; c < n && c <= LastChannel; ++c) {
            if (!Matches(c) || !changed.contains(m_firstLinkRow + c + 1))
                continue;
            const int link = m_linkValues[std::size_t(c)];
            GPSSetupRows::SetParam(m_linkParamBase + c, link);
            // Going back to link 0 writes the parameter alone and copies nothing.
            if (link > 0)
                m_group->StoreChannel(c, true, link - 1);
        }
    }
}

void TMultiChannelLinkInlineEdit::showEvent(QShowEvent *event)
{
    // The rows must exist before the test of m_hasLinkRows and before ValidateLinks touches them.
    SetupIfRequired();
    BuildRowsIfRequired();
    if (m_hasLinkRows && m_group && m_group->ValidateLinksOnShow())
        ValidateLinks();
    TImplementInlineEdit::showEvent(event);
}

void TMultiChannelLinkInlineEdit::ValidateLinks()
{
    QString message;
    bool someRefused = false;
    const int n = std::min(ChannelCount(), int(m_channelMatches.size()));
    const bool filtered = m_group->UsesChannelTabFilter();
    const auto allowed = [&](int c) { return Matches(c) && (!filtered || m_group->IsChannelTabAllowed(c)); };
    const auto removeLink = [&](int from, int to) {
        // Removes a link only if it points at exactly this tank; links to others stay.
        if (ConsoleParam(m_linkParamBase + from).toInt() != to + 1)
            return;
        GPSSetupRows::SetParam(m_linkParamBase + from, 0);
        message += tr("Link between tanks %1 and %2 removed.").arg(from + 1).arg(to + 1) + QLatin1Char('\n');
    };
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            if (!allowed(a) || !allowed(b))
                continue;
            // Each pair is asked once and the answer used both ways. If channels 0 and 2 are
            // refused, tank 1 loses option 3 and tank 3 loses option 1, along with any stored link
            // between them.
            const bool linkable = m_group->CanLinkChannels(a, b);
            LinkRow(a + 1).OptionsAvailable.setAt(b + 1, linkable);
            LinkRow(b + 1).OptionsAvailable.setAt(a + 1, linkable);
            if (!linkable) {
                someRefused = true;
                removeLink(a, b);
                removeLink(b, a);
            }
        }
    }
    // One refused pair locks the row for all tanks, since a common lender would have to suit each
    // of them.
    LinkRow(0).Enabled = !someRefused;
    if (someRefused && ConsoleParam(m_linkParamBase + AllChannelsLink).toInt() != 0) {
        GPSSetupRows::SetParam(m_linkParamBase + AllChannelsLink, 0);
        message = tr("All Tanks link removed.");
    }
    if (!message.isEmpty() && m_messageDialog) {
        m_messageDialog->SetTitle(tr("Invalid Tank Links"));
        m_messageDialog->SetMessage(message);
        m_messageDialog->ShowWindow(true);
    }
}

bool TMultiChannelLinkInlineEdit::validate()
{
    // A page without a group has nothing to check and passes.
    return !m_group || m_group->ValidateChannel(GetActivePropertyPage());
}

bool TMultiChannelLinkInlineEdit::SafeToCloseWindow()
{
    return TImplementInlineEdit::SafeToCloseWindow() && (!m_group || m_group->IsSafeToClose());
}

QString TMultiChannelLinkInlineEdit::GetScreenTitle(const QString &text)
{
    const int page = GetActivePropertyPage();
    return ChannelScreenTitle(tr("Drive Setup"), page, 3, page == LinkPage ? tr("Copy Settings") : text);
}

QString TMultiChannelLinkInlineEdit::GetIndexedButtonTooltip(int index, const QString &text)
{
    // Goes by the given index, as a tooltip can belong to a tab that is not open.
    return ChannelScreenTitle(tr("Drive Setup"), index, 2, index == LinkPage ? tr("Copy Settings") : text);
}

bool TMultiChannelLinkInlineEdit::HasActivePropertyPageParameter()
{
    return m_group && m_group->HasActivePropertyPageParameter();
}

EParamID TMultiChannelLinkInlineEdit::GetActivePropertyPageParameter()
{
    // Without a group the answer is 0; HasActivePropertyPageParameter is false in that case.
    return m_group ? m_group->GetActivePropertyPageParameter() : EParamID(0);
}

bool TMultiChannelLinkInlineEdit::UsesChannelTabFilter()
{
    return m_group && m_group->UsesChannelTabFilter();
}

bool TMultiChannelLinkInlineEdit::IsChannelTabAllowed(int channel)
{
    return m_group && m_group->IsChannelTabAllowed(channel);
}
