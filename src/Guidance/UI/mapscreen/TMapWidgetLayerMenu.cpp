/*
 * Runs the map view's layer menu: a list with checkable overlay options and up to three source
 * rows, plus a picker per row. BuildLayerControls must run before the menu is opened, since it
 * creates and connects the widgets. OnLayer then saves the view settings, refills the rows and
 * shows the list. Choices go into m_ViewSettings as they are made, and the cancel handlers write
 * saved values back. Row 0 works in positions within m_LayerSources, row 1 in rate channel numbers
 * and row 2 in task product numbers.
 */
#include "TMapWidget.h"
#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "TMapWidgetShared.h"

#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TEditWidget.h"
#include "TFeatureManager.h"
#include "TInformation.h"
#include "TISO_Manager.h"
#include "TMessageDialog.h"
#include "TMultiListControl.h"
#include "TPushButton.h"
#include "TRateLegend.h"
#include "Treatment_helper.h"
#include "TScreen.h"
#include "TVerdaController.h"
#include "TViewManager.h"

#include <QReadLocker>

#include <algorithm>

// Layer menu.

namespace {

// The data layers' bits: 0x10, 0x20, 0x40, 0x100 and 0x200 together make 0x370. The mask shares no
// bit with OverlayBits, so one group can be replaced while the other is kept.
constexpr int DataBits = 0x370;
// Bits 0 to 3 and 10 to 14, the same numbers as the entries of OptionCodes. An option added there
// needs its bit here too, or choosing a data source would clear it.
constexpr int OverlayBits = 0x7C0F;
constexpr int CoverageBit = 0x10;
constexpr int GPSQualityBit = 0x20;
constexpr int AppliedRateBit = 0x40;
constexpr int NRateBit = 0x200;
constexpr int CoverageKind = 0;
constexpr int GPSQualityKind = 1;
constexpr int AppliedRateKind = 2;
constexpr int NRateKind = 4;
// OptionCodes and the texts in BuildLayerMenu are both indexed by option, so their order and
// length must stay in step with this count.
constexpr int OptionCount = 9;
// The layer code of each option of the list.
constexpr int OptionCodes[OptionCount] = {0, 1, 2, 3, 10, 11, 12, 13, 14};
constexpr EFeature AllFieldsFeature = EFeature(70);
constexpr EFeature NSensorFeature = EFeature(96);
constexpr EControl ASCPredictionControl = EControl(143);
constexpr int MapWidgetLayerMenuImplementControlModeParam = 6565;
constexpr int AuxiliaryRatesParam = 9588;
constexpr int HarvestImplement = 6;
// ECU channel types that carry no prescription.
constexpr int NoPrescriptionChannelTypes[] = {2, 10};

// Callers test the result against the bit constants above, so the controller's mapping has to
// agree with them.
int LayerBit(int kind)
{
    return int(TVerdaController::LayerBitForCode(TVerdaController::MapLayerCodeForType(kind)));
}

// Several data bits may be set at once; the first match in this order wins, so 0x50 gives
// AppliedRateKind although the coverage bit is set too. Flags without a data bit count as
// coverage.
int KindOfFlags(int flags)
{
    if (flags & AppliedRateBit)
        return AppliedRateKind;
    if (flags & CoverageBit)
        return CoverageKind;
    if (flags & GPSQualityBit)
        return GPSQualityKind;
    if (flags & NRateBit)
        return NRateKind;
    // BuildLayerSources lists no source of kind 3, so ValidateLayerSelection moves a view with
    // this kind to the first source.
    if (flags & 0x100)
        return 3;
    return CoverageKind;
}

// True also means that ConsoleFeatures() is not null: callers use their own pointer after this
// check without testing it again.
bool HasRates()
{
    TFeatureManager *implement = ConsoleFeatures();
    return implement && implement->HasRateChannels();
}

} // namespace

