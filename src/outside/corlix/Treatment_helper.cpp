/*
 * Resolves a task's prescribed rates and turns coded quantities into the units the console shows.
 * Constructing a helper takes the prescription stored for its task by set_prescription, or else
 * builds one from the task's treatment zones; point lookups, bounds and images then read that held
 * prescription alone. The stored prescriptions are shared by all helpers under one mutex, and
 * storing a new one does not reach helpers built earlier. The unit half is separate: set_locale
 * packs the unit systems into one atomic word, which each conversion reads afresh.
 */
#include "Treatment_helper.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace TC::Task_data::Elements::Enhanced {

namespace {

// The prescriptions of the task data, by task.
QMutex prescriptionsMutex;
// Touched only under prescriptionsMutex. It holds at most one entry per task, as set_prescription
// overwrites a match before it would append.
std::vector<std::pair<Client::Task, Geo_prescription>> prescriptions;

// Where zones overlap, the first in list order wins. The pointer leads into prescription.zones, so
// it holds only while that list is unchanged; null means no zone covers the point.
const Treatment_zone *ZoneAt(const Geo_prescription &prescription, const QPointF &point)
{
    for (const Treatment_zone &zone : prescription.zones) {
        if (zone.outline.containsPoint(point, Qt::OddEvenFill))
            return &zone;
    }
    return nullptr;
}

// A prescription given by a caller may have value lists shorter than its product list, so a
// missing value reads as 0.
int ValueOf(const QVector<int> &values, int index)
{
    return index >= 0 && index < values.size() ? values.at(index) : 0;
}

} // namespace

namespace {

// The prescription the task's treatment zones describe.
Geo_prescription FromTreatmentZones(const Client::Task &task)
{
    Geo_prescription prescription;
    // Runs parallel to prescription.products: the position of an id here is its product's index
    // there and in every zone's values.
    QVector<qint32> productIds;
    const Client::Task_data root = task.get_root();
    const auto productIndex = [&](const Client::Process_data_variable &variable) {
        qint32 id = 0;
        // A variable that names no product has no column to go into; -1 makes the loop below skip
        // it.
        if (!variable.product_id().get(id))
            return -1;
        int index = productIds.indexOf(id);
        if (index < 0) {
            productIds.append(id);
            Geo_product product;
            product.ddi = variable.ddi().get();
            product.variable = variable;
            product.product = Client::Product(variable.product_id().target());
            // Inverted limits let the first value set both. The loop below applies a value right
            // after each new product, so none keeps these.
            product.min = std::numeric_limits<int>::max();
            product.max = std::numeric_limits<int>::min();
            prescription.products.append(product);
            index = productIds.size() - 1;
        }
        return index;
    };
    quint8 defaultCode = 0;
    const bool hasDefault = task.default_treatment_zone_code().get(defaultCode);
    for (int zoneIndex = 0; zoneIndex < task.num_treatment_zones(); ++zoneIndex) {
        const Client::Treatment_zone source = task.get_treatment_zones(zoneIndex);
        Treatment_zone zone;
        for (int index = 0; index < source.num_process_data_variable(); ++index) {
            const Client::Process_data_variable variable = source.get_process_data_variable(index);
            const int product = productIndex(variable);
            if (product < 0)
                continue;
            // Products are numbered as they turn up, so a zone read early can be shorter than a
            // later one. With product 7 alone in the first zone and 7 and 9 in the second, the
            // lists have one and two values until the padding at the end.
            if (zone.values.size() <= product)
                zone.values.resize(product + 1);
            const int value = variable.value().get();
            // If a zone names a product twice, the later value stays, though both count towards
            // the product's limits.
            zone.values[product] = value;
            prescription.products[product].min = std::min(prescription.products[product].min, value);
            prescription.products[product].max = std::max(prescription.products[product].max, value);
        }
        // Must come before the outline is examined: the default zone may have no usable outline,
        // and its values would otherwise be lost.
        quint8 code = 0;
        if (hasDefault && source.code().get(code) && code == defaultCode)
            prescription.default_values = zone.values;
        // A vertex off the earth would stretch the zone's bounds without end: its outline
        // is left out rather than drawn or applied in another shape (the values of the
        // default zone hold all the same).
        if (source.outline_damaged()) {
            qWarning("Treatment_helper: the outline of treatment zone %d of task %s is refused: a vertex lies off the "
                     "earth",
                     zoneIndex, qPrintable(task.GetDesignator()));
            continue;
        }
        const Client::Linestring ring = source.get_polygon(0).get_linestring(0);
        ring.get_as_qpoly(zone.outline, QPointF(), true);
        // A zone without an outline can contain no point and is dropped, but its products and
        // their limits have been counted already.
        if (!zone.outline.isEmpty())
            prescription.zones.append(zone);
    }
    for (Geo_product &product : prescription.products) {
        // The limits as unsigned words: a negative one wraps, so -1 becomes 4294967295.
        product.word0 = quint32(product.min);
        product.word1 = quint32(product.max);
    }
    // Pads with 0 for the products a zone does not name. Without a default zone the default values
    // become all 0 in the same way.
    for (Treatment_zone &zone : prescription.zones)
        zone.values.resize(prescription.products.size());
    prescription.default_values.resize(prescription.products.size());
    return prescription;
}

} // namespace

