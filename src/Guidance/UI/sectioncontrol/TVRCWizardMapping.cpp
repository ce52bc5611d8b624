/*
 * Builds the table that ties rate channels to prescription sources and keeps its cells in step
 * with the operator's choices. BuildMappingRows pairs table rows with channels and has to run
 * before BuildMappingTable, which sizes the table from that pairing and fills the source column
 * from m_sources. An option's position in that column is its index in m_sources, and the click and
 * value handlers find the chosen source by it. Picking a source resets the rest of the row, while
 * the attribute or product list is filled only when its cell is clicked.
 */
#include "TVRCWizard.h"

#include "TDbfFileProxy.h"
#include "TISO_Manager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTableWidget.h"
#include "TTaskDataHelper.h"
#include "TUnits.h"
#include "TVRCThread.h"
#include "TVRCWizardShared.h"
#include "Treatment_helper.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Rate DDIs of ISO 11783-11: volume, mass and count per area.
constexpr int VolumePerAreaDDI = 1;
constexpr int MassPerAreaDDI = 6;
constexpr int CountPerAreaDDI = 11;

// Default unit codes of the four unit lists.
constexpr int LiquidDefaultUnit = 30;
constexpr int GranularDefaultUnit = 99;
constexpr int NH3DefaultUnit = 104;
constexpr int SeedDefaultUnit = 126;

// Whether a product of that rate DDI can control a channel of the implement.
bool ProductFitsChannel(int ddi, int mode, int productType, int ecuType, int channelDdi)
{
    // In mode 1 the channel's own DDI decides and both type arguments are ignored: a channel with
    // DDI 6 takes a product with DDI 6 but not 1, and a channel with a DDI other than 1, 6 or 11
    // takes none.
    if (mode == 1)
        return (channelDdi == MassPerAreaDDI || channelDdi == CountPerAreaDDI || channelDdi == VolumePerAreaDDI)
            && channelDdi == ddi;
    switch (productType) {
    case 0:
        return ddi == VolumePerAreaDDI;
    case 1:
        return ddi == MassPerAreaDDI;
    case 3:
        return ddi == CountPerAreaDDI;
    // Product type 4 alone needs the ECU channel type too: with ecuType 7 a product of DDI 1 fits
    // and one of DDI 6 does not.
    case 4:
        return (ecuType == 6 && ddi == MassPerAreaDDI) || (ecuType == 7 && ddi == VolumePerAreaDDI)
            || (ecuType == 8 && ddi == MassPerAreaDDI);
    default:
        return false;
    }
}

} // namespace

// An empty result means there is no such product, and OnItemClicked skips it. A product without a
// designator still gets its id and a colon, so its label is not empty.
QString VRCWizard::ProductLabel(const TC::Task_data::Elements::Client::Task &task, int product)
{
    if (!task.valid())
        return QString();
    TC::Task_data::Elements::Enhanced::Treatment_helper helper(task);
    if (product < 0 || product >= helper.num_geo_products())
        return QString();
    const auto entry = helper.product(product).product;
    QString designator;
    if (entry.designator().get(designator))
        return QStringLiteral("%1: %2").arg(entry.get_id_as_string(), designator);
    return QStringLiteral("%1:").arg(entry.get_id_as_string());
}

// Rows are numbered without gaps over the usable channels. With channels 0 to 3 and channel 1
// disabled, rows 0, 1 and 2 stand for channels 0, 2 and 3, so a row number must go through
// RowChannel before it is used as a channel. Without a feature manager both maps stay empty.
void TVRCWizard::BuildMappingRows()
{
    m_rowChannel.clear();
    m_channelRow.clear();
    TFeatureManager *features = VRCWizard::Features();
    if (!features)
        return;
    for (int channel = 0; channel < VRCWizard::Param(VRCWizard::RateChannelCountParam).toInt(); ++channel) {
        if (!VRCWizard::Param(VRCWizard::TankEnabledParam + channel).toBool() || !features->IsRateSourceAllowed(0, channel)
            || VRCWizard::Param(VRCWizard::DriveTypeParam + channel).toInt() == VRCWizard::MonitoringOnlyDrive)
            continue;
        // Taken before the insert, so the map's size is the next free row.
        const int row = m_rowChannel.size();
        m_rowChannel.insert(row, channel);
        m_channelRow.insert(channel, row);
    }
}

