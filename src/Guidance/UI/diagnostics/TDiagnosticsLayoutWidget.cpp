/*
 * Shows the diagnostic values of one component as a list of rows, a graph of one chosen value and
 * a list of trouble codes, with a channel choice for the implement component. The address code is
 * the common key: it is the index of a row, of an option in both address selectors and of the
 * graphed value, and the values are read with it from TDiagnosticAddressManager. The constructor
 * builds the widgets and then runs the channel and address handlers once to reach the first state.
 * After that OnRefresh polls the visible rows, while the graph asks for its samples through its
 * own signal. resizeEvent and paintEvent place widgets and lines from the same offsets and have to
 * be changed together.
 */
#include "TDiagnosticsLayoutWidget.h"

#include "ConsoleAccess.h"
#include "ScreenGlobals.h"
#include "SharedPixmapId.h"
#include "TConfigManager.h"
#include "TDiagnosticAddressManager.h"
#include "TDiagnosticAddresses.h"
#include "TDiagnosticConfigureSectionDialog.h"
#include "TDiagnosticTroubleCodesWidget.h"
#include "TEditItem.h"
#include "TFeatureManager.h"
#include "TGraph.h"
#include "TProperty.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TRenderUtils.h"
#include "TScrollArea.h"
#include "TTroubleCodeManager.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char *const ClickToSelect = QT_TRANSLATE_NOOP("TDiagnosticsLayoutWidget", "<Click to Select>");
constexpr int SelectorWidth = 260;
constexpr int RowHeight = 30;
constexpr int RelayOverCurrentCode = 33;
// The first channel index that carries only the auxiliary (force and pressure) values.
constexpr int FirstAuxiliaryChannel = 8;

constexpr EParamID ControllerTypeParam = EParamID(6564);
constexpr EParamID BlockageSensorsParam = EParamID(9624);
constexpr EParamID BlockageSensorCountParam = EParamID(9629);
constexpr EParamID SectionMonitorParam = EParamID(12125);
constexpr EParamID SectionMonitorModeParam = EParamID(9186);
constexpr EParamID SectionMonitorSourceParam = EParamID(12127);
constexpr int BlockageControllerType = 4;

// Which implement addresses exist for the channel choice: a channel's own values, or
// with "All" the implement-wide ones.
bool ImplementAddressEnabled(int index, bool all, int channel)
{
    if (!all) {
        // Channels from 8 on offer codes 4, 11 and 35 to 39; the lower channels offer 0 to 16.
        if (channel >= FirstAuxiliaryChannel)
            return index == 4 || index == 11 || (index >= 35 && index <= 39);
        return index >= 0 && index <= 16;
    }
    // These codes are offered with "All" whatever the controller type, so they are tested before
    // it.
    if ((index >= 17 && index <= 20) || index == RelayOverCurrentCode)
        return true;
    // For other controller types code 34 needs no further condition, and the remaining codes are
    // not offered.
    if (ConsoleParam(ControllerTypeParam).toInt() != BlockageControllerType)
        return index == 34;
    // One code stands for up to 20 sensors. With 45 sensors the limit is 20 + ceil(2.25) = 23, so
    // 21, 22 and 23 are offered; the twelve codes reach 240 sensors. Without a configuration
    // manager the count is 0 and none is offered.
    if (index >= 21 && index <= 32) {
        const float sensors = ConfigManager ? ConfigManager->GetParam(BlockageSensorCountParam).toFloat() : 0.0f;
        return ConsoleParam(BlockageSensorsParam).toBool() && sensors > 0.0f
               && float(index) <= 20.0f + std::ceil(sensors / 20.0f);
    }
    // For the blockage controller type code 34 needs all three section monitor settings to match.
    if (index == 34)
        return ConsoleParam(SectionMonitorParam).toBool() && ConsoleParam(SectionMonitorModeParam).toInt() == 2
               && ConsoleParam(SectionMonitorSourceParam).toInt() == 1;
    return false;
}