Treatment_helper::Treatment_helper(const Client::Task &task)
{
    {
        // The lock covers the search and the copy, so that no other thread replaces the entry
        // meanwhile. It is released before the treatment zones are walked.
        QMutexLocker locker(&prescriptionsMutex);
        for (const auto &entry : prescriptions) {
            if (entry.first.same(task)) {
                m_Prescription = entry.second;
                return;
            }
        }
    }
    m_Prescription = FromTreatmentZones(task);
}

void Treatment_helper::set_prescription(const Client::Task &task, const Geo_prescription &prescription)
{
    QMutexLocker locker(&prescriptionsMutex);
    for (auto &entry : prescriptions) {
        if (entry.first.same(task)) {
            entry.second = prescription;
            return;
        }
    }
    prescriptions.emplace_back(task, prescription);
}

int Treatment_helper::num_geo_products() const
{
    return m_Prescription.products.size();
}

Geo_product Treatment_helper::product(int index) const
{
    return index >= 0 && index < num_geo_products() ? m_Prescription.products.at(index) : Geo_product();
}

// A zone that covers the point decides, even with a value of 0; the default counts only outside
// every zone. With 0 in the zone and a default of 150, a point inside gives 0 and one outside
// gives 150, or 0 without useDefault.
int Treatment_helper::treatment_from_point(const QPointF &point, int productIndex, bool useDefault) const
{
    if (productIndex < 0 || productIndex >= num_geo_products())
        return 0;
    if (const Treatment_zone *zone = ZoneAt(m_Prescription, point))
        return ValueOf(zone->values, productIndex);
    return useDefault ? ValueOf(m_Prescription.default_values, productIndex) : 0;
}

