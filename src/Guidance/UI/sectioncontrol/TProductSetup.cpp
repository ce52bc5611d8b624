/*
 * Lets the operator edit the stored products of one type, with a name list on one side and the
 * selected product's properties or its calibration factors on the other. Showing the page rebuilds
 * the list from the configuration store; picking a name loads its record into the rows, and
 * finishing an edit writes the one changed field back. The empty name in the list stands for the
 * row that starts the product wizard, during which this page is hidden. m_SelectedProduct carries
 * the selection across rebuilds, and m_ShowFactors decides whether the rows or the factor table
 * are visible.
 */
#include "TProductSetup.h"

#include "ConsoleAccess.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TControllerUIUtils.h"
#include "TFeatureManager.h"
#include "TImplementProfileManager.h"
#include "TProductWizard.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QHeaderView>

namespace {

// Fields of a product record.
constexpr int ProductSetupNameField = 1;
constexpr int TypeField = 3;
constexpr int DensityField = 4;
constexpr int RateIncrementField = 5;
constexpr int Preset1Field = 6;
constexpr int Preset2Field = 7;
constexpr int TankKeysField = 8;

constexpr int CalFactorCount = 4;
// A tank whose label the store keeps: its number is followed by the label.
constexpr int LabelledControlKind = 1;
constexpr int LabelledTankType = 6;

enum ECalFactorColumn
{
    ImplementColumn = 0,
    TankColumn = 1,
    FactorColumn = 2,
    CalFactorColumns = 3,
};

// Where the calibration-factor table and its button sit, by screen height.
struct SCalFactorGeometry
{
    int tableX, tableWidth, tableMaximumHeight, buttonX, buttonY, buttonWidth;
};

// The constructor places the button and Setup places the table from this same choice, so the two
// stay matched. Screen heights other than 600 and 272 take the default layout.
SCalFactorGeometry CalFactorGeometry()
{
    switch (SCREEN_HEIGHT) {
    case 600: return {290, 365, 322, 15, 278, 275};
    case 272: return {200, 360, 205, 0, 166, 200};
    default: return {390, 450, 322, 20, 280, 365};
    }
}

constexpr int CalFactorButtonHeight = 70;
constexpr int TableTop = 50;

// The order of the rows matters: the loading loop in OnItemClicked counts up from DensityRow, and
// ApplyRateUnits runs from RateIncrementRow to Preset2Row.
enum EProductSetupRow
{
    TypeRow = 0,
    DensityRow = 1,
    RateIncrementRow = 2,
    Preset1Row = 3,
    Preset2Row = 4,
    RowCount = 5,
};

enum EProductType
{
    GranularProduct = 0,
    LiquidProduct = 1,
    NH3Product = 2,
};

// The units screen's choice of the rate increment: a fixed rate, or a percentage of
// preset 1.
constexpr int PercentIncrementParam = 12762;

constexpr EUnitsType GranularRateUnits = EUnitsType(99);
constexpr EUnitsType NH3RateUnits = EUnitsType(104);
constexpr EUnitsContext LiquidRateContext = EUnitsContext(7);
constexpr EUnitsContext DryDensityContext = EUnitsContext(5);
// Two liquid rate units whose values are shown with the formatter's precision 100.
constexpr EUnitsType LiquidUnitsWithFinePrecision[] = {EUnitsType(30), EUnitsType(35)};
constexpr int FinePrecision = 100;
constexpr int DefaultPrecision = -1;

constexpr double MaximumRate = 1000000.0;

// Read from the store at each call, so a changed setting takes effect the next time units or rows
// are set up. Without a store the increment counts as a fixed rate.
bool IsPercentMode()
{
    return ConfigManager && ConfigManager->GetParam(EParamID(PercentIncrementParam)).toBool();
}

// An invalid QVariant when there is no store, which converts to 0 or an empty string in the
// callers.
QVariant ProductValue(const QString &product, int field)
{
    return ConfigManager ? ConfigManager->GetProductParam(product, field) : QVariant();
}

// Empty when the store holds no record of that name.
QString RecordName(const QString &product)
{
    return product.isEmpty() ? QString() : ProductValue(product, ProductSetupNameField).toString();
}

// Null when the console has no feature manager, so callers test the result.
TProductWizard *Wizard()
{
    TFeatureManager *features = ConsoleFeatures();
    return features ? features->GetProductWizard() : nullptr;
}

// Value and ReferenceValue start out equal. The unit text is cleared and the row stays hidden
// until SetPropertyRowsVisible shows it.
void SetNumberRow(TEditProperty &row, const QString &label, double minimum, double maximum, double value,
                  double step, int precision, const QString &icon)
{
    row.Label = label;
    row.Kind = TEditItem::NumberKind;
    row.Numeric = true;
    row.Minimum = minimum;
    row.Maximum = maximum;
    row.Value = row.ReferenceValue = value;
    row.Step = step;
    row.Precision = precision;
    row.UnitText.clear();
    row.IllustrationKeys = QStringList {icon};
    row.Shown = false;
}

// In percent mode the range is 1 to 100 with a percent sign; otherwise it is 0 to 1000000 with no
// fixed unit text.
void SetRateIncrementRange(TEditProperty &row, bool percent)
{
    row.Minimum = percent ? 1.0 : 0.0;
    row.Maximum = percent ? 100.0 : MaximumRate;
    row.UnitText = percent ? QStringLiteral(" %") : QString();
}

// The factors above zero of the product for the tank of key.
QVector<double> SetFactors(const QString &product, const TTankProfileKey &key)
{
    // The result holds between 0 and 4 entries and closes the gaps: stored factors of 12.5, 0, 13
    // and 0 give two entries. Without a store it is empty.
    QVector<double> factors;
    for (int index = 0; index < CalFactorCount && ConfigManager; ++index) {
        const double factor = ConfigManager->GetProductCalFactor(product, key, index);
        if (factor > 0.0)
            factors.append(factor);
    }
    return factors;
}

} // namespace

