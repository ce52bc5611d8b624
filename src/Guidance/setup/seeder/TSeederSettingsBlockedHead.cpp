#include "TSeederSettingsBlockedHead.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SeederOutputs.h"
#include "ScreenGlobals.h"
#include "SetupShared.h"
#include "TAppUserLevels.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TTableWidget.h"

#include <QHeaderView>
#include <QPixmap>

namespace {

// The sensor input slots' arrays, by slot.
constexpr int FertiliserParam = 9902;
constexpr int HeadParam = 10862;
constexpr int HeadAssignedParam = 11342;
constexpr int BlockedHeadInput = 0;

constexpr int BlockedHeadEnabledParam = 9624;
constexpr int BlockedHeadSensorTypeParam = 9625;
constexpr int HeadSystemsParam = 9626;
constexpr int HeadCountParam = 9627;
constexpr int PairedHeadsParam = 9628;
constexpr int SensorsInUseParam = 9629;
constexpr int DetectingParam = 9630;
constexpr int HeadNameParam = 9642;
constexpr int ModuleInUseParam = 12062;
constexpr int ModuleFlagCount = 6;
constexpr int ModuleKindParam = 6568;

constexpr int DickeyJohn = 1;
constexpr int PairedHeadsControl = 101;
constexpr int DefaultInputsPerModule = 40;
constexpr int BhecuInputsPerModule = 32;
constexpr int DetectInterval = 1000;

enum ESensorColumn
{
    ModuleColumn,
    SensorColumn,
    HeadColumn,
    SectionColumn
};

bool IsBlockedHeadInput(int slot)
{
    return SeederChannelRows::IntParam(InputKindParam + slot) == BlockedHeadInput;
}

// Booms of these types carry the sections a sensor may watch.
bool IsSectionBoom(int boom)
{
    const int type = SeederChannelRows::IntParam(BoomTypeParam + boom);
    return type == 0 || type == 1;
}

void MakeTextColumn(TEditProperty &column, const QString &label, double maximum)
{
    column.Label = label;
    column.Kind = TEditItem::TextKind;
    column.Numeric = true;
    column.Minimum = 0;
    column.Maximum = maximum;
    column.Value = 0;
    column.Step = 1;
}

void MakeOptionColumn(TEditProperty &column, const QString &label)
{
    column.Label = label;
    column.Kind = TEditItem::ChoiceKind;
    column.Numeric = false;
    column.Minimum = 0;
    column.Step = 1;
}

int InputsPerModule()
{
    TBaseECUSeederDeviceLogic *logic = SeederOutputs::SeederLogic();
    const int inputs = logic ? logic->GetInputsPerModule() : DefaultInputsPerModule;
    // The module number is a division by it.
    return inputs > 0 ? inputs : DefaultInputsPerModule;
}

} // namespace

