#ifndef TREATMENT_ZONE_H
#define TREATMENT_ZONE_H

#include "Element.h"

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QtGlobal>

// The elements below the task-data root other than tasks and devices: products and their
// groups, coding data, partfield geometry, a task's treatment zones and grid. Attribute
// letters are those of ISO 11783-10.

// Declares an element class of that code over the generic element.
#define TASKDATA_ELEMENT(Class)                                                                                      \
public:                                                                                                               \
    static const QString Kind;                                                                                        \
    Class() = default;                                                                                                \
    explicit Class(const Element &element) : Element(OfCode(element, Kind)) {}                                        \
    bool operator==(const Class &other) const { return m_Node == other.m_Node; }

// A list of child elements: num_, get_ by index (invalid past the end), create_ (true
// appends).
#define TASKDATA_CHILDREN(Child, name)                                                                                \
    int num_##name() const { return count_of<Child>(); }                                                              \
    Child get_##name(int index) const { return child_of<Child>(index); }                                               \
    Child create_##name(bool append) { return create_of<Child>(append); }

namespace TC::Task_data::Elements::Client {

class Product_group : public Element
{
    TASKDATA_ELEMENT(Product_group)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::UInt8 type() const { return attribute<quint8>("C"); }
};

class Product : public Element
{
    TASKDATA_ELEMENT(Product)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::LinkedID product_group_id() const { return link("C", QStringLiteral("PGP")); }
    Attributes::Client::LinkedID value_presentation_id() const { return link("D", QStringLiteral("VPN")); }
    Attributes::Client::UInt16 quantity_ddi() const { return ddi_attribute("E"); }
    Attributes::Client::UInt8 type() const { return attribute<quint8>("F"); }
};

class Value_presentation : public Element
{
    TASKDATA_ELEMENT(Value_presentation)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::Int32 offset() const { return attribute<qint32>("B"); }
    Attributes::Client::Float scale() const { return attribute<double>("C", Attributes::Client::Scale()); }
    Attributes::Client::UInt8 number_of_decimals() const { return attribute<quint8>("D"); }
    Attributes::Client::String unit_designator() const { return attribute<QString>("E"); }
};

// Coding data of the root with an identifier and a designator: crop types (CTP), coded
// comments (CCT), their groups (CCG), cultural practices (CPC), operation techniques
// (OTQ), workers (WKR, the designator being the last name) and colour legends (CLD, whose
// B is the default colour).
#define TASKDATA_CODING_ELEMENT(Class)                                                                               \
    class Class : public Element                                                                                      \
    {                                                                                                                 \
        TASKDATA_ELEMENT(Class)                                                                                       \
        Attributes::Client::UniqueID id() const { return id_attribute(); }                                           \
        Attributes::Client::String designator() const { return attribute<QString>("B"); }                             \
    };

TASKDATA_CODING_ELEMENT(Crop_type)
TASKDATA_CODING_ELEMENT(Coded_comment)
TASKDATA_CODING_ELEMENT(Coded_comment_group)
TASKDATA_CODING_ELEMENT(Cultural_practice)
TASKDATA_CODING_ELEMENT(Operation_technique)
TASKDATA_CODING_ELEMENT(Colour_legend)

#undef TASKDATA_CODING_ELEMENT

// A person who carried out a task (WKR): the designator is the last name.
class Worker : public Element
{
    TASKDATA_ELEMENT(Worker)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::String first_name() const { return attribute<QString>("C"); }
};

// One of the answers a coded comment offers (CCL).
class Coded_comment_list_value : public Element
{
    TASKDATA_ELEMENT(Coded_comment_list_value)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
};

// A file that holds some of the root's elements (XFR); its elements are merged in when
// the task data is read.
class External_file_reference : public Element
{
    TASKDATA_ELEMENT(External_file_reference)
    Attributes::Client::String file_name() const { return attribute<QString>("A"); }
    Attributes::Client::UInt8 file_type() const { return attribute<quint8>("B"); }
};

class Point : public Element
{
    TASKDATA_ELEMENT(Point)
    Attributes::Client::Int8 type() const { return attribute<qint8>("A"); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    // Degrees of latitude and longitude: a value off the earth reads as none.
    Attributes::Client::Float north() const { return attribute<double>("C", Attributes::Client::Degrees(90.0)); }
    Attributes::Client::Float east() const { return attribute<double>("D", Attributes::Client::Degrees(180.0)); }
    Attributes::Client::Int32 up() const { return attribute<qint32>("E"); }
    Attributes::Client::UInt8 colour() const { return attribute<quint8>("F"); }
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    // Not a letter of the standard's point: the console's icon of a flag point.
    Attributes::Client::UInt8 icon_id() const { return attribute<quint8>("P"); }
    // A coordinate is there but reads as no place on the earth: unreadable, not finite
    // or out of range.
    bool position_damaged() const
    {
        return (north().is_flag_set_included() && !north().valid())
               || (east().is_flag_set_included() && !east().valid());
    }
};

class Linestring : public Element
{
    TASKDATA_ELEMENT(Linestring)
    Attributes::Client::UInt8 type() const { return attribute<quint8>("A"); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::UInt32 width() const { return attribute<quint32>("C"); }
    Attributes::Client::UInt32 length() const { return attribute<quint32>("D"); }
    Attributes::Client::UInt8 colour() const { return attribute<quint8>("E"); }
    TASKDATA_CHILDREN(Point, point)
    // The points as offsets from origin (x longitude, y latitude, degrees).
    void get_as_qpoly(QPolygonF &polygon, const QPointF &origin, bool all) const;
};

class Polygon : public Element
{
    TASKDATA_ELEMENT(Polygon)
    Attributes::Client::UInt8 type() const { return attribute<quint8>("A"); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::UInt32 area() const { return attribute<quint32>("C"); }
    Attributes::Client::UInt8 colour() const { return attribute<quint8>("D"); }
    TASKDATA_CHILDREN(Linestring, linestring)
};

class Process_data_variable : public Element
{
    TASKDATA_ELEMENT(Process_data_variable)
    Attributes::Client::UInt16 ddi() const { return ddi_attribute("A"); }
    Attributes::Client::Int32 value() const { return attribute<qint32>("B"); }
    Attributes::Client::LinkedID product_id() const { return link("C", QStringLiteral("PDT")); }
    Attributes::Client::LinkedID device_element_id() const { return link("D", QStringLiteral("DET")); }
    Attributes::Client::LinkedID value_presentation_id() const { return link("E", QStringLiteral("VPN")); }
};

class Treatment_zone : public Element
{
    TASKDATA_ELEMENT(Treatment_zone)
    Attributes::Client::UInt8 code() const { return attribute<quint8>("A"); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::UInt8 colour() const { return attribute<quint8>("C"); }
    TASKDATA_CHILDREN(Polygon, polygon)
    TASKDATA_CHILDREN(Process_data_variable, process_data_variable)
    // Whether a vertex of one of the zone's polygons has a damaged position.
    bool outline_damaged() const;
};

class Grid : public Element
{
    TASKDATA_ELEMENT(Grid)
    Attributes::Client::Float minimum_north() const { return attribute<double>("A", Attributes::Client::Degrees(90.0)); }
    Attributes::Client::Float minimum_east() const { return attribute<double>("B", Attributes::Client::Degrees(180.0)); }
    Attributes::Client::Float cell_north_size() const { return attribute<double>("C"); }
    Attributes::Client::Float cell_east_size() const { return attribute<double>("D"); }
    // The number of cells east and north.
    Attributes::Client::UInt32 maximum_column() const { return attribute<quint32>("E"); }
    Attributes::Client::UInt32 maximum_row() const { return attribute<quint32>("F"); }
    // The binary file's name without its ".bin".
    Attributes::Client::String file_name() const { return attribute<QString>("G"); }
    Attributes::Client::UInt32 file_length() const { return attribute<quint32>("H"); }
    Attributes::Client::UInt8 type() const { return attribute<quint8>("I"); }
    Attributes::Client::UInt8 treatment_zone_code() const { return attribute<quint8>("J"); }
};

// A data-log trigger of a task (DLT): which process data the task controller logs, and
// when (the method's bits).
class Data_log_trigger : public Element
{
    TASKDATA_ELEMENT(Data_log_trigger)
    Attributes::Client::UInt16 ddi() const { return ddi_attribute("A"); }
    Attributes::Client::UInt8 method() const { return attribute<quint8>("B"); }
    Attributes::Client::Int32 distance_interval() const { return attribute<qint32>("C"); }
    Attributes::Client::Int32 time_interval() const { return attribute<qint32>("D"); }
    Attributes::Client::LinkedID device_element_id() const { return link("H", QStringLiteral("DET")); }
};

class Position : public Element
{
    TASKDATA_ELEMENT(Position)
    Attributes::Client::Float north() const { return attribute<double>("A", Attributes::Client::Degrees(90.0)); }
    Attributes::Client::Float east() const { return attribute<double>("B", Attributes::Client::Degrees(180.0)); }
    Attributes::Client::Int32 up() const { return attribute<qint32>("C"); }
    Attributes::Client::UInt8 status() const { return attribute<quint8>("D"); }
};

// When an allocation or a time took effect (ASP, and TIM with the same letters).
class Allocation_stamp : public Element
{
    TASKDATA_ELEMENT(Allocation_stamp)
    Attributes::Client::Datetime start() const { return attribute<QDateTime>("A"); }
    Attributes::Client::Datetime stop() const { return attribute<QDateTime>("B"); }
    Attributes::Client::UInt32 duration() const { return attribute<quint32>("C"); }
    Attributes::Client::UInt8 type() const { return attribute<quint8>("D"); }
    TASKDATA_CHILDREN(Position, position)
};

class Data_log_value : public Element
{
    TASKDATA_ELEMENT(Data_log_value)
    Attributes::Client::UInt16 ddi() const { return ddi_attribute("A"); }
    Attributes::Client::Int32 value() const { return attribute<qint32>("B"); }
    Attributes::Client::LinkedID device_element_id() const { return link("C", QStringLiteral("DET")); }
};

class Time : public Element
{
    TASKDATA_ELEMENT(Time)
    Attributes::Client::Datetime start() const { return attribute<QDateTime>("A"); }
    Attributes::Client::Datetime stop() const { return attribute<QDateTime>("B"); }
    Attributes::Client::UInt32 duration() const { return attribute<quint32>("C"); }
    Attributes::Client::UInt8 type() const { return attribute<quint8>("D"); }
    TASKDATA_CHILDREN(Position, position)
    TASKDATA_CHILDREN(Data_log_value, data_log_values)
};

// A product a task allocates to a device element (PAN).
class Product_allocation : public Element
{
    TASKDATA_ELEMENT(Product_allocation)
    Attributes::Client::LinkedID product_id() const { return link("A", QStringLiteral("PDT")); }
    Attributes::Client::UInt16 amount_ddi() const { return ddi_attribute("B"); }
    Attributes::Client::Int32 amount_value() const { return attribute<qint32>("C"); }
    Attributes::Client::UInt8 transfer_mode() const { return attribute<quint8>("D"); }
    Attributes::Client::LinkedID device_element_id() const { return link("E", QStringLiteral("DET")); }
    Attributes::Client::LinkedID value_presentation_id() const { return link("F", QStringLiteral("VPN")); }
    TASKDATA_CHILDREN(Allocation_stamp, allocation_stamp)
};

class Guidance_pattern : public Element
{
    TASKDATA_ELEMENT(Guidance_pattern)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    Attributes::Client::UInt8 type() const { return attribute<quint8>("C"); }
    TASKDATA_CHILDREN(Linestring, linestring)
    // A pivot's radius in millimetres.
    Attributes::Client::UInt32 radius() const { return attribute<quint32>("H"); }
};

class Guidance_group : public Element
{
    TASKDATA_ELEMENT(Guidance_group)
    Attributes::Client::UniqueID id() const { return id_attribute(); }
    Attributes::Client::String designator() const { return attribute<QString>("B"); }
    TASKDATA_CHILDREN(Guidance_pattern, guidance_patterns)
};

} // namespace TC::Task_data::Elements::Client

#endif