// Only the button is made here; the factor table follows in Setup, which is why other methods test
// m_CalFactorTable for null. The button stays disabled until a product with a record is picked.
TProductSetup::TProductSetup(QWidget *parent)
    : TInlineTableEdit(parent, false, true, 27)
    , m_NewProductText(tr("New Product..."))
    , m_CalFactorButton(new TPushButton(this, 0, tr("Show Calibration Factors")))
{
    SetProductType(GranularProduct);
    const SCalFactorGeometry geometry = CalFactorGeometry();
    m_CalFactorButton->setGeometry(geometry.buttonX, geometry.buttonY, geometry.buttonWidth, CalFactorButtonHeight);
    m_CalFactorButton->SetBackground(SharedPixmapId(158));
    m_CalFactorButton->SetBackgroundSelected(SharedPixmapId(159));
    m_CalFactorButton->SetFontProperties(regularButtonTextColor, 15, true, true, false,
                                         Qt::AlignCenter | Qt::TextWordWrap, false);
    m_CalFactorButton->setEnabled(false);
    m_CalFactorButton->raise();
    connect(m_CalFactorButton, &QPushButton::clicked, this, &TProductSetup::OnCalFactorButtonClick);
}

// The table goes before the members it shows.
TProductSetup::~TProductSetup()
{
    delete m_CalFactorTable;
    m_CalFactorTable = nullptr;
}

// Decides which products the list shows and which rows can be edited, besides the title. It does
// not rebuild the list; that happens on the next show.
void TProductSetup::SetProductType(int type)
{
    m_ProductType = type;
    switch (type) {
    case GranularProduct: setWindowTitle(tr("Granular Product Setup")); break;
    case LiquidProduct: setWindowTitle(tr("Liquid Product Setup")); break;
    case NH3Product: setWindowTitle(tr("NH3 Product Setup")); break;
    default: setWindowTitle(QString()); break;
    }
}

