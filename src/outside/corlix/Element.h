#ifndef ELEMENT_H
#define ELEMENT_H

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>

// The task-data element model: every ISO 11783-10 element is one node (its three-letter
// code, its attributes by letter, its children in document order); the element classes
// are views that name the attributes and child lists of their code.

namespace TC::Task_data::Elements::Client {

class Element;
class Element_man;
class Task_data;

namespace Detail {

struct Manager;
struct IdIndex;

struct Attribute
{
    QString key;
    QString text;
    // An attribute marked absent keeps its text but is neither read nor written.
    bool included = false;
};

// A set at the import's bound holds some two million elements: a node keeps its code and
// attribute letters as texts shared with every other node (see Interned), and its children
// in one block.
struct Node
{
    QString code;
    QVector<Attribute> attributes;
    QVector<std::shared_ptr<Node>> children;
    std::weak_ptr<Node> parent;
    // Only a root knows its manager.
    std::weak_ptr<Manager> manager;
    // Elements a link was set to before both of them belonged to one task data.
    QHash<QString, std::shared_ptr<Node>> linkTargets;
    // A folder given to an element without manager.
    QString savePath;
    // The manager of a task data made on its own, which lives as long as its root.
    std::shared_ptr<Manager> ownManager;
    // The children of each code in document order, made when a child is first asked for
    // by its code and dropped whenever the children change: a walk of a list of tens of
    // thousands of tasks by index then takes each in one step, not a count from the
    // start.
    mutable std::shared_ptr<const QHash<QString, QVector<std::shared_ptr<Node>>>> childrenByCode;

    Attribute *find(const QString &key);
    const Attribute *find(const QString &key) const;
    Attribute &ensure(const QString &key);
    std::shared_ptr<Node> root();
    // The children of that code, in document order.
    QVector<std::shared_ptr<Node>> children_of(const QString &childCode) const;
    // To be called whenever the children change; child_appended when child joined them
    // at the end.
    void children_changed();
    void child_appended(const std::shared_ptr<Node> &child);
};

using NodePtr = std::shared_ptr<Node>;

// A new element of that code; not yet part of any task data.
NodePtr MakeNode(const QString &code);
// Appends child to parent's children, taking it out of an earlier parent.
void Adopt(const NodePtr &parent, const NodePtr &child);
// The element of that code and identifier number anywhere below root; null when none.
// Below the root of a task data it is taken from the task data's index of identifiers,
// never by a walk of the tree; where identifiers repeat, it is the one met first.
NodePtr FindById(const NodePtr &root, const QString &code, qint32 number);
// The one shared copy of an element code or attribute letter.
QString Interned(const QString &name);

} // namespace Detail

} // namespace TC::Task_data::Elements::Client

namespace TC::Task_data::Attributes::Client {

// How an attribute's text reads as a number: decimal, hexadecimal of a fixed width (DDIs,
// NAMEs) or an identifier "TSK3" of the given code. A decimal number is readable only
// when finite and within the range, and is written within it, in plain digits (a reader
// of task data takes no exponent) with at most decimals places (-1: as many as its 15
// significant digits need).
struct Format
{
    enum Kind { Decimal, Hex, Id };
    Kind kind = Decimal;
    int width = 0;
    QString code;
    double minimum = std::numeric_limits<double>::lowest();
    double maximum = std::numeric_limits<double>::max();
    int decimals = -1;
};

// Degrees of latitude (limit 90) or longitude (180), to the nine places task data holds.
inline Format Degrees(double limit)
{
    return {Format::Decimal, 0, QString(), -limit, limit, 9};
}

// The scale of a value presentation: a positive factor, from 10^-9 up to 10^8.
inline Format Scale()
{
    return {Format::Decimal, 0, QString(), 1e-9, 1e8, -1};
}

// The plain decimal text of value within the format's range and places.
QString DecimalText(double value, const Format &format);

// One attribute of one element, which may be absent. Taken from an element it is that
// element's attribute, so a change reaches every handle of the element; a default one is
// a detached attribute of its own; one of an invalid element holds nothing and takes
// nothing.
template <typename T>
class Value
{
public:
    using ValueType = T;

    Value() : m_Node(Elements::Client::Detail::MakeNode(QString())), m_Key(QStringLiteral("A")) {}
    Value(Elements::Client::Detail::NodePtr node, QString key, Client::Format format = Client::Format())
        : m_Node(std::move(node)), m_Key(std::move(key)), m_Format(std::move(format))
    {
    }