void TMapWidget::BuildLayerControls()
{
    // Comes first because it creates m_LayerList and m_CoverageKindPicker, which the lines below
    // use.
    BuildLayerMenu();
    // This picker and the next start with default items; FillVRCItem and FillTaskPrescriptionItem
    // replace them once the channels and the task's products are known.
    m_VRCPicker = new TEditWidget(MainScreen, m_VRCItem);
    m_TaskPrescriptionPicker = new TEditWidget(MainScreen, m_TaskItem);
    m_LayerList->SetTitle(tr("Map Layers"));
    // The list and the three pickers share this slot for a new value. It ignores the number passed
    // and reads the choice from row 0.
    connect(m_LayerList, &TMultiListControl::NewValue, this, &TMapWidget::OnLayerVisibilityToggled);
    connect(m_LayerList, &TMultiListControl::middleButtonClicked, this, &TMapWidget::OnMouseReleased);
    connect(m_LayerList, &TMultiListControl::SelectedChannel, this, &TMapWidget::ShowSelectedChannel);
    connect(m_LayerList, &TMultiListControl::selectionChanged, this, &TMapWidget::OnLayerSelectionChanged);
    connect(m_LayerList, &TMultiListControl::NumberPadCancelled, this, &TMapWidget::OnLayerCancel);
    m_CoverageKindPicker->SetTitle(tr("Map Coverage Type"));
    connect(m_CoverageKindPicker, &TEditWidget::NewValue, this, &TMapWidget::OnLayerVisibilityToggled);
    connect(m_CoverageKindPicker, &TEditWidget::selectionChanged, this, &TMapWidget::OnCoverageLayerSelectionChanged);
    connect(m_CoverageKindPicker, &TEditWidget::NumberPadCancelled, this, &TMapWidget::OnCoverageLayerCancel);
    m_VRCPicker->SetTitle(tr("Select Channel"));
    connect(m_VRCPicker, &TEditWidget::NewValue, this, &TMapWidget::OnLayerVisibilityToggled);
    connect(m_VRCPicker, &TEditWidget::selectionChanged, this, &TMapWidget::OnVRCLayerSelectionChanged);
    connect(m_VRCPicker, &TEditWidget::NumberPadCancelled, this, &TMapWidget::OnVRCLayerCancel);
    m_TaskPrescriptionPicker->SetTitle(tr("Select Device Element Process Data"));
    connect(m_TaskPrescriptionPicker, &TEditWidget::NewValue, this, &TMapWidget::OnLayerVisibilityToggled);
    connect(m_TaskPrescriptionPicker, &TEditWidget::selectionChanged, this,
            &TMapWidget::OnTaskPrescriptionLayerSelectionChanged);
    // The controls stay hidden until they are asked for: OnLayer shows the list, OpenPicker a
    // picker.
    for (QWidget *control : {static_cast<QWidget *>(m_LayerList), static_cast<QWidget *>(m_CoverageKindPicker),
                             static_cast<QWidget *>(m_VRCPicker), static_cast<QWidget *>(m_TaskPrescriptionPicker)})
        control->hide();
    connect(m_LayersButton, &QPushButton::clicked, this, &TMapWidget::OnLayer);
}

// The order matters, because a source's position is the id that row 0 and its picker use. GPS
// quality goes in unconditionally, so the list is never empty afterwards. With the N-rate source
// present the first boom lands at position 2, otherwise at 1; a rebuild can therefore shift
// positions, and the row must be filled again to match.
void TMapWidget::BuildLayerSources()
{
    m_LayerSources.clear();
    m_LayerSources.append({GPSQualityKind, 0});
    if (IsFeatureEnabled(NSensorFeature))
        m_LayerSources.append({NRateKind, 0});
    TFeatureManager *implement = ConsoleFeatures();
    const bool withRates = HasRates();
    if (implement) {
        // The booms of the four boom types, by their place in that list.
        int position = 0;
        for (const auto &boom : implement->GetBooms({})) {
            if (boom.second < GenericBoom || boom.second > DownForceBoom)
                continue;
            // Counted before the channel test, so a boom skipped for having no channels still uses
            // up its place. If the first of three booms has a type outside the range, the other
            // two get places 0 and 1. The source stores the boom's own id, not this place.
            const int place = position++;
            if (withRates && implement->GetBoomChannels(place, false).isEmpty())
                continue;
            m_LayerSources.append({CoverageKind, boom.first});
        }
    }
    if (withRates) {
        const QList<int> auxiliary = implement->GetAuxiliaryChannels(false);
        const bool auxiliaryShown = MapWidgetShared::Param(EParamID(AuxiliaryRatesParam)).toBool();
        for (int channel : implement->GetRateChannels(false)) {
            if (auxiliary.contains(channel) && !auxiliaryShown)
                continue;
            m_LayerSources.append({AppliedRateKind, channel});
        }
    }
}

// Keeps the stored choice while its source is listed, otherwise takes the first source of the same
// kind. With boom 3 stored but just booms 0 and 1 listed, boom 0 is chosen and the layer flags
// stay as they are.
void TMapWidget::ValidateLayerSelection()
{
    BuildLayerSources();
    const int flags = m_ViewSettings.GetLayerFlags();
    const int kind = KindOfFlags(flags);
    // The applied rate keeps its id in the layer index, the other kinds in the layer selection;
    // storeID has to write to the same place. GPS quality is listed with id 0 alone, so a
    // selection of 2 left from a boom is not found and the loop below sets it to 0.
    const int id = kind == AppliedRateKind ? m_ViewSettings.GetLayerIndex() : m_ViewSettings.GetLayerSelection();
    if (m_LayerSources.contains({kind, id}))
        return;
    const auto storeID = [this](int sourceKind, int sourceID) {
        if (sourceKind == AppliedRateKind)
            m_ViewSettings.SetLayerIndex(sourceID);
        else
            m_ViewSettings.SetLayerSelection(sourceID);
    };
    for (const auto &source : qAsConst(m_LayerSources)) {
        if (source.first == kind) {
            storeID(kind, source.second);
            return;
        }
    }
    // No source of the shown kind is left: the first source, GPS quality, is shown.
    const QPair<int, int> first = m_LayerSources.first();
    // Swaps the bit of the lost kind for that of the new one; the overlay options in the flags are
    // untouched.
    m_ViewSettings.SetLayerFlags((flags & ~LayerBit(kind)) | LayerBit(first.first));
    storeID(first.first, first.second);
}