TPropertyWidget *NewSelector(QWidget *parent, const QString &name, const QString &icon)
{
    auto *selector = new TPropertyWidget(parent, -1);
    selector->setFixedSize(SelectorWidth, PROPERTY_WIDGET_HEIGHT);
    selector->SetIconPosition(10, (PROPERTY_WIDGET_HEIGHT - STANDARD_ICON_SIZE) / 2);
    selector->SetPropertyName(name);
    selector->SetDisplayValue(TDiagnosticsLayoutWidget::tr(ClickToSelect));
    selector->SetPropertyIcon(icon);
    selector->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    return selector;
}

TPushButton *NewButton(QWidget *parent, const char *name, const QString &icon, const QString &toolTip)
{
    auto *button = new TPushButton(parent, QString(), SharedPixmapId(0), SharedPixmapId(1), -1, toolTip);
    // GetButton finds a button by this name, so the names have to differ within a page.
    button->setObjectName(QLatin1String(name));
    button->SetIcon(icon, QSize(-1, -1), true);
    button->setFixedSize(PROPERTY_WIDGET_HEIGHT, PROPERTY_WIDGET_HEIGHT);
    return button;
}

QPoint RightOf(const QWidget *widget)
{
    // QRect::right() is the last column inside the widget, not the one after it. A widget at x 10
    // with width 50 gives 59, so its neighbour overlaps it by one pixel and their borders meet.
    return QPoint(widget->geometry().right(), widget->y());
}

constexpr int FullGraphHeight = 300;
constexpr int GraphWidth = 350;
constexpr int ShortestGraph = 100;
constexpr int FullTroubleCodeListHeight = 154;

// A panel shorter than 600 rows gives the page too little height for the graph at its full
// height above the trouble codes: the graph gets lower so that its selector, the list and
// the buttons below it stay on the page. Taller panels keep the full graph.
int GraphHeight(int pageHeight)
{
    if (SCREEN_HEIGHT >= 600)
        return FullGraphHeight;
    const int H = PROPERTY_WIDGET_HEIGHT;
    // Taken off the page height are the bottom margin of 10, the button row, a gap of 6, the list,
    // and the H + 45 from the graph's lower edge to the list, which resizeEvent uses as well. If H
    // were 50, a page of 480 rows would give a graph of 165, one of 400 would come to 85 and be
    // raised to 100, and one of 700 would be cut to 300.
    const int room = pageHeight - 10 - H - 6 - FullTroubleCodeListHeight - (H + 45);
    return qBound(ShortestGraph, room, FullGraphHeight);
}

} // namespace

int DiagnosticsRowHeightOverride(int component, int code, int height)
{
    // The relay code of the implement component gets a value area 250 high; other rows keep the
    // height passed in.
    return component == DiagnosticImplement && code == RelayOverCurrentCode ? 250 : height;
}