void TProductSetup::Setup()
{
    SetProductType(m_ProductType);
    TInlineTableEdit::Setup();
    SetUseEditWidget(0, false);
    GetTable()->SetShowVerticalHeaderItem(false);
    SetShowIconForItem(true);
    SetTableSize(0, 1);

    TEditItem header;
    m_CalFactorTable = new TTableWidget(0, CalFactorColumns, header, this, 27);
    m_CalFactorTable->setHorizontalHeaderLabels({tr("Implement Name"), tr("Tank"), tr("Calibration Factors")});
    m_CalFactorTable->setColumnWidth(ImplementColumn, 200);
    m_CalFactorTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_CalFactorTable->SetShowVerticalHeaderItem(false);
    m_CalFactorTable->setAutoScroll(true);
    const SCalFactorGeometry geometry = CalFactorGeometry();
    m_CalFactorTable->setGeometry(geometry.tableX, TableTop, geometry.tableWidth, geometry.tableMaximumHeight);
    m_CalFactorTable->SetMaximumTableHeight(geometry.tableMaximumHeight, true);
    // Hidden until the button asks for it, since it takes the place of the property rows.
    m_CalFactorTable->hide();
}

void TProductSetup::setProperties()
{
    TEditProperty &type = m_Rows[TypeRow];
    type.Label = tr("Product Type");
    type.Kind = TEditItem::ChoiceKind;
    type.Numeric = false;
    type.Texts.clear();
    type.Texts.append(tr("Granular"));
    type.Texts.append(tr("Liquid"));
    type.Texts.append(tr("NH3"));
    // The position of each text is the product type's number, so the row's value can be stored
    // directly as the type.
    type.Options = type.Texts;
    type.Minimum = 0;
    type.Maximum = 2;
    type.Value = type.ReferenceValue = 0;
    type.Step = 1;
    type.Precision = 0;
    type.IllustrationKeys = QStringList {QStringLiteral("Product")};
    type.Shown = false;

    // The density's limits and step are the single-precision 0.1 it has always been kept as.
    SetNumberRow(m_Rows[DensityRow], tr("Product Density"), double(0.1f), 10.0, 1.0, double(0.1f), 2,
                 QStringLiteral("Density"));
    const bool percent = IsPercentMode();
    SetNumberRow(m_Rows[RateIncrementRow], tr("Product Rate Increment"), 0, MaximumRate, percent ? 25.0 : 5.0, 1,
                 percent ? 0 : DefaultPrecision, QStringLiteral("ApplicationRateIncrement"));
    // Has to follow SetNumberRow, which sets the general rate limits and clears the unit text that
    // percent mode needs.
    SetRateIncrementRange(m_Rows[RateIncrementRow], percent);
    SetNumberRow(m_Rows[Preset1Row], tr("Product Rate Preset 1"), 0, MaximumRate, 20, 10, DefaultPrecision,
                 QStringLiteral("ApplicationRatePreset1"));
    SetNumberRow(m_Rows[Preset2Row], tr("Product Rate Preset 2"), 0, MaximumRate, 40, 10, DefaultPrecision,
                 QStringLiteral("ApplicationRatePreset2"));

    m_NameColumn.Label = tr("Product Name");
    m_NameColumn.Numeric = false;
    m_NameColumn.Kind = TEditItem::TextKind;
    SetTableColumns(&m_NameColumn, 1);
    TInlineEdit::setProperties(m_Rows, RowCount);
    TInlineTableEdit::setProperties();
}

void TProductSetup::showEvent(QShowEvent *event)
{
    // The rows and the list are built before the list is filled.
    SetupIfRequired();
    RebuildProductList();
    TInlineTableEdit::showEvent(event);
    // When nothing was reselected, the first real product is opened. Row 0 is normally the row for
    // a new product, hence row 1 and the test for more than one entry.
    if (GetTable()->currentRow() < 0 && m_ProductNames.size() > 1) {
        GetTable()->SelectTableItem(1, 0);
        OnItemClicked(1, 0);
    }
}