// Runs once at set-up and again each time OnLayer opens the menu, so the texts follow the current
// parameters and features. The widgets are created on the first run and later just get new items,
// which keeps the connections made in BuildLayerControls.
void TMapWidget::BuildLayerMenu()
{
    const bool landLevelling = MapWidgetShared::Param(EParamID(MapWidgetLayerMenuImplementControlModeParam)).toInt() == 14
                               && MapWidgetShared::Param(EParamID(ImplementKindParam)).toInt() == 5;
    const bool allFields = IsFeatureAvailable(AllFieldsFeature);
    const bool prediction = !m_UserLevels || m_UserLevels->IsControlAccessible(ASCPredictionControl);
    // An option that is not offered has no text.
    const QString texts[OptionCount] = {
        tr("Grid Lines"),
        allFields ? tr("All Fields") : QString(),
        tr("Flag Points"),
        tr("Line Numbers"),
        landLevelling ? tr("Section Perimeter") : QString(),
        landLevelling ? tr("Topo Points") : QString(),
        landLevelling ? tr("Cut/Fill Map") : QString(),
        landLevelling ? tr("Benchmarks") : QString(),
        prediction ? tr("ASC Prediction") : QString(),
    };
    TEditItem layers;
    layers.Kind = TEditItem::ChoiceKind;
    // Empty texts are appended too, so that option numbers keep matching OptionCodes: without land
    // levelling, ASC Prediction is still option 8.
    for (const QString &text : texts)
        layers.Options.append(text);
    layers.Maximum = OptionCount - 1;
    layers.Value = 0;
    layers.Step = 1.0;
    if (!m_LayerList)
        m_LayerList = new TMultiListControl(MainScreen, layers);
    else
        m_LayerList->SetEditItem(layers);

    const int kind = KindOfFlags(m_ViewSettings.GetLayerFlags());
    const int selection = m_ViewSettings.GetLayerSelection();
    BuildLayerSources();
    const int boomCount = MapWidgetShared::Param(EParamID(BoomCountParam)).toInt();
    const bool harvest = MapWidgetShared::Param(EParamID(ImplementKindParam)).toInt() == HarvestImplement;
    TFeatureManager *implement = ConsoleFeatures();
    m_CoverageItem = TEditItem();
    m_CoverageItem.Kind = TEditItem::ChoiceKind;
    m_CoverageItem.Maximum = m_LayerSources.size() - 1;
    m_CoverageItem.Step = 1.0;
    // Filled in step with m_LayerSources, as are the item's options, which hold the long names.
    // OnLayer hands both to row 0 by position.
    m_CoverageShortNames.clear();
    for (int position = 0; position < m_LayerSources.size(); ++position) {
        const QPair<int, int> &source = m_LayerSources[position];
        if (source.first == kind && source.second == selection)
            m_CoverageItem.Value = position;
        QString longName;
        QString shortName;
        switch (source.first) {
        case CoverageKind:
            // Boom names lie in consecutive parameters, so the boom's id is added to the number of
            // the first. With fewer than two booms there is nothing to tell apart and the name is
            // left out.
            longName = boomCount < 2 ? tr("Coverage")
                                     : tr("Coverage (%1)").arg(MapWidgetShared::Param(EParamID(FirstBoomNameParam + source.second)).toString());
            shortName = longName;
            break;
        case GPSQualityKind:
            longName = shortName = tr("GPS Quality");
            break;
        case AppliedRateKind:
            shortName = implement ? implement->GetChannelName(source.second, true, QString()) : QString();
            longName = harvest ? tr("Harvest") + QStringLiteral(" (%1)").arg(shortName)
                               : tr("Applied Rate Map (%1)").arg(shortName);
            break;
        case NRateKind:
            longName = tr("Nitrova N-Rate",
                          "Nitrova is a product name, N is the atomic symbol for nitrogen, rate should be translated");
            shortName = tr("N-Rate");
            break;
        default:
            break;
        }
        m_CoverageItem.Options.append(longName);
        m_CoverageShortNames.append(shortName);
    }
    if (!m_CoverageKindPicker)
        m_CoverageKindPicker = new TEditWidget(MainScreen, m_CoverageItem);
    else
        m_CoverageKindPicker->SetEditItem(m_CoverageItem);
}