TSeederSettingsBlockedHead::TSeederSettingsBlockedHead(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineTableEdit(parent, false, true, 27)
    , m_bhecuMode(SeederChannelRows::IntParam(ModuleKindParam) == 0)
    , m_messageDialog(new TMessageDialog(this, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap()))
    , m_userLevels(userLevels)
{
    m_sensorHeads.fill(-1);
}

TSeederSettingsBlockedHead::~TSeederSettingsBlockedHead()
{
    m_detectTimer.disconnect(this);
    if (m_sensorsButton)
        m_sensorsButton->disconnect(this);
    if (m_detectButton)
        m_detectButton->disconnect(this);
}

void TSeederSettingsBlockedHead::Setup()
{
    m_sensorsButton = new TPushButton(this, QString(), SharedPixmapId(158), SharedPixmapId(159), 0, QString());
    m_detectButton = new TPushButton(this, QString(), SharedPixmapId(158), SharedPixmapId(159), 1, QString());
    m_detectButton->setCheckable(true);
    connect(m_sensorsButton, &QPushButton::clicked, this, &TSeederSettingsBlockedHead::OnSensorsButtonClicked);
    connect(m_detectButton, &QPushButton::clicked, this, &TSeederSettingsBlockedHead::OnDetectButtonClicked);
    connect(&m_detectTimer, &QTimer::timeout, this, &TSeederSettingsBlockedHead::OnDetectTimer);
    m_detectTimer.setInterval(DetectInterval);
    TInlineTableEdit::Setup();
    SetShowVerticalHeaderItem(false);
    SetFrameSize(SETUP_WINDOW_WIDTH, SETUP_WINDOW_HEIGHT - TITLEBAR_HEIGHT);
}

void TSeederSettingsBlockedHead::setProperties()
{
    const int rowMaximum[RowCount] = {1, 1, 1, 2, 10};
    GPSSetupRows::MakeChoice(m_rows[MonitorRow], tr("Blocked Head Monitor"), {tr("Disabled"), tr("Enabled")},
                             {QStringLiteral("BlockedHeadDisabled"), QStringLiteral("BlockedHeadEnabled")});
    m_rows[MonitorRow].CustomAction = true;
    GPSSetupRows::MakeChoice(m_rows[SensorTypeRow], tr("Blocked Head Sensor Type"), {tr("Standard"), QStringLiteral("DICKEY-john")},
                             {QStringLiteral("BlockedHeadSensorType")});
    GPSSetupRows::MakeChoice(m_rows[HeadMonitoringRow], tr("Head Monitoring"), {tr("Single Shoot"), tr("Double Shoot")},
                             {QStringLiteral("PairedDistributionHeads")});
    GPSSetupRows::MakeChoice(m_rows[HeadSystemsRow], tr("Enabled Head Systems"),
                             {tr("Seed and Fertiliser"), tr("Seed Only"), tr("Fertiliser Only")},
                             {QStringLiteral("PairedDistributionHeads")});
    GPSSetupRows::MakeNumber(m_rows[HeadCountRow], tr("Number of Distribution Heads"), 1, 10, QStringLiteral("DistributionHeadCount"));
    for (int row = 0; row < RowCount; ++row)
        m_rows[std::size_t(row)].Maximum = rowMaximum[row];

    MakeTextColumn(m_headColumns[0], tr("Seed Heads"), 0);
    MakeTextColumn(m_headColumns[1], tr("Fertiliser Heads"), 0);
    MakeTextColumn(m_sensorColumns[ModuleColumn], m_bhecuMode ? tr("BHECU") : tr("PX-47"), 1);
    MakeTextColumn(m_sensorColumns[SensorColumn], tr("Sensor"), 0);
    MakeOptionColumn(m_sensorColumns[HeadColumn], tr("Head"));
    MakeOptionColumn(m_sensorColumns[SectionColumn], tr("Section"));
    TInlineEdit::setProperties(m_rows.data(), RowCount);
    SetTableColumns(m_headColumns.data(), 1);
    TInlineTableEdit::setProperties();
}

void TSeederSettingsBlockedHead::resizeEvent(QResizeEvent *event)
{
    TInlineTableEdit::resizeEvent(event);
    SetLayout();
}

void TSeederSettingsBlockedHead::SetLayout()
{
    if (!m_sensorsButton)
        return;
    TTableWidget *table = GetTable();
    table->setMaximumHeight(SETUP_WINDOW_HEIGHT - TITLEBAR_HEIGHT - 2 * OB_TOP_ALIGNMENT - OB_HEIGHT);
    const int y = height() - OB_HEIGHT - OB_TOP_ALIGNMENT;
    m_sensorsButton->move(table->x() - 5, y);
    m_sensorsButton->setVisible(m_enabled);
    const bool dickeyJohn = m_sensorType == DickeyJohn;
    if (m_sensorView) {
        m_sensorsButton->setFixedSize(table->width() / 2, OB_HEIGHT);
        m_detectButton->setFixedSize(table->width() / 2, OB_HEIGHT);
        m_detectButton->move(table->x() + m_sensorsButton->width() - 4, y);
        m_detectButton->setVisible(m_enabled);
        m_sensorsButton->setText(tr("Distribution Head Setup"));
        m_detectButton->setText(!dickeyJohn ? tr("Detect Sensors")
                                            : (m_bhecuMode ? tr("Detect ECUs") : tr("Enable All Inputs")));
        m_detectButton->setChecked(SeederChannelRows::BoolParam(DetectingParam));
    } else {
        m_sensorsButton->setFixedSize(table->width(), OB_HEIGHT);
        m_detectButton->hide();
        m_sensorsButton->setText(!dickeyJohn ? tr("Detect and Assign Sensors")
                                             : (m_bhecuMode ? tr("Detect and Assign ECUs") : tr("Configure Sensor Inputs")));
    }
    UpdateRowLocks();
}

void TSeederSettingsBlockedHead::BuildSectionChoices()
{
    m_choiceSections.clear();
    m_choiceBooms.clear();
    TEditProperty &section = m_sensorColumns[SectionColumn];
    section.Texts.clear();
    int index = 0;
    for (int boom = 0; boom < SeederChannelRows::IntParam(BoomCountParam); ++boom) {
        if (!IsSectionBoom(boom))
            continue;
        const QString name = ConsoleParam(BoomNameParam + boom).toString();
        const bool sections = SeederChannelRows::IntParam(BoomSectionsParam + boom) > 1;
        for (int k = 0; k < SeederChannelRows::IntParam(SectionRowsParam + boom); ++k) {
            section.Texts.append(sections ? name + QStringLiteral(": ") + QString::number(k + 1) : name);
            m_choiceSections.append(k);
            m_choiceBooms.append(boom);
            ++index;
        }
    }
    section.Shown = index > 1;
    section.Maximum = index - 1;
}

void TSeederSettingsBlockedHead::showEvent(QShowEvent *event)
{
    SetDetecting(false);
    setWindowTitle(SeederOutputs::Title(tr("Blocked Head Monitor Setup")));
    // The choices come first: the table shows the sensors' sections by them.
    BuildSectionChoices();
    TInlineTableEdit::showEvent(event);
}

void TSeederSettingsBlockedHead::hideEvent(QHideEvent *event)
{
    SetDetecting(false);
    TInlineTableEdit::hideEvent(event);
}

void TSeederSettingsBlockedHead::SetDetecting(bool on)
{
    GPSSetupRows::SetParam(DetectingParam, on);
    if (on)
        m_detectTimer.start();
    else
        m_detectTimer.stop();
}

void TSeederSettingsBlockedHead::UpdateRowLocks()
{
    const bool editable = !SeederChannelRows::BoolParam(DetectingParam);
    for (TEditProperty &row : m_rows)
        row.Enabled = editable;
}

void TSeederSettingsBlockedHead::RestoreSettings()
{
    m_enabled = SeederChannelRows::BoolParam(BlockedHeadEnabledParam);
    m_sensorType = SeederChannelRows::IntParam(BlockedHeadSensorTypeParam);
    m_headCount = qBound(0, SeederChannelRows::IntParam(HeadCountParam), MaxHeads);
    m_pairedHeads = SeederChannelRows::BoolParam(PairedHeadsParam);
    m_headSystems = SeederChannelRows::IntParam(HeadSystemsParam);
    for (int i = 0; i < MaxHeads; ++i)
        m_headNames[std::size_t(i)] = ConsoleParam(HeadNameParam + i).toString();
    m_rowSlots.clear();
    const int booms = SeederChannelRows::IntParam(BoomCountParam);
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!IsBlockedHeadInput(slot))
            continue;
        const std::size_t s = std::size_t(slot);
        m_sensorNames[s] = ConsoleParam(InputNameParam + slot).toString();
        m_sensorHeads[s] = SeederChannelRows::IntParam(HeadParam + slot);
        m_sensorBooms[s] = SeederChannelRows::IntParam(BoomParam + slot);
        m_sensorSections[s] = SeederChannelRows::IntParam(SectionParam + slot);
        const int boom = m_sensorBooms[s];
        if (boom >= 0 && boom < booms) {
            const int rows = SeederChannelRows::IntParam(SectionRowsParam + boom);
            if (m_sensorSections[s] >= rows)
                m_sensorSections[s] = rows - 1;
        }
        if (SeederChannelRows::BoolParam(InUseParam + slot))
            m_rowSlots.append(slot);
    }
    RefreshProperties();
}