// Works in two passes: the first counts the matching products to size the table, the second fills
// it. Two granular products give three rows, with m_ProductNames holding an empty string and then
// the two names. An NH3 list that already has a product has no such leading empty entry.
void TProductSetup::RebuildProductList()
{
    m_ProductNames.clear();
    const QStringList names = ConfigManager ? ConfigManager->GetProductList() : QStringList();
    int count = 0;
    for (const QString &name : names) {
        if (ProductValue(name, TypeField).toInt() == m_ProductType)
            ++count;
    }
    // One NH3 product at most can be made here: its page offers the wizard only while it
    // has none.
    const bool newRow = m_ProductType != NH3Product || count == 0;
    const int rows = newRow ? count + 1 : count;
    m_ProductNames.resize(rows);
    // The rows are written afresh; a selection of the old list means nothing in the new.
    GetTable()->setCurrentCell(-1, -1);
    SetTableSize(rows, 1);
    int row = 0;
    if (newRow)
        SetTableStringValue(row++, 0, m_NewProductText);
    for (const QString &name : names) {
        if (ProductValue(name, TypeField).toInt() != m_ProductType)
            continue;
        SetTableStringValue(row, 0, name);
        // The name must be stored before OnItemClicked runs below, because that method looks the
        // product up by its row.
        m_ProductNames[row] = name;
        if (name == m_SelectedProduct) {
            GetTable()->SelectTableItem(row, 0);
            OnItemClicked(row, 0);
        }
        ++row;
    }
}

// Also called directly by the list rebuild, the first show and a change of type, so it must work
// without a real click. Rows outside the list and other columns are ignored.
void TProductSetup::OnItemClicked(int row, int column)
{
    if (column != 0 || row < 0 || row >= m_ProductNames.size())
        return;
    const QString name = m_ProductNames[row];
    // An empty name marks the row for a new product. The page hides itself and comes back through
    // EndWizard when the wizard reports completion or cancellation.
    if (name.isEmpty()) {
        SetPropertyRowsVisible(false);
        setVisible(false);
        if (TProductWizard *wizard = Wizard()) {
            // Unique connections keep a slot from running twice for one signal if the wizard is
            // opened again while the earlier connection still exists.
            connect(wizard, &TProductWizard::ProductWizardCompleted, this, &TProductSetup::OnProductWizardCompleted,
                    Qt::UniqueConnection);
            connect(wizard, &TProductWizard::ProductWizardCancelled, this, &TProductSetup::OnProductWizardCancelled,
                    Qt::UniqueConnection);
            wizard->ShowForProductType(m_ProductType);
        }
        TInlineEdit::setProperties(m_Rows, RowCount);
        return;
    }

    m_SelectedProduct = name;
    // The tank keys have to be loaded before the factors are counted further down, since the count
    // walks m_TankKeys. A value of another kind gives an empty list.
    const QVariant keys = ProductValue(name, TankKeysField);
    m_TankKeys = keys.canConvert<TTankProfileKeyList>() ? keys.value<TTankProfileKeyList>() : TTankProfileKeyList();
    if (RecordName(name).isEmpty()) {
        m_CalFactorButton->setEnabled(false);
    } else {
        const int type = ProductValue(name, TypeField).toInt();
        ApplyRateUnits(type);
        m_Rows[TypeRow].Value = m_Rows[TypeRow].ReferenceValue = type;
        // Same order as the rows from DensityRow on: index 2 is field 6, preset 1, and lands in
        // row 3.
        const int fields[] = {DensityField, RateIncrementField, Preset1Field, Preset2Field};
        for (int i = 0; i < 4; ++i) {
            TEditProperty &property = m_Rows[DensityRow + i];
            property.Value = property.ReferenceValue = ProductValue(name, fields[i]).toDouble();
        }
        m_CalFactorButton->setEnabled(true);
        // Refreshes whichever view is open. An empty implement name asks for the total over all
        // implements, which is the number of table rows.
        ShowCalibrationFactors(CountCalibrationFactors(QString()));
    }
    ApplyDensityUnits();
    // The rows are handed over again because the density units were set after
    // ShowCalibrationFactors had passed them on.
    TInlineEdit::setProperties(m_Rows, RowCount);
}

