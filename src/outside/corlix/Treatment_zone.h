#ifndef TREATMENT_ZONE_H
#define TREATMENT_ZONE_H

#include "Element.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// The elements a prescription brings into a task data: products and their groups, and a
// task's treatment zones with their polygons, process data variables and grid.

namespace TC::Task_data::Attributes::Client {

// One attribute of an element, which may be absent. Taken from an element it refers to
// that element's attribute, so a change reaches every copy of the element; taken from
// an invalid element it refers to nothing else.
template <typename T>
class Value
{
public:
    using ValueType = T;

    Value() : m_Data(std::make_shared<Data>()) {}

    // False while absent; out then stays as it was.
    bool get(T &out) const
    {
        if (!m_Data->included)
            return false;
        out = m_Data->value;
        return true;
    }
    // include false leaves the value absent.
    void set(const T &value, bool include)
    {
        m_Data->value = value;
        m_Data->included = include;
    }
    bool is_flag_set_included() const { return m_Data->included; }
    void set_flag_included(bool include) { m_Data->included = include; }

private:
    struct Data
    {
        bool included = false;
        T value {};
    };
    std::shared_ptr<Data> m_Data;
};

using UInt16 = Value<quint16>;
using UInt32 = Value<quint32>;
using Int8 = Value<qint8>;
using Int32 = Value<qint32>;
using Float = Value<double>;
using String = Value<QString>;
// An element's own number, and a link's number of the element it names.
using UniqueID = Value<qint32>;
using LinkedID = Value<qint32>;

} // namespace TC::Task_data::Attributes::Client

namespace TC::Task_data::Elements::Client {

// The manager of the task data an element belongs to: where its external and binary
// files are saved. An element outside any task data has one without folder.
class Element_man
{
public:
    Element_man() = default;
    explicit Element_man(std::function<QString()> savePath) : m_SavePath(std::move(savePath)) {}

    QString get_taskdata_save_path() const { return m_SavePath ? m_SavePath() : QString(); }

private:
    std::function<QString()> m_SavePath;
};

// The element handles below are copies of one element: a default-constructed one is
// invalid, its attributes refer to nothing, its lists are empty and take nothing.
template <typename Attributes>
class Handle : public Element
{
public:
    Handle() = default;
    explicit Handle(const QString &kind) : Element(kind, QString()), m_Data(std::make_shared<Attributes>()) {}

    bool operator==(const Handle &other) const { return m_Data == other.m_Data; }

protected:
    Attributes &data() const
    {
        static thread_local Attributes detached;
        if (m_Data)
            return *m_Data;
        detached = Attributes();
        return detached;
    }
    std::shared_ptr<Attributes> m_Data;
};

// A list of child elements of one kind, by index from 0.
template <typename Child>
struct Children
{
    int num() const { return items.size(); }
    Child get(int index) const { return index >= 0 && index < items.size() ? items.at(index) : Child(); }
    Child create(bool append, bool owned)
    {
        if (!owned)
            return Child();
        Child child(Child::Kind);
        if (append)
            items.append(child);
        return child;
    }
    QList<Child> items;
};

struct SProductGroupAttributes
{
    Attributes::Client::UniqueID id;
    Attributes::Client::String designator;
};

class Product_group : public Handle<SProductGroupAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::UniqueID id() const { return data().id; }
    Attributes::Client::String designator() const { return data().designator; }
};

struct SProductAttributes
{
    Attributes::Client::UniqueID id;
    Attributes::Client::String designator;
    Attributes::Client::LinkedID product_group_id;
    Attributes::Client::LinkedID value_presentation_id;
};

class Product : public Handle<SProductAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::UniqueID id() const { return data().id; }
    Attributes::Client::String designator() const { return data().designator; }
    Attributes::Client::LinkedID product_group_id() const { return data().product_group_id; }
    Attributes::Client::LinkedID value_presentation_id() const { return data().value_presentation_id; }
};

struct SPointAttributes
{
    Attributes::Client::Int8 type;
    Attributes::Client::String designator;
    Attributes::Client::Float north;
    Attributes::Client::Float east;
    Attributes::Client::Value<quint8> colour;
    Attributes::Client::Value<quint8> icon_id;
};

class Point : public Handle<SPointAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::Int8 type() const { return data().type; }
    Attributes::Client::String designator() const { return data().designator; }
    Attributes::Client::Float north() const { return data().north; }
    Attributes::Client::Float east() const { return data().east; }
    Attributes::Client::Value<quint8> colour() const { return data().colour; }
    Attributes::Client::Value<quint8> icon_id() const { return data().icon_id; }
};

struct SLinestringAttributes
{
    Attributes::Client::Value<quint8> type;
    Attributes::Client::UInt32 width;
    Children<Point> points;
};