// Moves row 0 and its picker together so that both show the same source. A pair that is not listed
// leaves both as they were.
void TMapWidget::SelectCoverageSource(int kind, int id)
{
    for (int position = 0; position < m_LayerSources.size(); ++position) {
        if (m_LayerSources[position] == qMakePair(kind, id)) {
            m_CoverageKindPicker->SetValue(position);
            m_LayerList->setSelectedChannel(0, position);
            return;
        }
    }
}

// Row 1 must already hold its channel list. Without an overlay the last entry is taken by index,
// which is "None" because FillVRCItem appends it last.
void TMapWidget::SelectOverlayInVRCRow()
{
    if (m_ViewSettings.HasOverlay())
        m_LayerList->setSelectedChannel(1, m_ViewSettings.GetOverlay());
    else
        m_LayerList->setSelectedIndex(1, m_LayerList->getMaxIndex(1));
}

void TMapWidget::OnLayer()
{
    // Saved before the steps below, which may switch the overlay off or reset the selection. The
    // cancel handlers restore from these values; m_SavedLayerFlags is -1 until the menu is first
    // opened, and then they leave the flags alone.
    m_SavedLayerFlags = m_ViewSettings.GetLayerFlags();
    m_SavedOverlay = m_ViewSettings.GetOverlay();
    m_SavedLayerIndex = m_ViewSettings.GetLayerIndex();
    m_SavedLayerSelection = m_ViewSettings.GetLayerSelection();
    BuildLayerMenu();
    const int flags = m_SavedLayerFlags;
    for (int option = 0; option < OptionCount; ++option)
        m_LayerList->SetOptionChecked(option,
                                      flags & int(TVerdaController::LayerBitForCode(OptionCodes[option])));

    // Row 0: the data sources by their place in the list.
    m_CoverageIDs.clear();
    m_CoverageLongNames.clear();
    // Row 0's ids are plain positions: three sources give 0, 1 and 2. That is what lets
    // GetChosenSource index m_LayerSources with the row's selected channel.
    for (int position = 0; position <= int(m_CoverageItem.Maximum); ++position) {
        m_CoverageIDs.append(position);
        m_CoverageLongNames.append(m_CoverageItem.Options.value(position));
    }
    m_LayerList->SetChannelList(0, tr("Coverage Map"), m_CoverageIDs, m_CoverageLongNames, m_CoverageShortNames);
    // Preselects the coverage of the stored boom. The checks at the end of this method select
    // again for the data layer that is on, so this choice stands when none of them applies.
    for (int position = 0; position < m_LayerSources.size(); ++position) {
        if (m_LayerSources[position].first == CoverageKind
            && m_LayerSources[position].second == m_ViewSettings.GetLayerSelection()) {
            m_LayerList->setSelectedChannel(0, position);
            m_CoverageKindPicker->SetValue(position);
        }
    }
    m_JobActive = VerdaControllerPtr && VerdaControllerPtr->IsJobActive();
    m_LayerList->ShowHideButtonControls(0, m_JobActive);

    // Row 1: the prescription channels, the same list the VRC picker offers.
    TFeatureManager *implement = ConsoleFeatures();
    bool vrcShown = false;
    if (HasRates() && implement->IsVRCAvailable(nullptr)) {
        // The order is fixed: this builds the ids and names, SetChannelList hands them to the row,
        // and then a channel can be selected in it.
        FillVRCItem();
        m_LayerList->SetChannelList(1, tr("VRC Map"), m_VRCIDs, m_VRCNames, m_VRCNames);
        m_LayerList->ShowHideButtonControls(1, m_JobActive);
        SelectOverlayInVRCRow();
        vrcShown = true;
    } else {
        // Without a prescription to offer, the overlay is also switched off in the view's
        // settings, not just left out of the menu.
        m_ViewSettings.SetOverlayEnabled(false);
        m_LayerList->ShowHideButtonControls(1, false);
    }
    // Row 2: the products of the selected task's prescription.
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    const bool taskShown = taskData && BuildTaskProducts();
    if (taskShown) {
        QVector<int> products;
        QVector<QString> texts;
        for (const QPair<int, QString> &product : qAsConst(m_TaskProducts)) {
            products.append(product.first);
            texts.append(product.second);
        }
        m_LayerList->SetChannelList(2, tr("VRC Map"), products, texts, texts);
        FillTaskPrescriptionItem();
    }
    // Has the last word on row 1, whatever was set above. Both rows are titled "VRC Map", and with
    // task data enabled row 1 gives way to row 2. If there is then no ISOBUS manager to read
    // products from, neither is shown.
    m_LayerList->ShowHideButtonControls(1, vrcShown && !taskData && m_JobActive);
    m_LayerList->ShowHideButtonControls(2, taskShown);

    PlaceLayerMenu();
    if (TViewManager *views = MapWidgetShared::ViewManager())
        views->EnsureSingleLayer(views->MapViewIndex(m_ViewIndex));

    // Row 0 shows the data layer that is on, as read before the check above.
    if (flags & CoverageBit) {
        // Boom ids are expected to be below the boom count: with two booms a stored 2 goes back to
        // 0.
        if (m_ViewSettings.GetLayerSelection() >= MapWidgetShared::Param(EParamID(BoomCountParam)).toInt())
            m_ViewSettings.SetLayerSelection(0);
        SelectCoverageSource(CoverageKind, m_ViewSettings.GetLayerSelection());
    } else if (flags & GPSQualityBit) {
        SelectCoverageSource(GPSQualityKind, 0);
    } else if (flags & NRateBit) {
        SelectCoverageSource(NRateKind, 0);
    } else if (HasRates() && (flags & AppliedRateBit)) {
        // The HasRates() test in the condition covers the use of implement here. A stored channel
        // that is no longer among the rate channels is replaced by channel 0.
        if (!implement->GetRateChannels(false).contains(m_ViewSettings.GetLayerIndex()))
            m_ViewSettings.SetLayerIndex(0);
        SelectCoverageSource(AppliedRateKind, m_ViewSettings.GetLayerIndex());
    }
    m_LayerList->show();
    m_LayerList->raise();
}