void TSeederSettingsBlockedHead::NormaliseHeads()
{
    if (m_pairedHeads) {
        if (m_headCount % 2 != 0)
            m_headCount += m_headCount > 2 ? -1 : 1;
    } else if (m_headCount > 10) {
        m_headCount = 10;
    }
    for (int head = 1; head <= m_headCount; ++head) {
        QString &name = m_headNames[std::size_t(head - 1)];
        if (name.isEmpty())
            name = tr("Head %1").arg(head);
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (IsBlockedHeadInput(slot) && m_sensorHeads[std::size_t(slot)] >= m_headCount)
            m_sensorHeads[std::size_t(slot)] = -1;
    }
}

void TSeederSettingsBlockedHead::RefreshProperties()
{
    NormaliseHeads();
    TEditProperty &heads = m_rows[HeadCountRow];
    heads.Minimum = m_pairedHeads ? 2 : 1;
    heads.Maximum = m_pairedHeads ? 20 : 10;
    heads.Step = m_pairedHeads ? 2 : 1;
    SeederChannelRows::Show(m_rows[MonitorRow], m_enabled);
    SeederChannelRows::Show(m_rows[SensorTypeRow], m_sensorType, m_enabled);
    SeederChannelRows::Show(m_rows[HeadMonitoringRow], m_pairedHeads,
                            m_userLevels && m_userLevels->IsControlAccessible(EControl(PairedHeadsControl)));
    SeederChannelRows::Show(heads, m_headCount, m_enabled);
    SeederChannelRows::Show(m_rows[HeadSystemsRow], m_headSystems, m_enabled && m_pairedHeads);
    SetTableVisibility(m_enabled);
    if (!m_enabled) {
        m_sensorView = false;
        SetDetecting(false);
    }
    RefreshTable();
    SetLayout();
    // The rows and the table are drawn here: the base would put the head columns back.
    update();
}