TDiagnosticsLayoutWidget::TDiagnosticsLayoutWidget(QWidget *parent, EDiagnosticComponent component)
    : QWidget(parent), m_component(component)
{
    const int H = PROPERTY_WIDGET_HEIGHT;
    // A component without limits leaves m_first and m_last at their initial values.
    if (const int *limits = TDiagnosticAddresses::GetCodeLimits(component, DiagnosticValue)) {
        m_first = limits[0];
        m_last = limits[1];
    }

    // This item is the pattern for both address selectors, with one option per code.
    TEditItem item;
    item.Maximum = m_last;
    item.Step = 1;
    int firstAvailable = -1;
    // The loop starts at 0 and not at m_first, and unavailable codes are listed but marked as
    // such, so that an option's index stays equal to its code.
    for (int code = 0; code <= m_last; ++code) {
        const bool available = TDiagnosticAddressManager::IsAvailable(component, code);
        item.Options.append(TDiagnosticAddressManager::GetName(component, code));
        item.OptionsAvailable.setAt(code, available);
        if (available && firstAvailable < 0)
            firstAvailable = code;
    }
    // With no available code the graph starts on code 0.
    item.Value = qMax(0, firstAvailable);

    m_addressSelector = NewSelector(this, tr("DIAGNOSTIC ADDRESSES"), QStringLiteral("DiagnosticsAddresses"));
    m_addressSelector->move(10, 0);
    // A copy, so that multiple selection does not spread to the graph selector, which takes a
    // single value from the same pattern.
    TEditItem addresses = item;
    addresses.MultipleSelection = true;
    m_addressSelector->SetProperties(addresses);
    m_addressSelector->SetNumericalValue(0);
    m_addressSelector->SetPropertyValue(tr(ClickToSelect));
    // The call of OnAddressesChanged at the end of the constructor reads this selection to lay out
    // the first rows.
    m_addressSelector->SelectAllListItems();
    // Connected after the first values are set: the handler works on m_rowsContainer, which is
    // created further down.
    connect(m_addressSelector, &TPropertyWidget::ValueChanged, this, &TDiagnosticsLayoutWidget::OnAddressesChanged);
    connect(m_addressSelector, &TPropertyWidget::MultiSelectionCancelled, this,
            &TDiagnosticsLayoutWidget::OnAddressesCancelled);

    m_graphSelector = NewSelector(this, tr("GRAPH"), QStringLiteral("Graph"));
    m_graphSelector->SetProperties(item);
    m_graphSelector->SetNumericalValue(item.Value);
    m_graphSelector->move(H + 285, 300);
    // Kept beside the selector's own value because OnGraphCollectNewData reads the code to sample
    // from here.
    m_graphIndex = int(item.Value);
    connect(m_graphSelector, &TPropertyWidget::ValueChanged, this,
            &TDiagnosticsLayoutWidget::OnGraphSelectionChanged);

    // Created without a parent, since setWidget below hands it to the scroll area.
    m_rowsContainer = new QWidget;
    auto *rowsLayout = new QVBoxLayout(m_rowsContainer);
    rowsLayout->setAlignment(Qt::AlignTop);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsContainer->setAutoFillBackground(false);
    QPalette transparent = m_rowsContainer->palette();
    transparent.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::transparent, Qt::SolidPattern));
    m_rowsContainer->setPalette(transparent);
    m_scrollArea = new TScrollArea(this, true, true);
    m_scrollArea->move(15, H + 5);
    m_scrollArea->setWidget(m_rowsContainer);
    m_scrollArea->setWidgetResizable(true);

    TEditItem channels;
    // The other components start with an empty channel list, and ChannelControlsShown keeps the
    // controls hidden for them.
    if (component == DiagnosticImplement)
        RefreshChannelList(channels);
    m_channelSelector = NewSelector(this, tr("CHANNEL"), QString());
    m_channelSelector->move(10, 2 * H + 10);
    m_channelSelector->SetProperties(channels);
    m_channelSelector->SetNumericalValue(0);
    connect(m_channelSelector, &TPropertyWidget::ValueChanged, this,
            &TDiagnosticsLayoutWidget::OnChannelSelectionChanged);

    m_previousChannel = NewButton(this, "PreviousChannel", QStringLiteral("icon-left"), tr("Previous Channel", "ToolTip"));
    connect(m_previousChannel, &QPushButton::clicked, this, &TDiagnosticsLayoutWidget::OnPreviousChannel);
    m_nextChannel = NewButton(this, "NextChannel", QStringLiteral("icon-right"), tr("Next Channel", "ToolTip"));
    connect(m_nextChannel, &QPushButton::clicked, this, &TDiagnosticsLayoutWidget::OnNextChannel);

    m_graph = new TGraph(this, TDiagnosticAddressManager::NotAvailable);
    m_graph->setFixedSize(GraphWidth, FullGraphHeight);
    m_graph->move(280, 0);
    // The graph sets the pace of its samples itself; OnRefresh does not feed it.
    connect(m_graph, &TGraph::GraphCollectNewData, this, &TDiagnosticsLayoutWidget::OnGraphCollectNewData);

    m_previousGraph = NewButton(this, "PreviousGraph", QStringLiteral("icon-left"), tr("Previous Graph", "ToolTip"));
    m_previousGraph->move(285, 300);
    connect(m_previousGraph, &QPushButton::clicked, this, &TDiagnosticsLayoutWidget::OnPreviousGraph);
    m_nextGraph = NewButton(this, "NextGraph", QStringLiteral("icon-right"), tr("Next Graph", "ToolTip"));
    connect(m_nextGraph, &QPushButton::clicked, this, &TDiagnosticsLayoutWidget::OnNextGraph);

    m_troubleCodes = new TDiagnosticTroubleCodesWidget(this, component, true);
    // These places hold until the first resizeEvent, which sets them anew from the page's real
    // size.
    if (SCREEN_HEIGHT == 600) {
        m_troubleCodes->setFixedSize(250, 154);
        m_troubleCodes->move(10, H + 345);
    } else {
        m_troubleCodes->setFixedSize(315, 154);
        m_troubleCodes->move(290, H + 345);
    }
    UpdateTroubleCodeTitle();
    m_activeRecentToggle = new TPushButton(
        this, QString(), SharedPixmapId(0), SharedPixmapId(1), -1,
        tr("Toggle between Active DTCs and DTCs which have occurred recently but are no longer active", "ToolTip"));
    m_activeRecentToggle->setObjectName(QStringLiteral("ActiveRecentToggle"));
    m_activeRecentToggle->SetIcon(QStringLiteral("DiagnosticsAddresses"), QSize(-1, -1), true);
    m_activeRecentToggle->setFixedSize(qMax(0, m_troubleCodes->width() - 2 * H + 12), H);
    m_activeRecentToggle->SetText(tr("Active"), QStringLiteral("Active/Recent Toggle"), true, tr("Resolved"), true);
    connect(m_activeRecentToggle, &QPushButton::clicked, this, &TDiagnosticsLayoutWidget::OnActiveRecentToggle);
    // Twice: the list ends in the mode it started in, with the toggle and title set for it.
    OnActiveRecentToggle();
    OnActiveRecentToggle();
    m_filter = NewButton(this, "Filter", QStringLiteral("DTCFilterAll"), tr("Filter Trouble Codes by Severity", "ToolTip"));
    connect(m_filter, &QPushButton::clicked, this, &TDiagnosticsLayoutWidget::OnFilter);
    m_reset = NewButton(this, "Reset", QStringLiteral("Reset"),
                        tr("Reset the occurrence counters for all trouble codes.  This also clears the recent "
                           "trouble codes list.",
                           "ToolTip"));
    connect(m_reset, &QPushButton::clicked, this, &TDiagnosticsLayoutWidget::OnResetAll);

    // Needed before the rows are made, as they get their configure dialogs from this object; names
    // and values come from static calls.
    m_addressManager = new TDiagnosticAddressManager(this);

    // Rows are made for codes the selectors may not offer too, so that the index in m_rows stays
    // the code. They start hidden as children of the page, and OnAddressesChanged moves the
    // selected ones into the scrolled container.
    for (int index = 0; index <= LastIndex(); ++index) {
        QString valueText;
        int status = DiagnosticStatusUnknown;
        TDiagnosticAddressManager::GetValue(component, index, &valueText, nullptr, &status);
        auto *row = new TProperty(this);
        row->SetLabelHeight(RowHeight, 0);
        row->SetValueHeight(DiagnosticsRowHeightOverride(component, index, RowHeight), 0);
        row->SetLayoutSetting(45, 10);
        row->SetLabel(TDiagnosticAddressManager::GetName(component, index));
        row->SetValue(valueText);
        row->SetValueColor(TDiagnosticAddressManager::GetStatusColor(status));
        row->SetConfigureDialog(m_addressManager->GetConfigureDialog(component, index));
        row->hide();
        m_rows.append(row);
    }

    // Both calls need the rows, selectors and graph, so they come last. The first one rebuilds the
    // address choice for the implement component only; the second one lays out the rows for the
    // other components as well.
    OnChannelSelectionChanged();
    OnAddressesChanged();
}