// Takes the type from the product's record. Liquid units depend on the operator's unit choice,
// while granular and NH3 products have fixed ones; an unknown type gets no unit.
void TProductSetup::ApplyRateUnits(int productType)
{
    EUnitsType units = EUnitsType(0);
    EUnitsContext context = EUnitsContext(0);
    int precision = DefaultPrecision;
    switch (productType) {
    case GranularProduct: units = GranularRateUnits; break;
    case LiquidProduct:
        units = TUnits::GetLiquidVolumePerAreaUnits();
        context = LiquidRateContext;
        for (EUnitsType fine : LiquidUnitsWithFinePrecision) {
            if (units == fine)
                precision = FinePrecision;
        }
        break;
    case NH3Product: units = NH3RateUnits; break;
    default: break;
    }
    const bool percent = IsPercentMode();
    for (int row = RateIncrementRow; row <= Preset2Row; ++row) {
        m_Rows[row].UnitsType = units;
        m_Rows[row].UnitsContext = context;
        m_Rows[row].Precision = percent ? 0 : precision;
    }
    TEditProperty &increment = m_Rows[RateIncrementRow];
    SetRateIncrementRange(increment, percent);
    // A percentage has no rate unit, so the unit given by the loop above is taken away again for
    // the increment row only. The presets keep theirs.
    if (percent) {
        increment.UnitsType = EUnitsType(0);
        increment.UnitsContext = EUnitsContext(0);
    }
}

// Follows the type of the page, not that of the record, unlike the rate units.
void TProductSetup::ApplyDensityUnits()
{
    TEditProperty &density = m_Rows[DensityRow];
    const bool granular = m_ProductType == GranularProduct;
    density.UnitsType = granular ? TUnits::GetDryDensityUnits() : TUnits::GetLiquidDensityUnits();
    density.UnitsContext = granular ? DryDensityContext : EUnitsContext(0);
    density.Precision = 2;
}

// Showing the rows also applies the limits of the page's type: density is only for granular
// products, and the type is locked for NH3.
void TProductSetup::SetPropertyRowsVisible(bool visible)
{
    for (TEditProperty &row : m_Rows)
        row.Shown = visible;
    if (!visible)
        return;
    TEditProperty &density = m_Rows[DensityRow];
    TEditProperty &type = m_Rows[TypeRow];
    if (m_ProductType != GranularProduct) {
        density.Shown = false;
        density.Enabled = false;
    }
    type.Enabled = m_ProductType != NH3Product;
    // Granular and liquid products can be switched between 0 and 1 but cannot become NH3, which is
    // 2.
    type.Maximum = m_ProductType == NH3Product ? 2 : 1;
}

double TProductSetup::OnFinishedEditing()
{
    // Taken before the base class finishes the edit, so the switch below does not depend on what
    // that call leaves as the edited row.
    const int edited = GetEditedRow();
    const double value = TInlineTableEdit::OnFinishedEditing();
    const int row = GetTable()->currentRow();
    if (row < 0 || row >= m_ProductNames.size())
        return 0.0;
    const QString name = m_ProductNames[row];
    if (!RecordName(name).isEmpty() && ConfigManager) {
        switch (edited) {
        case TypeRow: {
            const int type = int(value);
            // Confirming the type it already has writes nothing and shows no warning.
            if (ProductValue(name, TypeField).toInt() != type) {
                if (TFeatureManager *features = ConsoleFeatures())
                    features->ShowMessage(tr("Warning"), tr("Changing the Type of the Product may render the Product "
                                                            "no longer available for certain Tank types."));
                ConfigManager->SetProductParam(name, TypeField, type);
                // The rate rows take the new type's units.
                OnItemClicked(row, 0);
            }
            break;
        }
        case DensityRow: ConfigManager->SetProductParam(name, DensityField, value); break;
        case RateIncrementRow: ConfigManager->SetProductParam(name, RateIncrementField, value); break;
        case Preset1Row: ConfigManager->SetProductParam(name, Preset1Field, value); break;
        case Preset2Row: ConfigManager->SetProductParam(name, Preset2Field, value); break;
        default: break;
        }
    }
    RefreshProperties();
    return 0.0;
}