    // False while absent or unreadable; out then stays as it was.
    bool get(T &out) const
    {
        const Elements::Client::Detail::Attribute *attribute = m_Node ? m_Node->find(m_Key) : nullptr;
        if (!attribute || !attribute->included)
            return false;
        return FromText(attribute->text, out);
    }
    // The value, or a zero value while absent.
    T get() const
    {
        T value {};
        get(value);
        return value;
    }
    // Whether the attribute holds a readable value.
    bool valid() const
    {
        T value {};
        return get(value);
    }
    // include false marks the attribute absent. A decimal that is no number (NaN, an
    // infinity) has no text: it stands as present and unreadable, never written.
    void set(const T &value, bool include)
    {
        if (!m_Node)
            return;
        Elements::Client::Detail::Attribute &attribute = m_Node->ensure(m_Key);
        attribute.text = ToText(value);
        attribute.included = include;
    }
    // The text as it stands in the element, readable or not; false while absent.
    bool get_text(QString &text) const
    {
        const Elements::Client::Detail::Attribute *attribute = m_Node ? m_Node->find(m_Key) : nullptr;
        if (!attribute || !attribute->included)
            return false;
        text = attribute->text;
        return true;
    }
    // Present with that very text.
    void set_text(const QString &text)
    {
        if (!m_Node)
            return;
        Elements::Client::Detail::Attribute &attribute = m_Node->ensure(m_Key);
        attribute.text = text;
        attribute.included = true;
    }
    bool is_flag_set_included() const
    {
        const Elements::Client::Detail::Attribute *attribute = m_Node ? m_Node->find(m_Key) : nullptr;
        return attribute && attribute->included;
    }
    void set_flag_included(bool include)
    {
        if (m_Node)
            m_Node->ensure(m_Key).included = include;
    }

protected:
    bool FromText(const QString &text, T &out) const;
    QString ToText(const T &value) const;

    Elements::Client::Detail::NodePtr m_Node;
    QString m_Key;
    Client::Format m_Format;
};

using UInt8 = Value<quint8>;
using UInt16 = Value<quint16>;
using UInt32 = Value<quint32>;
using UInt64 = Value<quint64>;
using Int8 = Value<qint8>;
using Int32 = Value<qint32>;
using Float = Value<double>;
using String = Value<QString>;
using Datetime = Value<QDateTime>;
// An element's own number; written with the element's code ("TSK3").
using UniqueID = Value<qint32>;

// A link to another element: written as that element's identifier, read as its number.
class LinkedID : public Value<qint32>
{
public:
    LinkedID() = default;
    LinkedID(Elements::Client::Detail::NodePtr node, QString key, const QString &code)
        : Value(std::move(node), std::move(key), Client::Format {Client::Format::Id, 0, code})
    {
    }

    // The element linked to, in the task data the element belongs to; invalid when it
    // names none.
    Elements::Client::Element target() const;
    // Links to that element: its number, and the element itself while the two do not
    // share a task data yet.
    void set_target(const Elements::Client::Element &element);
};

// The link a task or another element holds; kept under its older name.
using Reference = LinkedID;

} // namespace TC::Task_data::Attributes::Client

namespace TC::Task_data::Elements::Client {

// A handle of one element of the task data. Copies are the same element; a default handle
// is invalid and names nothing.
class Element
{
public:
    Element() = default;
    // A new element of that code with that designator, not yet part of any task data.
    Element(const QString &kind, const QString &designator);

    bool valid() const { return bool(m_Node); }
    bool IsEmpty() const { return !m_Node; }
    // The element's code ("TSK").
    QString GetKind() const { return m_Node ? m_Node->code : QString(); }
    // The element's designator; empty when it has none.
    QString GetDesignator() const;
    // Identity: both handles name the same element (two invalid ones are the same).
    bool operator==(const Element &other) const { return m_Node == other.m_Node; }
    bool operator!=(const Element &other) const { return m_Node != other.m_Node; }
    bool same(const Element &other) const { return m_Node == other.m_Node; }

    Element get_parent() const;
    // The root of the task data the element belongs to; invalid outside one.
    Task_data get_root() const;
    Element_man get_element_man() const;
    // The code followed by the number: "TSK3"; empty without identifier.
    QString get_id_as_string() const;

    // Generic access by the standard's attribute letters and element codes.
    bool has_attribute(const QString &key) const;
    QString get_attribute(const QString &key) const;
    void set_attribute(const QString &key, const QString &text);
    QStringList attribute_keys() const;
    int num_children() const;
    Element get_child(int index) const;
    int num_children(const QString &code) const;
    Element get_child(const QString &code, int index) const;
    // A new child of that code; with append true it joins the children at the end.
    Element create_child(const QString &code, bool append);
    void remove_child(const Element &child);