// The rows, buttons and selectors are children of the page and go with it.
TDiagnosticsLayoutWidget::~TDiagnosticsLayoutWidget() = default;

QList<TProperty *> TDiagnosticsLayoutWidget::GetShownRows() const
{
    // The layout is read rather than the visibility, so the answer is the same while the page
    // itself is hidden, and the rows come in the order they are displayed.
    QList<TProperty *> shown;
    QLayout *layout = m_rowsContainer->layout();
    for (int place = 0; place < layout->count(); ++place) {
        if (auto *row = qobject_cast<TProperty *>(layout->itemAt(place)->widget()))
            shown.append(row);
    }
    return shown;
}

TPushButton *TDiagnosticsLayoutWidget::GetButton(const QString &name) const
{
    // Only direct children are searched, so a button of the same name inside a nested widget is
    // not found. The result is null for an unknown name.
    return findChild<TPushButton *>(name, Qt::FindDirectChildrenOnly);
}

void TDiagnosticsLayoutWidget::OnRefresh()
{
    for (int index = 0; index < m_rows.size(); ++index) {
        TProperty *row = m_rows[index];
        // isVisible() is false for a deselected row and for the rows of a page that is not shown,
        // so refreshing a page in the background reads no values. A row merely scrolled out of
        // view is still refreshed.
        if (!row->isVisible())
            continue;
        QString valueText;
        int status = DiagnosticStatusUnknown;
        row->SetLabel(TDiagnosticAddressManager::GetName(m_component, index));
        TDiagnosticAddressManager::GetValue(m_component, index, &valueText, nullptr, &status);
        row->SetValue(valueText);
        row->SetValueColor(TDiagnosticAddressManager::GetStatusColor(status));
    }
    // Gives the graph its first source. OnGraphSelectionChanged sets later ones, so this does
    // nothing once a source is there.
    if (m_graph->GetDataSource().isEmpty())
        m_graph->SetDataSource(
            TDiagnosticAddressManager::GetName(m_component, int(m_graphSelector->GetNumericalValue())));
}