QImage Treatment_helper::get_as_image(const QRectF &area, int productIndex, const QColor &colour, int xMaxPixels,
                                      int yMaxPixels, double exponent, double missing)
{
    const QRectF bounds = area.isEmpty() ? get_bounding() : area;
    if (productIndex < 0 || productIndex >= num_geo_products() || bounds.isEmpty() || xMaxPixels < 1
        || yMaxPixels < 1)
        return QImage();
    // The smaller ratio keeps the proportions within both limits: bounds of 2 by 1 in at most 100
    // by 100 pixels give a scale of 50 and an image of 100 by 50.
    const double scale = std::min(xMaxPixels / bounds.width(), yMaxPixels / bounds.height());
    // Outlines given by a caller may hold any number; no image has unbounded sides.
    if (!std::isfinite(bounds.width()) || !std::isfinite(bounds.height()) || !std::isfinite(scale))
        return QImage();
    // A very narrow area would round down to 0 pixels, so each side is at least 1.
    const int width = qBound(1, int(bounds.width() * scale), xMaxPixels);
    const int height = qBound(1, int(bounds.height() * scale), yMaxPixels);
    const Geo_product limits = product(productIndex);
    // Opacity follows the rate's place between the product's limits: with 100 to 300 and an
    // exponent of 2, a rate of 200 lies at 0.5 and gets 0.25. When all rates are equal the span is
    // 0 and they get full opacity.
    const double span = double(limits.max) - double(limits.min);
    const auto opacity = [&](int value) {
        // In double: the rates may span the whole int range, whose difference no int holds.
        const double place = span > 0.0 ? qBound(0.0, (double(value) - double(limits.min)) / span, 1.0) : 1.0;
        return std::pow(place, exponent);
    };

    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int row = 0; row < height; ++row) {
        // Row 0 is the northern edge.
        const double latitude = bounds.bottom() - (row + 0.5) * bounds.height() / height;
        for (int column = 0; column < width; ++column) {
            // Samples the middle of the pixel, hence the 0.5, so that no sample falls on the outer
            // edge of the bounds.
            const QPointF point(bounds.left() + (column + 0.5) * bounds.width() / width, latitude);
            const Treatment_zone *zone = ZoneAt(m_Prescription, point);
            // Negative means leave the pixel transparent. That is the result outside all zones
            // unless missing is an opacity from 0 to 1.
            double alpha = -1.0;
            if (zone)
                alpha = opacity(ValueOf(zone->values, productIndex));
            else if (missing >= 0.0 && missing <= 1.0)
                alpha = missing;
            // A NaN would pass through the comparison with 0, so it is tested by itself; an
            // infinite power is cut to 1 below.
            if (alpha < 0.0 || std::isnan(alpha))
                continue;
            QColor pixel = colour;
            pixel.setAlphaF(qBound(0.0, alpha, 1.0) * colour.alphaF());
            image.setPixelColor(column, row, pixel);
        }
        emit progress(row + 1, height);
    }
    return image;
}

QRectF Treatment_helper::get_bounding() const
{
    // Stays null without zones, which makes get_as_image return a null image when it is given no
    // area either.
    QRectF bounds;
    for (const Treatment_zone &zone : m_Prescription.zones)
        bounds = bounds.isNull() ? zone.outline.boundingRect() : bounds.united(zone.outline.boundingRect());
    return bounds;
}