void TVRCWizard::BuildMappingTable()
{
    // With one source or none the table is left as it was.
    if (m_sources.size() <= 1)
        return;
    const int rows = m_rowChannel.size();
    m_mappingTable->SetTableSize(rows, 5, false, 1);
    m_columnItems[1].Maximum = 0;
    m_columnItems[0].Options.clear();
    for (const TVRCSource &source : m_sources)
        m_columnItems[0].Options.append(source.name);
    m_columnItems[0].Maximum = double(m_sources.size() - 1);
    const bool files = HasFormat(ShapefileVRCFormat) || HasFormat(IsoXmlVRCFormat);
    const bool shapefiles = HasFormat(ShapefileVRCFormat);
    // Units, rescale factor and default rate can be edited only when shapefiles are among the
    // formats; a task file alone opens just the product column, and sensors alone leave only the
    // source column.
    const bool enabled[5] = {true, files, shapefiles, shapefiles, shapefiles};
    for (int column = 0; column < 5; ++column) {
        m_columnItems[column].Enabled = enabled[column];
        m_mappingTable->SetColumnEnabled(column, enabled[column]);
    }
    m_mappingTable->RefreshProperties(m_columnItems);
    TFeatureManager *features = VRCWizard::Features();
    QStringList titles;
    for (int row = 0; row < rows; ++row) {
        titles.append(features ? features->GetChannelName(RowChannel(row), true, QString()) : QString());
        m_columnItems[1].Options.setAt(row, m_selectText2);
        // Enables again the cells that OnNewValue switched off for an earlier choice.
        for (int column = 0; column < 5; ++column)
            m_mappingTable->SetItemEnabled(row, column, true);
        m_mappingTable->SetTableValue(row, 0, 0);
        m_mappingTable->SetTableStringValue(row, 0, m_selectText);
        InitialiseRow(row);
    }
    m_mappingTable->SetRowTitles(titles);
}

// Puts a row back to its channel's defaults, both when the table is built and when a file source
// is picked, so units, rescale factor and rate entered before are lost on a new pick.
void TVRCWizard::InitialiseRow(int row)
{
    if (row < 0 || row >= m_mappingTable->rowCount())
        return;
    const int channel = RowChannel(row);
    TFeatureManager *features = VRCWizard::Features();
    const TEditItem *units = nullptr;
    int unitCode = 0;
    // Here each channel's own type picks the unit list, so rows can differ; in the other branch
    // one product type serves all rows.
    if (VRCWizard::Param(VRCWizard::ControlModeParam).toInt() == 3 || (features && features->UsesKinletPanel())) {
        switch (VRCWizard::Param(VRCWizard::EcuChannelTypeParam + channel).toInt()) {
        case 0:
        case 7:
            units = &m_liquidUnitsItem;
            unitCode = LiquidDefaultUnit;
            break;
        case 4:
        case 6:
            units = &m_granularUnitsItem;
            unitCode = GranularDefaultUnit;
            break;
        case 8:
            units = &m_nh3UnitsItem;
            unitCode = NH3DefaultUnit;
            break;
        default:
            break;
        }
    } else {
        switch (VRCWizard::Param(VRCWizard::ProductTypeParam).toInt()) {
        case 0:
            units = &m_liquidUnitsItem;
            unitCode = LiquidDefaultUnit;
            break;
        case 1:
            units = &m_granularUnitsItem;
            unitCode = GranularDefaultUnit;
            break;
        case 3:
            units = &m_seedUnitsItem;
            unitCode = SeedDefaultUnit;
            break;
        default:
            break;
        }
    }
    // A type without a unit list leaves the unit cell untouched. Otherwise the list goes in before
    // the value, which is an index into it.
    if (units) {
        m_mappingTable->RefreshProperties(row, 2, *units);
        m_mappingTable->SetTableValue(row, 2, FindUnitOption(unitCode, *units));
    }
    m_mappingTable->SetTableStringValue(row, 1, m_selectText2);
    m_mappingTable->SetTableValue(row, 3, VRCWizard::Param(VRCWizard::RescaleParam + channel).toDouble());
    m_mappingTable->SetTableValue(row, 4, VRCWizard::Param(VRCWizard::DefaultRateParam + channel).toDouble());
}

// Formats a zero in the unit and keeps the text after the last space, so "0 gal/ac" would give
// "gal/ac". With US units an option "gal/ac (US)" wins at once; a plain match is only remembered
// in case no such option follows. No match gives 0.
int TVRCWizard::FindUnitOption(int unitCode, const TEditItem &units) const
{
    const QString shown = TUnits::GetValueString(0.0, EUnitsType(unitCode), 0, TUnits::NoThreshold, 1.0f);
    const QString abbreviation = shown.section(QLatin1Char(' '), -1);
    const bool us = VRCWizard::Param(VRCWizard::USUnitsParam).toBool();
    int found = 0;
    for (int index = int(units.Minimum); index <= int(units.Maximum); ++index) {
        const QString option = units.Options.value(index);
        if (us && option == abbreviation + QStringLiteral(" (US)"))
            return index;
        if (option == abbreviation)
            found = index;
    }
    return found;
}