void TDiagnosticsLayoutWidget::OnAddressesChanged()
{
    auto *layout = static_cast<QVBoxLayout *>(m_rowsContainer->layout());
    for (int index = 0; index < m_rows.size(); ++index) {
        TProperty *row = m_rows[index];
        // Each row is taken out first and the selected ones are appended in index order, so the
        // list is sorted by code however the selection was made. Removing a row that is not in the
        // layout does nothing.
        layout->removeWidget(row);
        if (m_addressSelector->IsTextItemSelected(index)) {
            // Moving a widget to a new parent hides it, hence the show() afterwards.
            row->setParent(m_rowsContainer);
            layout->addWidget(row);
            row->show();
        } else {
            row->hide();
        }
    }
    // The selector shows the prompt again instead of a value, as several addresses may be chosen.
    m_addressSelector->SetPropertyValue(tr(ClickToSelect));
}

void TDiagnosticsLayoutWidget::OnAddressesCancelled()
{
    // The layout still holds the last accepted selection, because only OnAddressesChanged alters
    // it. With rows 0, 2 and 5 laid out, options 0, 2 and 5 are selected again and the others
    // cleared, whatever was ticked before cancelling.
    QLayout *layout = m_rowsContainer->layout();
    for (int index = 0; index < m_rows.size(); ++index)
        m_addressSelector->SelectTextItem(index, layout->indexOf(m_rows[index]) >= 0);
    m_addressSelector->SetPropertyValue(tr(ClickToSelect));
}

void TDiagnosticsLayoutWidget::OnGraphSelectionChanged()
{
    // Set before the source changes, so that a sample collected from then on belongs to the new
    // choice.
    m_graphIndex = int(m_graphSelector->GetNumericalValue());
    m_graph->SetDataSource(TDiagnosticAddressManager::GetName(m_component, m_graphIndex));
    OnRefresh();
}

void TDiagnosticsLayoutWidget::OnNextGraph()
{
    StepGraph(1);
}

void TDiagnosticsLayoutWidget::OnPreviousGraph()
{
    StepGraph(-1);
}