namespace {

// The kinds of quantity of the data dictionary whose units the console shows converted.
enum class EQuantity
{
    None,
    VolumePerArea, // mm³/m²
    MassPerArea,   // mg/m²
    CountPerArea,  // per m²
    Length,        // mm
    Distance,      // mm, travelled
    VolumeContent, // ml
    MassContent,   // g
    Volume,        // l
    Mass,          // kg
    Area,          // m²
    Time,          // s
};

EQuantity QuantityOf(int ddi)
{
    // ISO 11783-11: each rate DDI comes as setpoint, actual, default, minimum and maximum.
    if (ddi >= 1 && ddi <= 5)
        return EQuantity::VolumePerArea;
    if (ddi >= 6 && ddi <= 10)
        return EQuantity::MassPerArea;
    if (ddi >= 11 && ddi <= 15)
        return EQuantity::CountPerArea;
    if ((ddi >= 66 && ddi <= 70) || (ddi >= 134 && ddi <= 136))
        return EQuantity::Length;
    if (ddi >= 71 && ddi <= 73)
        return EQuantity::VolumeContent;
    if (ddi >= 74 && ddi <= 76)
        return EQuantity::MassContent;
    switch (ddi) {
    case 80:
    case 89:
        return EQuantity::Volume;
    case 81:
    case 90:
        return EQuantity::Mass;
    case 116:
        return EQuantity::Area;
    case 117:
    case 118:
        return EQuantity::Distance;
    case 119:
    case 120:
        return EQuantity::Time;
    // Any other number is shown unconverted, with factor 1 and unit type 0.
    default:
        return EQuantity::None;
    }
}

// The console's unit systems as the ISO manager's locale last gave them: distance, area,
// volume and mass, one byte each (0 metric, 1 imperial, 2 US).
std::atomic<quint32> unitSystems {0};

quint8 UnitSystem(int shift)
{
    return quint8((unitSystems.load(std::memory_order_relaxed) >> shift) & 0xFF);
}

// Positions of the bytes in unitSystems. set_locale writes and UnitSystem reads through the same
// constants, so the layout is set here alone.
constexpr int DistanceShift = 0;
constexpr int AreaShift = 8;
constexpr int VolumeShift = 16;
constexpr int MassShift = 24;

struct SShown
{
    double factor;
    int unitType;
};

// The factor from the ISO unit to the unit shown, and that unit's type (an index of the
// console's unit abbreviations).
SShown ShownUnit(int ddi)
{
    constexpr double SquareMetresPerAcre = 4046.8564224;
    constexpr double LitresPerUsGallon = 3.785411784;
    constexpr double LitresPerUkGallon = 4.54609;
    constexpr double KilogramsPerPound = 0.45359237;
    const bool imperialLength = UnitSystem(DistanceShift) != 0;
    const quint8 volume = UnitSystem(VolumeShift);
    // The factor and litreUnit test the same byte and must change together, or a number would
    // appear beside the wrong unit.
    const double litres = volume == 2 ? 1.0 / LitresPerUsGallon : volume == 1 ? 1.0 / LitresPerUkGallon : 1.0;
    const int litreUnit = volume == 2 ? 21 : volume == 1 ? 22 : 20;
    const bool pounds = UnitSystem(MassShift) != 0;
    switch (QuantityOf(ddi)) {
    // Rates stay in the metric units the rate controller works in.
    case EQuantity::VolumePerArea: return {0.01, 30};
    // From mg/m² to kg/ha: 10000 m² to the hectare over 1000000 mg to the kilogram gives 0.01, so
    // 15000 becomes 150.
    case EQuantity::MassPerArea: return {0.01, 99};
    case EQuantity::CountPerArea: return {10000.0, 125};
    case EQuantity::Length: return imperialLength ? SShown {1.0 / 304.8, 5} : SShown {0.001, 1};
    case EQuantity::Distance: return imperialLength ? SShown {1.0 / 1609344.0, 6} : SShown {1e-6, 2};
    // Millilitres go to litres first and then to the chosen volume unit, so 5000 ml is 5 in metric
    // and about 1.32 in US gallons.
    case EQuantity::VolumeContent: return {0.001 * litres, litreUnit};
    case EQuantity::Volume: return {litres, litreUnit};
    case EQuantity::MassContent: return pounds ? SShown {0.001 / KilogramsPerPound, 59} : SShown {0.001, 56};
    case EQuantity::Mass: return pounds ? SShown {1.0 / KilogramsPerPound, 59} : SShown {1.0, 56};
    case EQuantity::Area:
        return UnitSystem(AreaShift) == 1 ? SShown {1.0 / SquareMetresPerAcre, 9} : SShown {0.0001, 8};
    case EQuantity::Time: return {1.0 / 3600.0, 131};
    case EQuantity::None: break;
    }
    return {1.0, 0};
}

} // namespace

void DDI_unit::set_locale(const Iso::Locale &locale)
{
    // One store replaces all four systems together without a lock. Distance 1, area 0, volume 2
    // and mass 1 pack to 0x01020001; a value above 255 would spill into its neighbour's byte.
    unitSystems.store(quint32(locale.DistanceUnits) << DistanceShift | quint32(locale.AreaUnits) << AreaShift
                          | quint32(locale.VolumeUnits) << VolumeShift | quint32(locale.MassUnits) << MassShift,
                      std::memory_order_relaxed);
}

double DDI_unit::convert_val_from_iso(double value) const
{
    // For DDI 116 in metric, 25000 m² gives 2.5, to be shown with the type from unit_type. The two
    // calls read the locale separately, so a change in between can affect just one.
    return value * ShownUnit(m_Ddi).factor;
}

int DDI_unit::unit_type() const
{
    return ShownUnit(m_Ddi).unitType;
}

} // namespace TC::Task_data::Elements::Enhanced