void TVRCWizard::OnNewValue(int row, int column, double value)
{
    if (column != 0)
        return;
    const int index = int(value);
    // An index outside the source list counts as no source, so the row ends up as "N/A".
    const int kind = index >= 0 && index < int(m_sources.size()) ? m_sources[size_t(index)].kind : NoVRCFormat;
    if (kind == ShapefileVRCFormat || kind == IsoXmlVRCFormat) {
        if (kind == ShapefileVRCFormat) {
            // The old attribute names belong to the map chosen before, so the list shrinks to the
            // prompt until OnItemClicked reads the new map's fields.
            TEditItem attribute = m_mappingTable->GetTableProperties(row, 1);
            attribute.Maximum = 0;
            attribute.Options.setAt(0, m_selectText2);
            m_mappingTable->RefreshProperties(row, 1, attribute);
            m_mappingTable->SetTableValue(row, 1, 0);
            m_mappingTable->SetTableStringValue(row, 1, m_selectText2);
        }
        for (int cell = 1; cell < 5; ++cell)
            m_mappingTable->SetItemEnabled(row, cell, true);
        InitialiseRow(row);
        return;
    }
    for (int cell = 1; cell < 5; ++cell) {
        m_mappingTable->SetTableStringValue(row, cell, tr("N/A"));
        m_mappingTable->SetItemEnabled(row, cell, false);
    }
}

void TVRCWizard::OnItemClicked(int row, int column)
{
    if (column != 1)
        return;
    TEditItem attribute = m_mappingTable->GetTableProperties(row, 1);
    const int index = int(m_mappingTable->GetTableValue(row, 0));
    if (index < 0 || index >= int(m_sources.size()))
        return;
    const TVRCSource &source = m_sources[size_t(index)];
    if (source.kind == ShapefileVRCFormat) {
        // The prompt stays as the only option when the map is not loaded.
        attribute.Maximum = 0;
        attribute.Options.clear();
        attribute.Options.append(m_selectText2);
        const QFileInfo path(source.path);
        const QString mapName = path.isDir() ? path.fileName() : path.completeBaseName();
        // Loaded maps are looked up by folder and base name without extension: a map "north" has
        // the key root/north/north, whether the source is a folder or a file.
        const QString key = QFileInfo(InternalShapefileRoot() + QLatin1Char('/') + mapName + QLatin1Char('/') + mapName)
                                .absoluteFilePath();
        TVRCThread *thread = VRCWizard::Thread();
        if (TVRCLoadedFile *file = thread ? thread->FindLoadedFile(key) : nullptr) {
            if (TDbfFileProxy *dbf = file->dbf) {
                // The lock spans the count and the names, so both describe the same state of the
                // table.
                dbf->LockMutex();
                const int fields = dbf->GetNumberOfFields();
                attribute.Options.clear();
                for (int field = 0; field < fields; ++field)
                    attribute.Options.append(dbf->GetFieldName(field));
                dbf->UnlockMutex();
                // The last index, not the count: 5 fields give 4.
                attribute.Maximum = qMax(0, fields - 1);
            }
        }
    } else if (source.kind == IsoXmlVRCFormat) {
        // Cleared ahead of the checks, so an early return leaves no products of an earlier click
        // behind, though the cell keeps its old list.
        m_isoProducts.clear();
        TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
        if (!QFileInfo(m_isoXmlPath).isFile() || !VRCWizard::Features() || !iso)
            return;
        const TC::Task_data::Elements::Client::Task_data root = SelectedTaskData();
        if (!root.valid() || m_isoXmlTaskIndex < 0 || m_isoXmlTaskIndex >= root.num_tasks())
            return;
        const TC::Task_data::Elements::Client::Task task = root.get_tasks(m_isoXmlTaskIndex);
        TC::Task_data::Elements::Enhanced::Treatment_helper helper(task);
        const int products = helper.num_geo_products();
        const int channel = RowChannel(row);
        const int mode = VRCWizard::Param(VRCWizard::ControlModeParam).toInt();
        const int productType = VRCWizard::Param(VRCWizard::ProductTypeParam).toInt();
        const int ecuType = VRCWizard::Param(VRCWizard::EcuChannelTypeParam + channel).toInt();
        const int channelDdi = VRCWizard::Param(VRCWizard::RateDdiParam + channel).toInt();
        // With no products this is slot 0 itself, so "No VRC" has to be written afterwards.
        attribute.Options.setAt(products, QString());
        attribute.OptionsAvailable.setAt(products, true);
        attribute.Options.setAt(0, tr("No VRC"));
        attribute.OptionsAvailable.setAt(0, true);
        int listed = 0;
        for (int product = 0; product < products; ++product) {
            const QString label = VRCWizard::ProductLabel(task, product);
            if (label.isEmpty())
                continue;
            const int ddi = helper.product(product).ddi;
            ++listed;
            attribute.Options.setAt(listed, QStringLiteral("%1 - %2").arg(label).arg(ddi));
            // A product that does not fit the channel stays in the list but is marked unavailable.
            attribute.OptionsAvailable.setAt(listed, ProductFitsChannel(ddi, mode, productType, ecuType, channelDdi));
            // Ties the option text to the product's index in the task, as the two numberings
            // differ: slot 0 is "No VRC", so product 0 is normally option 1, and a skipped product
            // shifts those after it.
            m_isoProducts.emplace_back(attribute.Options.value(listed), product);
        }
        attribute.Maximum = products < 1 ? 0 : listed;
    } else {
        return;
    }
    m_mappingTable->RefreshProperties(row, 1, attribute);
}