void TDiagnosticsLayoutWidget::StepGraph(int step)
{
    const TEditItem item = m_graphSelector->GetItemProperty();
    const int maximum = int(item.Maximum);
    const int start = int(m_graphSelector->GetNumericalValue());
    int value = start;
    bool found = false;
    // At most maximum + 1 steps are made, one full turn, so the loop ends even if no code is
    // available. With a maximum of 4 and codes 1 and 3 available, a step forward from 3 passes 4,
    // wraps to 0 and stops at 1.
    for (int tries = 0; tries <= maximum && !found; ++tries) {
        value += step;
        if (value > maximum)
            value = 0;
        if (value < 0)
            value = maximum;
        found = item.OptionsAvailable.value(value);
    }
    if (!found)
        value = start;
    m_graphIndex = value;
    m_graphSelector->SetNumericalValue(value);
    // Called directly, so that the source and the rows follow the new value here as they do after
    // a choice in the list.
    OnGraphSelectionChanged();
}

void TDiagnosticsLayoutWidget::OnGraphCollectNewData()
{
    QString valueText;
    QString unitText;
    // The graph takes the number and the unit; the value text is not used here.
    const double value =
        TDiagnosticAddressManager::GetValue(m_component, m_graphIndex, &valueText, &unitText, nullptr);
    m_graph->OnNewData(value, unitText);
}

void TDiagnosticsLayoutWidget::RefreshChannelList(TEditItem &item)
{
    // Without a feature manager the channels read earlier stay, and so do their names below.
    if (TFeatureManager *features = ConsoleFeatures())
        m_channels = features->GetRateChannels(false);
    // "All" takes option 0, so channel k - 1 of m_channels stands at option k. Three channels give
    // options 0 to 3 and a maximum of 3.
    item.Options.setAt(0, tr("All"));
    for (int k = 1; k <= m_channels.size(); ++k) {
        TFeatureManager *features = ConsoleFeatures();
        item.Options.setAt(k, features ? features->GetChannelDisplayName(m_channels[k - 1], true, QString())
                                       : item.Options.value(k));
    }
    item.Maximum = m_channels.size();
}

void TDiagnosticsLayoutWidget::OnChannelSelectionChanged()
{
    const int value = int(m_channelSelector->GetNumericalValue());
    // A choice beyond the channels there are counts as "All".
    const bool channelChosen = value > 0 && value <= m_channels.size();
    // The channel is set by a static call and so is not tied to this page. Choosing "All" does not
    // call it, which leaves the channel set last in place.
    if (channelChosen)
        TDiagnosticAddressManager::SetChannel(m_channels[value - 1]);
    if (m_component == DiagnosticImplement) {
        TEditItem item = m_addressSelector->GetItemProperty();
        const int channel = channelChosen ? m_channels[value - 1] : -1;
        // Only the availability flags change; the options keep their places and with them their
        // codes.
        for (int index = 0; index <= int(item.Maximum); ++index)
            item.OptionsAvailable.setAt(index, ImplementAddressEnabled(index, !channelChosen, channel));
        m_addressSelector->SetProperties(item);
        // Everything is selected anew because the set of offered codes has changed, so a selection
        // made by hand does not outlast a change of channel or a new showing of the page.
        m_addressSelector->SelectAllListItems();
        OnAddressesChanged();
    }
    OnRefresh();
}

void TDiagnosticsLayoutWidget::OnNextChannel()
{
    StepChannel(1);
}

void TDiagnosticsLayoutWidget::OnPreviousChannel()
{
    StepChannel(-1);
}

void TDiagnosticsLayoutWidget::StepChannel(int step)
{
    const int maximum = int(m_channelSelector->GetItemProperty().Maximum);
    int value = int(m_channelSelector->GetNumericalValue()) + step;
    // The choice wraps through "All": with a maximum of 3, a step forward from 3 gives 0 and a
    // step back from 0 gives 3. Without channels the maximum is 0 and the value stays 0. Unlike
    // StepGraph this does not look at availability.
    if (value > maximum)
        value = 0;
    if (value < 0)
        value = maximum;
    m_channelSelector->SetNumericalValue(value);
    OnChannelSelectionChanged();
}