void TMapWidget::PlaceLayerMenu()
{
    const QSize second(80, SCREEN_HEIGHT);
    // Null when this widget is itself the window; the mini map's corner is then taken as (0, 0).
    QWidget *parentWindow = window() != this ? window() : nullptr;
    if (!m_Mini) {
        m_LayerList->Place(mapToGlobal(QPoint(250, m_LayersButton->y() + 30)), QSize(150, 50), second, false);
        const QPoint parentCorner = parentWidget() ? parentWidget()->mapToGlobal(QPoint(0, 0)) : QPoint();
        m_CoverageKindPicker->Place(parentCorner + QPoint(350, 30), QSize(150, 50), second, false);
        return;
    }
    const QPoint corner = parentWindow ? parentWindow->mapToGlobal(QPoint(0, 0)) : QPoint();
    QPoint point = corner + m_LayersButton->pos() + QPoint(-100, 0);
    // Moves the list up when it would run past the bottom edge: on a screen 600 high, a list 400
    // high starts at 200 at the lowest. The picker below keeps 20 more pixels free.
    point.setY(std::min(point.y(), SCREEN_HEIGHT - m_LayerList->GetMultiListControlHeight()));
    m_LayerList->Place(point, QSize(150, 50), second, false);
    QPoint picker(2 * corner.x(), corner.y());
    picker.setY(std::min(picker.y(), SCREEN_HEIGHT - 20 - m_CoverageKindPicker->GetEditWidgetHeight()));
    m_CoverageKindPicker->Place(picker, QSize(150, 50), second, false);
}

// Without a usable position in row 0 the result is {0, -1}: the 0 adds no bit when combined with
// the flags, and callers check for -1 before storing an id.
QPair<int, int> TMapWidget::GetChosenSource() const
{
    const int position = m_LayerList ? m_LayerList->getSelectedChannel(0) : -1;
    if (position < 0 || position >= m_LayerSources.size())
        return {0, -1};
    return {LayerBit(m_LayerSources[position].first), m_LayerSources[position].second};
}

// 0 applies the overlay options, 1 the data source of row 0; other values do nothing. Both need a
// visible control, so signals that arrive while the menu is closed leave the view alone.
void TMapWidget::ApplyLayerMenuSelection(int what)
{
    if (what == 0) {
        if (!m_LayerList->isVisible())
            return;
        // Keeps the data layer and drops the overlay bits: 0x413 becomes 0x10. The loop then adds
        // the bits of the checked options, so an unchecked one disappears.
        int flags = m_ViewSettings.GetLayerFlags() & DataBits;
        for (int option = 0; option < OptionCount; ++option) {
            if (m_LayerList->IsOptionChecked(option))
                flags |= int(TVerdaController::LayerBitForCode(OptionCodes[option]));
        }
        m_ViewSettings.SetLayerFlags(flags);
        TFeatureManager *implement = ConsoleFeatures();
        const bool vrc = implement && implement->IsVRCAvailable(nullptr);
        if (vrc) {
            FillVRCItem();
            SelectOverlayInVRCRow();
        }
        const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
        if (taskData)
            FillTaskPrescriptionItem();
        m_LayerList->ShowHideButtonControls(1, vrc && !taskData);
        m_LayerList->ShowHideButtonControls(2, taskData);
        return;
    }
    if (what != 1 || (!m_CoverageKindPicker->isVisible() && !m_LayerList->isVisible()))
        return;
    const QPair<int, int> chosen = GetChosenSource();
    // The reverse of the case above: 0x411 is cut to 0x401, then the chosen source's bit is added.
    // The old data bit has to go first, or two data layers would be on together. With nothing
    // chosen, no data layer is left.
    m_ViewSettings.SetLayerFlags((m_ViewSettings.GetLayerFlags() & OverlayBits) | chosen.first);
    if (HasRates() && (chosen.first & AppliedRateBit) && chosen.second != -1) {
        m_ViewSettings.SetLayerIndex(chosen.second);
        m_SmallRateLegend->SetChannel(chosen.second);
        // The switch-box panel shows the sections of a boom, so the channel's boom is looked up
        // first.
        SetSwitchBoxBoom(MapWidgetShared::Param(EParamID(ChannelBoomParam + chosen.second)).toInt());
    } else if ((chosen.first & CoverageBit) && chosen.second != -1) {
        m_ViewSettings.SetLayerSelection(chosen.second);
        m_SmallRateLegend->SetChannel(chosen.second);
        SetSwitchBoxBoom(chosen.second);
    } else if (chosen.first & GPSQualityBit) {
        m_ViewSettings.SetLayerSelection(0);
        SetSwitchBoxBoom(0);
    }
    UpdateSwitchBoxPanel();
}