class Linestring : public Handle<SLinestringAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::Value<quint8> type() const { return data().type; }
    Attributes::Client::UInt32 width() const { return data().width; }
    int num_point() const { return data().points.num(); }
    Point get_point(int index) const { return data().points.get(index); }
    Point create_point(bool append) { return data().points.create(append, bool(m_Data)); }
};

struct SPolygonAttributes
{
    Attributes::Client::Value<quint8> type;
    Attributes::Client::String designator;
    Children<Linestring> linestrings;
};

class Polygon : public Handle<SPolygonAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::Value<quint8> type() const { return data().type; }
    Attributes::Client::String designator() const { return data().designator; }
    int num_linestring() const { return data().linestrings.num(); }
    Linestring get_linestring(int index) const { return data().linestrings.get(index); }
    Linestring create_linestring(bool append) { return data().linestrings.create(append, bool(m_Data)); }
};

struct SProcessDataVariableAttributes
{
    Attributes::Client::UInt16 ddi;
    Attributes::Client::Int32 value;
    Attributes::Client::LinkedID product_id;
    Attributes::Client::LinkedID device_element_id;
};

class Process_data_variable : public Handle<SProcessDataVariableAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::UInt16 ddi() const { return data().ddi; }
    Attributes::Client::Int32 value() const { return data().value; }
    Attributes::Client::LinkedID product_id() const { return data().product_id; }
    Attributes::Client::LinkedID device_element_id() const { return data().device_element_id; }
};

struct STreatmentZoneAttributes
{
    Attributes::Client::Value<quint8> code;
    Attributes::Client::String designator;
    Attributes::Client::Value<quint8> colour;
    Children<Polygon> polygons;
    Children<Process_data_variable> variables;
};

class Treatment_zone : public Handle<STreatmentZoneAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::Value<quint8> code() const { return data().code; }
    Attributes::Client::String designator() const { return data().designator; }
    Attributes::Client::Value<quint8> colour() const { return data().colour; }
    int num_polygon() const { return data().polygons.num(); }
    Polygon get_polygon(int index) const { return data().polygons.get(index); }
    Polygon create_polygon(bool append) { return data().polygons.create(append, bool(m_Data)); }
    int num_process_data_variable() const { return data().variables.num(); }
    Process_data_variable get_process_data_variable(int index) const { return data().variables.get(index); }
    Process_data_variable create_process_data_variable(bool append)
    {
        return data().variables.create(append, bool(m_Data));
    }
};

struct SGridAttributes
{
    Attributes::Client::Float minimum_north;
    Attributes::Client::Float minimum_east;
    Attributes::Client::Float cell_north_size;
    Attributes::Client::Float cell_east_size;
    // The number of cells east and north.
    Attributes::Client::UInt32 maximum_column;
    Attributes::Client::UInt32 maximum_row;
    // The binary file's name without its ".bin".
    Attributes::Client::String file_name;
    Attributes::Client::UInt32 file_length;
    Attributes::Client::Value<quint8> type;
    Attributes::Client::Value<quint8> treatment_zone_code;
    Element_man manager;
};

class Grid : public Handle<SGridAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::Float minimum_north() const { return data().minimum_north; }
    Attributes::Client::Float minimum_east() const { return data().minimum_east; }
    Attributes::Client::Float cell_north_size() const { return data().cell_north_size; }
    Attributes::Client::Float cell_east_size() const { return data().cell_east_size; }
    Attributes::Client::UInt32 maximum_column() const { return data().maximum_column; }
    Attributes::Client::UInt32 maximum_row() const { return data().maximum_row; }
    Attributes::Client::String file_name() const { return data().file_name; }
    Attributes::Client::UInt32 file_length() const { return data().file_length; }
    Attributes::Client::Value<quint8> type() const { return data().type; }
    Attributes::Client::Value<quint8> treatment_zone_code() const { return data().treatment_zone_code; }
    // The manager of the task data the grid's task belongs to.
    Element_man get_element_man() const { return data().manager; }
    void set_element_man(const Element_man &manager)
    {
        if (m_Data)
            m_Data->manager = manager;
    }
};

struct SDataLogTriggerAttributes
{
    Attributes::Client::UInt16 ddi;
    Attributes::Client::Value<quint8> method;
};

// A data-log trigger of a task (DLT): which process data the task controller logs, and
// when (the method's bits).
class Data_log_trigger : public Handle<SDataLogTriggerAttributes>
{
public:
    static const QString Kind;
    using Handle::Handle;
    Attributes::Client::UInt16 ddi() const { return data().ddi; }
    Attributes::Client::Value<quint8> method() const { return data().method; }
};

} // namespace TC::Task_data::Elements::Client

#endif