bool TDiagnosticsLayoutWidget::ChannelControlsShown() const
{
    return m_component == DiagnosticImplement && !m_channels.isEmpty();
}

void TDiagnosticsLayoutWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    TEditItem item = m_channelSelector->GetItemProperty();
    // The channels are read again at each showing, as they may have changed while the page was
    // hidden.
    RefreshChannelList(item);
    m_channelSelector->SetProperties(item);
    const int value = int(m_channelSelector->GetNumericalValue());
    // A choice beyond the new list moves to its last entry: 5 becomes 3 when three channels are
    // left.
    m_channelSelector->SetNumericalValue(qMin(value, int(item.Maximum)));
    OnChannelSelectionChanged();
    const bool shown = ChannelControlsShown();
    m_channelSelector->setVisible(shown);
    m_previousChannel->setVisible(shown);
    m_nextChannel->setVisible(shown);
}

void TDiagnosticsLayoutWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int H = PROPERTY_WIDGET_HEIGHT;
    const bool channels = ChannelControlsShown();
    if (SCREEN_HEIGHT == 600) {
        // With channel controls the list gives up one row and a gap of 5. The controls then end at
        // H + 300, just above the line that paintEvent draws at H + 305.
        const int e = channels ? H + 5 : 0;
        m_scrollArea->resize(250, 295 - e);
        m_previousChannel->move(10, H + 305 - e);
        m_graphSelector->setFixedWidth(qMax(0, width() - 295 - 2 * H));
    } else {
        // The list starts at H + 5, so with channel controls it ends 10 pixels above their row,
        // which itself stays 10 above the page's lower edge.
        const int w = channels ? 2 * H + 5 : H;
        m_scrollArea->resize(250, qMax(0, height() - 20 - w));
        m_previousChannel->move(10, height() - 10 - H);
        m_graphSelector->setFixedWidth(qMax(0, width() - 293 - 2 * H));
    }
    // Each control is placed from the edge of the one before it, so the previous button is moved
    // first and the selector gets its width before the next button is placed. The row then runs
    // from x 10 to 269, left of the dividing line at 276.
    m_channelSelector->move(RightOf(m_previousChannel));
    m_channelSelector->setFixedWidth(262 - 2 * H);
    m_nextChannel->move(RightOf(m_channelSelector));
    const int graphHeight = GraphHeight(height());
    // The graph spans its column to the page's margin, as the selector row below it and
    // the line under that do: a wider page gives its samples more room.
    m_graph->setFixedWidth(qMax(GraphWidth, width() - 290));
    if (SCREEN_HEIGHT < 600) {
        m_graph->setFixedHeight(graphHeight);
        m_previousGraph->move(285, graphHeight);
        m_graphSelector->move(H + 285, graphHeight);
        // The same H + 45 that GraphHeight takes off for the title and the gaps; the two have to
        // agree or the list no longer fits.
        const int listTop = graphHeight + H + 45;
        // 16 is the page margin of 10 plus the gap of 6 above the buttons. If H were 50, a page of
        // 480 rows with a graph of 165 would put the list at 260 with its full 154 rows, and a
        // page of 400 with the shortest graph would put it at 195 with 139.
        m_troubleCodes->setFixedSize(315, qBound(0, height() - 16 - H - listTop, FullTroubleCodeListHeight));
        m_troubleCodes->move(290, listTop);
    }
    // Has to follow the selector's new width and, on short panels, its move.
    m_nextGraph->move(m_graphSelector->geometry().right(), graphHeight);
    // On a panel of 600 rows the list fills the right column down to the page's edge, and its
    // buttons go to the left column instead of below it.
    if (SCREEN_HEIGHT == 600) {
        m_troubleCodes->setFixedSize(qMax(0, width() - 295), qMax(0, height() - H - 315));
        m_troubleCodes->move(285, H + 315);
        m_activeRecentToggle->move(10, height() - 10 - H);
    } else {
        m_activeRecentToggle->move(285, height() - 10 - H);
    }
    // Both buttons hang on the toggle's place, so they come after it.
    m_filter->move(RightOf(m_activeRecentToggle));
    m_reset->move(RightOf(m_filter));
}