// Checks the chosen source against the active job's data before the flags are stored. Without an
// active job it changes nothing.
void TMapWidget::OnLayerVisibilityToggled(double)
{
    if (!VerdaControllerPtr || !VerdaControllerPtr->IsJobActive())
        return;
    QPair<int, int> chosen = GetChosenSource();
    int flags = chosen.first | (m_ViewSettings.GetLayerFlags() & (DataBits | OverlayBits));
    int version = 0;
    if (JobInfoPtr) {
        // The lock covers just this block, so it is released before a dialog opens. Without job
        // info the number stays 0, which refuses both applied rate and GPS quality.
        const QReadLocker locker(&JobInfoPtr->GetLock());
        version = JobInfoPtr->GetJobLogNumber();
    }
    // Layers the job's data cannot show are refused, and the choice returns.
    if ((flags & AppliedRateBit) && version <= 0) {
        m_AppliedRateDialog->ShowWindow(false);
        chosen.second = -1;
        OnCoverageLayerCancel();
        // The cancel call has just written the settings' flags, but SetLayerFlags below overwrites
        // them with this local copy, so the refused bit has to be removed here as well.
        flags &= ~AppliedRateBit;
    }
    const int receiver = MapWidgetShared::Param(EParamID(ReceiverTypeParam)).toInt();
    // GPS quality needs a log number of at least 3 and receiver type 2 or 5: number 4 with type 2
    // passes, while number 2 with type 2 or number 4 with type 3 is refused.
    if ((flags & GPSQualityBit) && (version < 3 || (receiver != 2 && receiver != 5))) {
        m_GPSQualityDialog->ShowWindow(false);
        OnCoverageLayerCancel();
        chosen.second = -1;
        flags &= ~GPSQualityBit;
    } else if (chosen.second != -1 && (flags & AppliedRateBit)) {
        m_SmallRateLegend->SetChannel(chosen.second);
        m_ViewSettings.SetLayerIndex(chosen.second);
    }
    m_ViewSettings.SetLayerFlags(flags);
    if (TViewManager *views = MapWidgetShared::ViewManager())
        views->EnsureSingleLayer(views->MapViewIndex(m_ViewIndex));
}

void TMapWidget::OnMouseReleased(int buttonRow)
{
    switch (buttonRow) {
    case 0:
        OnCoverageLayer();
        break;
    case 1:
        OnVRCLayer();
        break;
    case 2:
        OnTaskPrescriptionLayer();
        break;
    default:
        break;
    }
}

// Lays the picker over the row's own button, in the same position and size. Callers load the
// picker's item first, so it opens with current entries.
void TMapWidget::OpenPicker(TEditWidget *picker, int row)
{
    const QRect button = m_LayerList->GetEditButtonGlobalRect(row);
    picker->Place(button.topLeft(), button.size(), QSize(80, SCREEN_HEIGHT), false);
    picker->show();
    picker->raise();
}

void TMapWidget::OnCoverageLayer()
{
    // A position in m_LayerSources, not a rate channel. OnCoverageLayerCancel puts row 0 back to
    // it.
    m_CoverageRowChannel = m_LayerList->getSelectedChannel(0);
    m_CoverageKindPicker->SetEditItem(m_CoverageItem);
    m_CoverageKindPicker->SetValue(m_CoverageRowChannel);
    OpenPicker(m_CoverageKindPicker, 0);
}