// The density check runs first, as it may update calibration factors. The window may close unless
// the feature manager then reports a rate conflict; without a feature manager it may always close.
bool TProductSetup::SafeToCloseWindow()
{
    TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors();
    TFeatureManager *features = ConsoleFeatures();
    return !(features && features->CheckProductRateConflicts());
}

// Common end of both wizard outcomes. Making the page visible again triggers showEvent, which
// rebuilds the list and reselects m_SelectedProduct, so that name has to be set before this is
// called.
void TProductSetup::EndWizard()
{
    GetTable()->clearSelection();
    GetTable()->setCurrentCell(-1, -1);
    if (TProductWizard *wizard = Wizard())
        disconnect(wizard, nullptr, this, nullptr);
    setVisible(true);
}

void TProductSetup::OnProductWizardCompleted()
{
    // The new product becomes the selection that the rebuilt list opens. After a cancel the
    // earlier selection is kept instead.
    if (TProductWizard *wizard = Wizard())
        m_SelectedProduct = wizard->GetNewProductName();
    EndWizard();
}

void TProductSetup::OnProductWizardCancelled()
{
    EndWizard();
}

void TProductSetup::OnCalFactorButtonClick()
{
    m_ShowFactors = !m_ShowFactors;
    ShowCalibrationFactors(CountCalibrationFactors(QString()));
}

// Switches between the factor table and the property rows, which are never shown together. The
// count in rows must come from the current product and tank keys, as it sets the table's size
// before the table is filled.
void TProductSetup::ShowCalibrationFactors(int rows)
{
    if (m_ShowFactors && m_CalFactorTable) {
        const QRect table = m_CalFactorTable->geometry();
        // Widens the page to 5 pixels past the table's right edge: on a screen 600 high that is
        // 290 + 365 - 1 + 5 = 659.
        setMinimumWidth(table.x() + table.width() - 1 + 5);
        SetPropertyRowsVisible(false);
        m_CalFactorButton->SetText(tr("Hide Calibration Factors"), QString(), false, QString(), false);
        // Merged cells of the previous product would otherwise stay and hide cells of the new one.
        m_CalFactorTable->clearSpans();
        if (rows < 1) {
            m_CalFactorTable->SetTableSize(1, CalFactorColumns, false, 0);
            for (int column = 0; column < CalFactorColumns; ++column)
                m_CalFactorTable->SetTableStringValue(0, column, QStringLiteral("---"));
        } else {
            m_CalFactorTable->SetTableSize(rows, CalFactorColumns, false, 0);
            FillCalibrationFactors(m_SelectedProduct);
        }
        m_CalFactorTable->show();
    } else {
        m_CalFactorButton->SetText(tr("Show Calibration Factors"), QString(), false, QString(), false);
        if (m_CalFactorTable)
            m_CalFactorTable->hide();
        // Also reached when the factors were asked for but the table does not exist yet, so the
        // flag is brought back in line with what is shown.
        m_ShowFactors = false;
        SetPropertyRowsVisible(true);
        setMinimumWidth(0);
    }
    TInlineEdit::setProperties(m_Rows, RowCount);
}

// Loads the profiles first and then counts. FillCalibrationFactors uses the variant below instead,
// because it has loaded them already and is still holding a profile while it counts.
int TProductSetup::CountCalibrationFactors(const QString &implementName)
{
    TImplementProfileManager::GetInstance().LoadAllImplementProfiles();
    return CountLoadedCalibrationFactors(implementName);
}