void TDiagnosticsLayoutWidget::UpdateTroubleCodeTitle()
{
    // The title is kept as text for paintEvent to draw, so a change appears with the next repaint.
    m_troubleCodeTitle = m_troubleCodes->IsActiveMode() ? tr("Active Diagnostic Trouble Codes")
                                                        : tr("Recently Resolved Trouble Codes");
}

void TDiagnosticsLayoutWidget::OnActiveRecentToggle()
{
    m_troubleCodes->ToggleActiveInactive();
    // The mode is read back after the switch, so the toggle's fonts and icon follow the list's
    // actual state.
    const bool active = m_troubleCodes->IsActiveMode();
    m_activeRecentToggle->SetFontProperties(regularTextColor, 16, true, true, false, Qt::AlignLeft | Qt::AlignVCenter,
                                            !active);
    m_activeRecentToggle->SetFontProperties(regularLabelTextColor, 14, false, true, false,
                                            Qt::AlignLeft | Qt::AlignVCenter, active);
    m_activeRecentToggle->SetIcon(active ? QStringLiteral("ToggleIcon") : QStringLiteral("ToggleIconOff"),
                                  QSize(-1, -1), true);
    UpdateTroubleCodeTitle();
    // Has paintEvent draw the changed title.
    update();
}

void TDiagnosticsLayoutWidget::OnFilter()
{
    m_troubleCodes->CycleSeverityFilter();
    static const char *const icons[] = {"DTCFilterFailure", "DTCFilterCaution", "DTCFilterInformation",
                                        "DTCFilterAll"};
    // The filter value is the index into the icons, with 3 for no filtering, which matches the
    // icon the button starts with. The bounds keep another value from reading outside the array.
    m_filter->SetIcon(QLatin1String(icons[qBound(0, m_troubleCodes->GetSeverityFilter(), 3)]), QSize(-1, -1), true);
}

void TDiagnosticsLayoutWidget::OnResetAll()
{
    // Limited to this page's component; without a manager the button does nothing.
    if (TroubleCodeManager)
        TroubleCodeManager->ResetOccurrenceCounters(int(m_component));
}

void TDiagnosticsLayoutWidget::paintEvent(QPaintEvent *)
{
    const int H = PROPERTY_WIDGET_HEIGHT;
    QPainter painter(this);
    // A shadow line and a highlight line one pixel further right and down together look like a
    // groove.
    const auto sunkenLine = [&painter](const QPoint &from, const QPoint &to) {
        painter.setPen(sunkenFrameShadowColor);
        painter.drawLine(from, to);
        painter.setPen(sunkenFrameHighlightColor);
        painter.drawLine(from + QPoint(1, 1), to + QPoint(1, 1));
    };
    // Below a lowered graph everything of its column moves up with it.
    const int below = GraphHeight(height()) - FullGraphHeight;
    if (SCREEN_HEIGHT == 600) {
        sunkenLine(QPoint(276, 0), QPoint(276, H + 295));
        sunkenLine(QPoint(10, H + 305), QPoint(width() - 10, H + 305));
    } else {
        sunkenLine(QPoint(276, 0), QPoint(276, height() - 15));
        // "below" is 0 for a full graph and negative for a lowered one. With H at 50 and a graph
        // of 165 it is -135: the line lies at 225, under the selector row that ends at 215, and
        // the title fills 235 to 259, right above the list at 260.
        sunkenLine(QPoint(285, H + 310 + below), QPoint(width() - 10, H + 310 + below));
    }
    // On a panel of 600 rows the title stands in the left column, starting level with the top of
    // the list; otherwise it stands above the list.
    const QRect title = SCREEN_HEIGHT == 600
                            ? QRect(QPoint(15, H + 315), QPoint(289, H + 339))
                            : QRect(QPoint(290, H + 320 + below), QPoint(width() / 2 + 289, H + 344 + below));
    TRenderUtils::RenderText(&painter, title, Qt::AlignLeft | Qt::AlignVCenter, m_troubleCodeTitle, false, 16,
                             regularTextColor, false, true);
}