void TMapWidget::OnVRCLayer()
{
    m_VRCRowChannel = m_LayerList->getSelectedChannel(1);
    m_VRCPicker->SetEditItem(m_VRCItem);
    // The row holds a channel number but the picker wants a place in the list: with the ids 0, 2
    // and -1, channel 2 is place 1 and "None" is place 2.
    m_VRCPicker->SetValue(m_VRCIDs.indexOf(m_VRCRowChannel));
    OpenPicker(m_VRCPicker, 1);
}

void TMapWidget::OnTaskPrescriptionLayer()
{
    m_TaskPrescriptionPicker->SetEditItem(m_TaskItem);
    OpenPicker(m_TaskPrescriptionPicker, 2);
}

void TMapWidget::OnCoverageLayerSelectionChanged(int index)
{
    if (index < 0 || index >= m_LayerSources.size())
        return;
    // Must come before ApplyLayerMenuSelection, which reads the chosen source back from row 0.
    m_LayerList->setSelectedChannel(0, index);
    m_ViewSettings.SetLayerSelection(m_LayerSources[index].second);
    ApplyLayerMenuSelection(1);
}

// The option's index is not needed, because the checks of the whole list are read again.
void TMapWidget::OnLayerSelectionChanged(int)
{
    ApplyLayerMenuSelection(0);
}

// Takes effect on the view's overlay at once, before the picker is confirmed; OnVRCLayerCancel
// therefore has to undo it.
void TMapWidget::OnVRCLayerSelectionChanged(int index)
{
    if (index < 0 || index >= m_VRCIDs.size())
        return;
    m_LayerList->setSelectedChannel(1, m_VRCIDs[index]);
    OnChannelChanged(VRCChannelForListIndex(index));
}

void TMapWidget::OnTaskPrescriptionLayerSelectionChanged(int index)
{
    if (m_TaskProducts.isEmpty())
        return;
    // Clamped to the list: with two products and "None", index 5 becomes 2 and gives -1, and a
    // negative index gives the first product.
    const int product = m_TaskProducts[std::clamp(index, 0, m_TaskProducts.size() - 1)].first;
    m_LayerList->setSelectedChannel(2, product);
    m_ViewSettings.SetLayerOption(product);
}

// Handles a choice made in the list itself. Rows 0 and 2 also move their picker to the new entry
// so that the two agree; row 1 needs no such step, as OnVRCLayer sets its picker on opening.
void TMapWidget::ShowSelectedChannel(int layerRow, int index)
{
    if (layerRow == 0) {
        if (index < 0 || index >= m_CoverageIDs.size())
            return;
        OnCoverageLayerSelectionChanged(index);
        m_LayerList->setSelectedChannel(0, m_CoverageIDs[index]);
        m_CoverageKindPicker->SetValue(m_CoverageIDs[index]);
    } else if (layerRow == 1) {
        if (index >= 0 && index < m_VRCIDs.size())
            OnChannelChanged(VRCChannelForListIndex(index));
    } else if (layerRow == 2 && !m_TaskProducts.isEmpty()) {
        const int clamped = std::clamp(index, 0, m_TaskProducts.size() - 1);
        const int product = m_TaskProducts[clamped].first;
        m_LayerList->setSelectedChannel(2, product);
        m_TaskPrescriptionPicker->SetValue(clamped);
        m_ViewSettings.SetLayerOption(product);
    }
}

// -1 switches the overlay off and leaves the stored channel as it is; another value switches it on
// and stores that channel.
void TMapWidget::OnChannelChanged(int channel)
{
    if (channel == -1) {
        m_ViewSettings.SetOverlayEnabled(false);
        return;
    }
    m_ViewSettings.SetOverlayEnabled(true);
    m_ViewSettings.SetOverlay(channel);
}

// Undoes what was applied while the menu was open, using the values OnLayer saved. The legend is
// set along with the layer index so that its scale matches the restored channel.
void TMapWidget::OnLayerCancel()
{
    if (m_SavedLayerFlags != -1) {
        m_ViewSettings.SetLayerFlags(m_SavedLayerFlags);
        m_ViewSettings.SetLayerSelection(m_SavedLayerSelection);
        m_SmallRateLegend->SetChannel(m_SavedLayerIndex);
        m_ViewSettings.SetLayerIndex(m_SavedLayerIndex);
    }
    if (HasRates())
        OnChannelChanged(m_SavedOverlay);
    UpdateSwitchBoxPanel();
}

// Row 0 returns to the position it had when its picker was opened, while the settings return to
// what OnLayer saved. OnLayerVisibilityToggled also calls this when it refuses a layer.
void TMapWidget::OnCoverageLayerCancel()
{
    m_LayerList->setSelectedChannel(0, m_CoverageRowChannel);
    if (m_SavedLayerFlags != -1)
        m_ViewSettings.SetLayerFlags(m_SavedLayerFlags);
    if (HasRates()) {
        m_ViewSettings.SetLayerIndex(m_SavedLayerIndex);
        m_SmallRateLegend->SetChannel(m_SavedLayerIndex);
    }
    m_ViewSettings.SetLayerSelection(m_SavedLayerSelection);
}