// With three factors on implement A and two on B, an empty name gives 5 and A gives 3. A name that
// matches no loaded profile also gives the total. Keys without a loaded profile are left out.
int TProductSetup::CountLoadedCalibrationFactors(const QString &implementName) const
{
    const TImplementProfileManager &profiles = TImplementProfileManager::GetInstance();
    int all = 0;
    int ofImplement = 0;
    bool matched = false;
    for (const TTankProfileKey &key : m_TankKeys) {
        if (!profiles.GetImplementProfile(key.implementId))
            continue;
        const int count = SetFactors(m_SelectedProduct, key).size();
        all += count;
        if (!implementName.isEmpty() && key.implementId == implementName) {
            ofImplement += count;
            matched = true;
        }
    }
    return matched ? ofImplement : all;
}

// Writes one table row per factor. A tank with factors 10 and 11 followed by a tank of the same
// implement with factor 12 fills rows 0 to 2: the implement cell spans all three, the first tank
// cell spans rows 0 and 1, and the second tank starts at row 2.
void TProductSetup::FillCalibrationFactors(const QString &productName)
{
    TImplementProfileManager &profiles = TImplementProfileManager::GetInstance();
    profiles.LoadAllImplementProfiles();
    if (m_TankKeys.isEmpty() || !m_CalFactorTable)
        return;
    // Only the first row of a span names the implement and the tank.
    for (int r = 0; r < m_CalFactorTable->rowCount(); ++r) {
        for (int column = 0; column < CalFactorColumns; ++column)
            m_CalFactorTable->SetTableStringValue(r, column, QString());
    }
    int row = 0;
    QString lastImplement;
    for (const TTankProfileKey &key : m_TankKeys) {
        const TImplementProfile *found = profiles.GetImplementProfile(key.implementId);
        if (!found)
            continue;
        const TImplementProfile &profile = *found;
        const QVector<double> factors = SetFactors(productName, key);
        if (factors.isEmpty())
            continue;
        const TImplementTank *tank = profile.GetTank(key.channel);
        if (!tank)
            continue;
        EUnitsContext context = EUnitsContext(0);
        const EUnitsType units = TUnits::GetTankCalFactorUnits(tank->type, context, profile.calibrationPerRevolution);
        for (int column = 0; column < CalFactorColumns; ++column) {
            if (QTableWidgetItem *cell = m_CalFactorTable->item(row, column))
                cell->setBackground(QColor(0, 0, 0, 0));
        }
        // One implement cell over the successive tanks of one implement.
        if (row == 0 || key.implementId != lastImplement) {
            m_CalFactorTable->SetTableStringValue(row, ImplementColumn, profile.displayName);
            const int span = CountLoadedCalibrationFactors(key.implementId);
            // A span of one is the normal cell and needs no call; a span that already has the
            // right size is left alone.
            if (span > 1 && m_CalFactorTable->rowSpan(row, ImplementColumn) != span)
                m_CalFactorTable->setSpan(row, ImplementColumn, span, 1);
        }
        lastImplement = key.implementId;
        // Channels count from 0, while the operator sees tank numbers from 1.
        QString tankText = QString::number(key.channel + 1);
        if (profile.controlKind == LabelledControlKind && tank->type == LabelledTankType)
            tankText += QStringLiteral(" (") + (ConfigManager ? ConfigManager->GetTankLabel(key.product) : QString())
                        + QLatin1Char(')');
        m_CalFactorTable->SetTableStringValue(row, TankColumn, tankText);
        if (factors.size() > 1 && m_CalFactorTable->rowSpan(row, TankColumn) != factors.size())
            m_CalFactorTable->setSpan(row, TankColumn, factors.size(), 1);
        for (double factor : factors) {
            m_CalFactorTable->SetTableStringValue(
                row, FactorColumn, TUnits::GetValueStringInContext(factor, units, context, 3, TUnits::NoThreshold, 1.0f));
            // Moves on per factor, so after the loop row is the first one of the next tank.
            ++row;
        }
    }
}
