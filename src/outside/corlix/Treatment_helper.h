#ifndef TREATMENT_HELPER_H
#define TREATMENT_HELPER_H

#include "Iso_locale.h"
#include "Task.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

namespace TC::Task_data::Elements::Enhanced {

// One product of a task's geographic prescription: the DDI of its process data and the
// smallest and largest value its treatment zones give, in ISO units.
struct Geo_product
{
    int ddi = 0;
    int min = 0;
    int max = 0;
    // The two words of the record: the smallest and the largest value again, unsigned.
    quint32 word0 = 0;
    quint32 word1 = 0;
    // The first process data variable that names the product, and the product.
    Client::Process_data_variable variable {};
    Client::Product product {};
};

// One treatment zone of a prescription: its outline (x longitude, y latitude, degrees)
// and one value per product, in ISO units.
struct Treatment_zone
{
    QPolygonF outline;
    QVector<int> values;
};

// The geographic prescription a task carries: its products, its treatment zones, and the
// values of the task's default zone, used outside every zone.
struct Geo_prescription
{
    QVector<Geo_product> products;
    QVector<Treatment_zone> zones;
    QVector<int> default_values;
};

// The treatment zones of one task, asked by place, drawn as an image, bounded.
class Treatment_helper : public QObject
{
    Q_OBJECT

public:
    // A helper over the prescription set for the task, else over the treatment zones the
    // task holds: each product their process data variables name, in the order first named.
    explicit Treatment_helper(const Client::Task &task);

    // The task data's prescription of a task; replaces an earlier one of the same task.
    static void set_prescription(const Client::Task &task, const Geo_prescription &prescription);

    int num_geo_products() const;
    // A record with DDI 0 and limits 0 for a product the task does not have.
    Geo_product product(int index) const;
    // The value of the first zone holding the point; outside every zone the default
    // zone's value when useDefault is set, else 0. 0 for a product the task lacks.
    int treatment_from_point(const QPointF &point, int productIndex, bool useDefault) const;
    // The product's zones drawn in colour, each pixel's opacity the zone value's place
    // between the product's limits raised to exponent; pixels outside every zone get the
    // opacity of missing when it lies in 0..1 and stay transparent otherwise. An empty
    // area draws the whole treatment map. The image fits xMaxPixels by yMaxPixels with
    // the map's proportions; a null image without zones or for a product the task lacks.
    QImage get_as_image(const QRectF &area, int productIndex, const QColor &colour, int xMaxPixels, int yMaxPixels,
                        double exponent, double missing);
    // The rectangle holding every zone; an empty rectangle without zones.
    QRectF get_bounding() const;

signals:
    // Rows drawn so far of all rows, while an image is drawn.
    void progress(int done, int total);

private:
    Geo_prescription m_Prescription;
};

// The unit of a DDI's values: converts an ISO value into the unit the console shows.
// Totals, contents and lengths follow the console's unit systems (hectares or acres,
// litres or gallons, kilograms or pounds, metres or feet); times are shown in hours;
// rates in litres, kilograms and plants per hectare.
class DDI_unit
{
public:
    explicit DDI_unit(int ddi) : m_Ddi(ddi) {}

    // The unit systems of the locale the ISO manager last gave its servers; metric until
    // then.
    static void set_locale(const Iso::Locale &locale);

    double convert_val_from_iso(double value) const;
    // The console's unit type (an index of the unit abbreviations) of the converted
    // value; 0 for a DDI whose values have no unit (states, counts) or that the console
    // does not know.
    int unit_type() const;

private:
    int m_Ddi;
};

} // namespace TC::Task_data::Elements::Enhanced

#endif