    Detail::NodePtr node() const { return m_Node; }
    static Element from_node(Detail::NodePtr node) { return Element(std::move(node)); }

    // The identifier by which editors and configurations name the element ("TSK3");
    // empty without one.
    QString get_full_id() const { return get_id_as_string(); }
    // The full ids of the elements this one links to, and those they link to, up to
    // depth steps; only elements of the same task data count.
    QSet<QString> get_linked_element_ids(int depth) const;

    // The text of that attribute of an element of that code as a file holds it: a name
    // longer than the standard takes is written as far as it takes.
    static QString WrittenText(const QString &code, const QString &key, const QString &text);

protected:
    explicit Element(Detail::NodePtr node) : m_Node(std::move(node)) {}
    // This element's node when it has the code, else none.
    static Detail::NodePtr OfCode(const Element &element, const QString &code);
    // The designator's letter for the element's code.
    static QString DesignatorKey(const QString &code);

    template <typename T>
    Attributes::Client::Value<T> attribute(const char *key, Attributes::Client::Format format = {}) const
    {
        return Attributes::Client::Value<T>(m_Node, QLatin1String(key), std::move(format));
    }
    Attributes::Client::Value<quint16> ddi_attribute(const char *key) const
    {
        return attribute<quint16>(key, {Attributes::Client::Format::Hex, 4, QString()});
    }
    Attributes::Client::UniqueID id_attribute() const
    {
        return attribute<qint32>("A", {Attributes::Client::Format::Id, 0, GetKind()});
    }
    Attributes::Client::LinkedID link(const char *key, const QString &code) const
    {
        return Attributes::Client::LinkedID(m_Node, QLatin1String(key), code);
    }
    template <typename Child>
    int count_of() const
    {
        return num_children(Child::Kind);
    }
    template <typename Child>
    Child child_of(int index) const
    {
        return Child(get_child(Child::Kind, index));
    }
    template <typename Child>
    Child create_of(bool append)
    {
        return Child(create_child(Child::Kind, append));
    }

    Detail::NodePtr m_Node;
};

// Which element codes a load takes. By default every element; as a black list (set as
// white list false) the added codes are left out.
class String_filter
{
public:
    void set_as_whitelist(bool whitelist) { m_Whitelist = whitelist; }
    void add(const QString &code) { m_Codes.append(code); }
    bool passes(const QString &code) const
    {
        return m_Codes.isEmpty() ? !m_Whitelist : m_Codes.contains(code) == m_Whitelist;
    }

private:
    bool m_Whitelist = false;
    QStringList m_Codes;
};

// The titles of the data dictionary identifiers the console logs.
class DDI_list
{
public:
    // An empty text for a DDI without title.
    QString get_title(quint16 ddi) const;
};

// The manager of one task-data document: reads it from its main file (and the external
// files it references), writes it back, and hands out free identifiers.
class Element_man
{
public:
    // An invalid manager.
    Element_man() = default;

    // A new manager with an empty document; destroy frees it.
    static Element_man create();
    static void destroy(Element_man &manager);

    bool valid() const { return bool(m_Manager); }
    // Replaces the document by the file's (path in UTF-8). False, and no document, when the
    // file or one of its external files cannot be read or is not ISO 11783-10 task data.
    bool load_from_xml(const QByteArray &path, const String_filter &filter = String_filter());
    // The same from the bytes of a main file; external files are looked for in folder.
    bool load_from_xml_data(const QByteArray &bytes, const QString &folder,
                            const String_filter &filter = String_filter());
    Task_data get_client_root() const;
    // Writes the whole document as one main file, with every file it refers to (time logs,
    // grids, attached files such as the link list, external files) copied from the
    // document's folder beside it; an element whose file is in neither folder, or whose XML
    // file does not read, is left out of a copy to another folder. True when all is written. The document's folder stays
    // what it was.
    bool save_to_xml(const QByteArray &path, bool externalFiles) const;
    // A number that no element of that code uses yet.
    qint32 get_free_uid(const QString &code, bool reserve) const;
    // The folder of the document's main file, with its binary files.
    QString get_taskdata_save_path() const;
    void set_taskdata_save_path(const QString &folder);
    DDI_list get_ddi_list() const { return DDI_list(); }

    // How many changes the document has seen: each change of an attribute or of the
    // children of any of its elements counts.
    quint64 changes() const;
    // The root's children below which (themselves included) something changed since the
    // last call; a change of the root's own attributes or list of children names none.
    // The task controller's save is its one caller: a second would take changes from it.
    QSet<const Detail::Node *> take_changed_elements() const;