// The picker's choices were already applied, so the earlier channel is applied again; a remembered
// -1 switches the overlay off.
void TMapWidget::OnVRCLayerCancel()
{
    m_LayerList->setSelectedChannel(1, m_VRCRowChannel);
    OnChannelChanged(m_VRCRowChannel);
}

// -1 stands for "None" and for a place outside the list alike; OnChannelChanged takes it as no
// overlay.
int TMapWidget::VRCChannelForListIndex(int index) const
{
    // Row 1 and the picker share one list, so a place names its channel directly.
    return index >= 0 && index < m_VRCIDs.size() ? m_VRCIDs[index] : -1;
}

// The list is cleared first, so a false result leaves it empty. After success it has at least the
// "None" entry, even for a task without products.
bool TMapWidget::BuildTaskProducts()
{
    m_TaskProducts.clear();
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->m_isoManager : nullptr;
    if (!iso)
        return false;
    const TC::Task_data::Elements::Enhanced::Treatment_helper helper(iso->GetSelectedTask());
    for (int product = 0; product < helper.num_geo_products(); ++product) {
        const TC::Task_data::Elements::Enhanced::Geo_product geo = helper.product(product);
        const TC::Task_data::Elements::Client::Element target = geo.variable.device_element_id().target();
        QString text;
        // A product whose target is not valid is still listed, with an empty text, so no product
        // number is lost. For an element "Section" under a parent "Boom" and data number 1 the
        // text is "Boom -> Section -> 1".
        if (target.valid()) {
            text = target.GetDesignator() + QStringLiteral(" -> ") + QString::number(quint16(geo.ddi));
            const TC::Task_data::Elements::Client::Element parent = target.get_parent();
            if (parent.valid())
                text = parent.GetDesignator() + QStringLiteral(" -> ") + text;
        }
        m_TaskProducts.append({product, text});
    }
    m_TaskProducts.append({-1, tr("None")});
    return true;
}

// Works from m_TaskProducts as it stands, so BuildTaskProducts has to run first for current
// entries. The options keep that list's order, which lets the picker's index select the product
// directly.
void TMapWidget::FillTaskPrescriptionItem()
{
    m_TaskItem = TEditItem();
    m_TaskItem.Kind = TEditItem::ChoiceKind;
    m_TaskItem.Step = 1.0;
    for (const QPair<int, QString> &product : qAsConst(m_TaskProducts))
        m_TaskItem.Options.append(product.second);
    m_TaskItem.Maximum = m_TaskProducts.size() - 1;
    if (m_TaskPrescriptionPicker)
        m_TaskPrescriptionPicker->SetEditItem(m_TaskItem);
}

void TMapWidget::FillVRCItem()
{
    TFeatureManager *implement = ConsoleFeatures();
    // Without an implement the previous lists stay in place.
    if (!implement)
        return;
    m_VRCIDs.clear();
    m_VRCNames.clear();
    m_VRCItem = TEditItem();
    m_VRCItem.Kind = TEditItem::ChoiceKind;
    m_VRCItem.Step = 1.0;
    for (int channel : implement->GetRateChannels(false)) {
        // Types and names lie in consecutive parameters, one for each channel. Skipped types leave
        // gaps: if channel 1 of 0, 1 and 2 is skipped, the ids are 0, 2 and -1, so a place in the
        // list is not a channel number.
        const int type = MapWidgetShared::Param(EParamID(ChannelTypeParam + channel)).toInt();
        if (std::find(std::begin(NoPrescriptionChannelTypes), std::end(NoPrescriptionChannelTypes), type)
            != std::end(NoPrescriptionChannelTypes))
            continue;
        const QString name = MapWidgetShared::Param(EParamID(ChannelNameParam + channel)).toString();
        m_VRCIDs.append(channel);
        // Names in the row count from 1, so channel 2 is shown with a leading 3. The picker's
        // options carry the bare name.
        m_VRCNames.append(QStringLiteral("%1: %2").arg(channel + 1).arg(name));
        m_VRCItem.Options.append(name);
    }
    // "None" goes last in all three lists; SelectOverlayInVRCRow and the item's value below rely
    // on it being the final entry.
    m_VRCIDs.append(-1);
    m_VRCNames.append(tr("None"));
    m_VRCItem.Options.append(tr("None"));
    m_VRCItem.Maximum = m_VRCIDs.size() - 1;
    m_VRCItem.Value = m_ViewSettings.HasOverlay() ? m_VRCIDs.indexOf(m_ViewSettings.GetOverlay()) : m_VRCItem.Maximum;
    if (m_VRCPicker)
        m_VRCPicker->SetEditItem(m_VRCItem);
}