void TSeederSettingsBlockedHead::SetOption(int row, int column, const TEditProperty &record, int option)
{
    SetTableStringValue(row, column, record.Texts.value(option));
}

void TSeederSettingsBlockedHead::RefreshTable()
{
    TTableWidget *table = GetTable();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (m_sensorView) {
        const int inputs = InputsPerModule();
        TEditProperty &head = m_sensorColumns[HeadColumn];
        head.Texts.clear();
        head.Texts.append(tr("Unassigned"));
        for (int i = 0; i < m_headCount; ++i)
            head.Texts.append(m_headNames[std::size_t(i)]);
        head.Maximum = m_headCount;
        SetTableColumns(m_sensorColumns.data(), int(m_sensorColumns.size()));
        SetTableSize(m_rowSlots.size(), int(m_sensorColumns.size()));
        SetTableColumnEnabled(ModuleColumn, false);
        for (int row = 0; row < m_rowSlots.size(); ++row) {
            const int slot = m_rowSlots.at(row);
            const std::size_t s = std::size_t(slot);
            SetTableStringValue(row, ModuleColumn, QString::number(slot / inputs + 1));
            SetTableStringValue(row, SensorColumn, m_sensorNames[s]);
            SetOption(row, HeadColumn, head, m_sensorHeads[s] + 1);
            // The choices run through the sections of every section boom in order.
            int choice = m_sensorSections[s];
            for (int boom = 0; boom < m_sensorBooms[s]; ++boom) {
                if (IsSectionBoom(boom))
                    choice += SeederChannelRows::IntParam(SectionRowsParam + boom);
            }
            SetOption(row, SectionColumn, m_sensorColumns[SectionColumn], choice);
        }
    } else {
        const int columns = m_pairedHeads ? 2 : 1;
        const int count = m_pairedHeads ? m_headCount / 2 : m_headCount;
        SetTableColumns(m_headColumns.data(), columns);
        SetTableSize(count + 1, columns);
        SetTableColumnEnabled(0, true);
        for (int column = 0; column < columns; ++column)
            SetTableStringValue(0, column, QLatin1String(ALL_STRING));
        for (int i = 1; i <= count; ++i) {
            SetTableStringValue(i, 0, m_headNames[std::size_t(i - 1)]);
            if (m_pairedHeads)
                SetTableStringValue(i, 1, m_headNames[std::size_t(count + i - 1)]);
        }
    }
    table->resizeColumnsToContents();
}