    bool operator==(const Element_man &other) const { return m_Manager == other.m_Manager; }

private:
    friend class Element;
    explicit Element_man(std::shared_ptr<Detail::Manager> manager) : m_Manager(std::move(manager)) {}
    std::shared_ptr<Detail::Manager> m_Manager;
};

namespace Detail {

struct Manager
{
    Manager();
    ~Manager();
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    NodePtr root;
    // The root of a task data made on its own, which owns its manager.
    std::weak_ptr<Node> ownerRoot;
    QString savePath;
    // The elements by identifier, made at the first lookup and kept as elements join;
    // dropped when one leaves or an identifier changes. Guarded by the index's own lock.
    std::unique_ptr<IdIndex> ids;
    // The elements the document held when read: a large one, once let go, gives its
    // memory back to the system.
    qint64 readNodes = 0;
    // What a save needs to know to take again only what changed since it last took the
    // document: see Element_man::changes and take_changed_elements.
    std::atomic<quint64> changes {0};
    std::mutex changedMutex;
    QSet<const Node *> changedElements;
};

// The number of an identifier of that code, "TSK3" read as 3.
bool ParseId(const QString &text, const QString &code, qint32 &number);
// A free identifier number of that code in the document of root.
qint32 FreeId(const NodePtr &root, const QString &code);
// Gives the element a new identifier of its code in that document when it has none.
void EnsureId(const NodePtr &root, const NodePtr &node);
// The text the document's writer gives the root's elements from..to, as they stand inside
// the root (UTF-8, each beginning on a line of its own); unplaced counts the points without
// a place that it leaves out. whole is false when a stop cut it short. A save writes the
// elements it did not change since the last one as that text, never made again.
QByteArray WrittenElements(const Node &root, int from, int to, int &unplaced, bool &whole);
// What the document's writer puts before the first element of a root of that code and
// attributes, and after its last.
void WrittenFrame(const Node &root, QByteArray &head, QByteArray &tail);
// Whether a save of a document kept in folder into the file at path writes every element
// as it stands: one into the document's own folder carries all its files.
bool SavesEverything(const QString &folder, const QString &path);

} // namespace Detail

// A stop of the console: the long walks of the task data (a save, a summary) end early
// without committing what they wrote, so that the threads they run in end in time.
void set_stop_requested(bool stop);
bool stop_requested();
// How many stops were asked for so far: work that began before the last one may see it
// after the stop is over.
quint64 stop_count();

} // namespace TC::Task_data::Elements::Client

namespace TC::Task_data::Attributes::Client {

template <typename T>
bool Value<T>::FromText(const QString &text, T &out) const
{
    bool ok = false;
    if constexpr (std::is_same_v<T, QString>) {
        out = text;
        return true;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        const QDateTime value = QDateTime::fromString(text, Qt::ISODate);
        if (!value.isValid())
            return false;
        out = value;
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        // The standard's decimals are plain numbers: "nan" and "inf" are none.
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < m_Format.minimum || value > m_Format.maximum)
            return false;
        out = T(value);
        return true;
    } else {
        if (m_Format.kind == Client::Format::Id) {
            qint32 number = 0;
            if (!Elements::Client::Detail::ParseId(text, m_Format.code, number))
                return false;
            out = T(number);
            return true;
        }
        const int base = m_Format.kind == Client::Format::Hex ? 16 : 10;
        if constexpr (std::is_signed_v<T>) {
            const qlonglong value = text.toLongLong(&ok, base);
            if (!ok || value < qlonglong(std::numeric_limits<T>::min())
                || value > qlonglong(std::numeric_limits<T>::max()))
                return false;
            out = T(value);
        } else {
            const qulonglong value = text.toULongLong(&ok, base);
            if (!ok || value > qulonglong(std::numeric_limits<T>::max()))
                return false;
            out = T(value);
        }
        return true;
    }
}

template <typename T>
QString Value<T>::ToText(const T &value) const
{
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return value.toString(Qt::ISODate);
    } else if constexpr (std::is_floating_point_v<T>) {
        return DecimalText(double(value), m_Format);
    } else {
        if (m_Format.kind == Client::Format::Id)
            return m_Format.code + QString::number(value);
        if (m_Format.kind == Client::Format::Hex)
            return QStringLiteral("%1").arg(qulonglong(value), m_Format.width, 16, QLatin1Char('0')).toUpper();
        return QString::number(value);
    }
}

} // namespace TC::Task_data::Attributes::Client

#endif