double TSeederSettingsBlockedHead::OnFinishedEditing()
{
    const float value = float(TInlineTableEdit::OnFinishedEditing());
    switch (GetEditedRow()) {
    case MonitorRow:
        m_enabled = value != 0.0f;
        GPSSetupRows::SetParam(BlockedHeadEnabledParam, m_enabled);
        break;
    case SensorTypeRow:
        m_sensorType = SeederChannelRows::Whole(value);
        GPSSetupRows::SetParam(BlockedHeadSensorTypeParam, m_sensorType);
        // A standard sensor signals a blocked head on the high level, a DICKEY-john one low.
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (IsBlockedHeadInput(slot))
                GPSSetupRows::SetParam(SignalLevelParam + slot, m_sensorType == 0);
        }
        break;
    case HeadMonitoringRow: m_pairedHeads = value != 0.0f; break;
    case HeadSystemsRow: m_headSystems = SeederChannelRows::Whole(value); break;
    case HeadCountRow: m_headCount = qBound(0, SeederChannelRows::Whole(value), MaxHeads); break;
    default: break;
    }
    RefreshProperties();
    return 0;
}

void TSeederSettingsBlockedHead::OnEditOptionCustom(int row)
{
    if (row != MonitorRow)
        return;
    QString message;
    if (SeederChannelRows::IntParam(ModuleKindParam) == 1) {
        if (SeederChannelRows::IntParam(ModuleCountParam) > 0)
            OpenEditor(MonitorRow);
        else
            message = tr("No PX-47 is configured, so this function can not be enabled.");
    } else {
        bool anyInput = false;
        for (int slot = 0; slot < SlotCount && !anyInput; ++slot)
            anyInput = IsBlockedHeadInput(slot);
        if (anyInput)
            OpenEditor(MonitorRow);
        else
            message = tr("No Blocked Head Sensors have been detected, so this function can not be enabled.");
    }
    if (!message.isEmpty()) {
        m_messageDialog->SetTitle(tr("Operation Not Permitted"));
        m_messageDialog->SetMessage(message);
        m_messageDialog->ShowWindow(false);
    }
}

void TSeederSettingsBlockedHead::OnNewTableValue(int row, int column, double value)
{
    const int option = int(value);
    if (m_sensorView) {
        if (row < 0 || row >= m_rowSlots.size())
            return;
        const std::size_t s = std::size_t(m_rowSlots.at(row));
        switch (column) {
        case SensorColumn: m_sensorNames[s] = GetTableStringValue(row, column); break;
        case HeadColumn: m_sensorHeads[s] = option - 1; break;
        case SectionColumn:
            if (option >= 0 && option < m_choiceBooms.size()) {
                m_sensorBooms[s] = m_choiceBooms.at(option);
                m_sensorSections[s] = m_choiceSections.at(option);
            }
            break;
        default: break;
        }
        return;
    }
    const int base = column == 0 ? 0 : m_headCount / 2;
    const QString text = GetTableStringValue(row, column);
    if (row >= 1) {
        const int head = base + row;
        if (head >= 1 && head <= MaxHeads)
            m_headNames[std::size_t(head - 1)] = text;
        return;
    }
    // The all-heads row names every head of its column, numbered.
    const int count = m_pairedHeads ? m_headCount / 2 : m_headCount;
    for (int i = 1; i <= count; ++i) {
        const int head = base + i;
        if (head < 1 || head > MaxHeads)
            continue;
        m_headNames[std::size_t(head - 1)] = QStringLiteral("%1 %2").arg(text).arg(i);
        SetTableStringValue(i, column, m_headNames[std::size_t(head - 1)]);
    }
    SetTableStringValue(0, column, QLatin1String(ALL_STRING));
}

void TSeederSettingsBlockedHead::OnSensorsButtonClicked()
{
    m_sensorView = !m_sensorView;
    SetDetecting(false);
    RefreshProperties();
}

void TSeederSettingsBlockedHead::OnDetectButtonClicked()
{
    SetDetecting(!SeederChannelRows::BoolParam(DetectingParam));
    UpdateRowLocks();
    RefreshProperties();
}

void TSeederSettingsBlockedHead::OnDetectTimer()
{
    m_rowSlots.clear();
    if (TBaseECUSeederDeviceLogic *logic = SeederOutputs::SeederLogic()) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            // The section-monitoring inputs are the section monitor's: their in-use flag
            // tells the seeder's logic that they are assigned.
            if (!IsBlockedHeadInput(slot))
                continue;
            if (logic->IsSensorMissing(slot) != 0) {
                if (SeederChannelRows::BoolParam(InUseParam + slot))
                    GPSSetupRows::SetParam(InUseParam + slot, false);
            } else {
                m_rowSlots.append(slot);
                GPSSetupRows::SetParam(InUseParam + slot, true);
            }
        }
        if (m_sensorType == DickeyJohn && logic->IsSensorDetectionDone())
            OnDetectButtonClicked();
    }
    RefreshTable();
}

void TSeederSettingsBlockedHead::StoreSettings()
{
    GPSSetupRows::SetParam(BlockedHeadEnabledParam, m_enabled);
    GPSSetupRows::SetParam(BlockedHeadSensorTypeParam, m_sensorType);
    GPSSetupRows::SetParam(HeadCountParam, m_headCount);
    GPSSetupRows::SetParam(SensorsInUseParam, m_rowSlots.size());
    GPSSetupRows::SetParam(PairedHeadsParam, m_pairedHeads);
    GPSSetupRows::SetParam(HeadSystemsParam, m_headSystems);
    for (int i = 0; i < m_headCount && i < MaxHeads; ++i)
        GPSSetupRows::SetParam(HeadNameParam + i, m_headNames[std::size_t(i)]);
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!IsBlockedHeadInput(slot) || !SeederChannelRows::BoolParam(InUseParam + slot))
            continue;
        const std::size_t s = std::size_t(slot);
        const int head = m_sensorHeads[s];
        GPSSetupRows::SetParam(InputNameParam + slot, m_sensorNames[s]);
        GPSSetupRows::SetParam(HeadParam + slot, head);
        GPSSetupRows::SetParam(BoomParam + slot, m_sensorBooms[s]);
        GPSSetupRows::SetParam(SectionParam + slot, m_sensorSections[s]);
        GPSSetupRows::SetParam(FertiliserParam + slot, m_pairedHeads && head >= m_headCount / 2 ? 1 : 0);
        GPSSetupRows::SetParam(HeadAssignedParam + slot, head >= 0);
    }
    const int inputs = m_bhecuMode ? BhecuInputsPerModule : DefaultInputsPerModule;
    for (int module = 0; module < ModuleFlagCount; ++module) {
        bool inUse = false;
        for (int slot = module * inputs; slot < module * inputs + inputs && slot < SlotCount && !inUse; ++slot)
            inUse = IsBlockedHeadInput(slot) && SeederChannelRows::BoolParam(InUseParam + slot);
        GPSSetupRows::SetParam(ModuleInUseParam + module, inUse);
    }
}

bool TSeederSettingsBlockedHead::SafeToCloseWindow()
{
    StoreSettings();
    return TInlineTableEdit::SafeToCloseWindow();
}
