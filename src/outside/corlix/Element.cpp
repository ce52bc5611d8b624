#include "Element.h"
#include "Task.h"
#include "TFileSystemHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <QSet>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace TC::Task_data::Elements::Client::Detail {

namespace {

// Guards every task data's index of identifiers: lookups come from more than one thread.
std::mutex IndexMutex;

} // namespace

// One element's identifier: its code and number.
struct IdKey
{
    QString code;
    qint32 number;
    bool operator==(const IdKey &other) const { return number == other.number && code == other.code; }
};

uint qHash(const IdKey &key, uint seed = 0)
{
    return ::qHash(key.code, seed) ^ ::qHash(key.number, seed);
}

struct IdIndex
{
    // The root it was made for: a manager whose document is replaced makes a new one.
    const Node *root = nullptr;
    // Weak, so that an element that left the document is not kept by its identifier.
    QHash<IdKey, std::weak_ptr<Node>> nodes;
    // The highest number of each code, of identifiers marked absent too: a new element
    // takes none that one of them holds.
    QHash<QString, qint32> highest;
    // Elements whose identifier may have changed since they were entered: entered again
    // before the next lookup. An identifier given to each new element of a large set
    // would otherwise make the index anew each time.
    std::vector<std::weak_ptr<Node>> changed;
};

namespace {

// The top of the tree node belongs to (node itself when it has no parent).
NodePtr TopOf(const NodePtr &node)
{
    const NodePtr root = node ? node->root() : NodePtr();
    return root ? root : node;
}

// The manager whose document root is, when there is one.
std::shared_ptr<Manager> ManagerOfRoot(const NodePtr &root)
{
    std::shared_ptr<Manager> manager = root ? root->manager.lock() : nullptr;
    if (manager && (manager->root == root || (!manager->root && manager->ownerRoot.lock() == root)))
        return manager;
    return nullptr;
}

// Enters the identified elements of the tree below node (node too) that the index does not
// hold yet, in the order of a walk by levels, the order in which a search meets them.
void IndexTree(IdIndex &index, const NodePtr &node)
{
    QVector<NodePtr> pending {node};
    for (int next = 0; next < pending.size(); ++next) {
        const NodePtr current = pending.at(next);
        const Attribute *id = static_cast<const Node &>(*current).find(QStringLiteral("A"));
        qint32 number = 0;
        const bool numbered = id && ParseId(id->text, current->code, number);
        if (numbered) {
            qint32 &highest = index.highest[current->code];
            highest = std::max(highest, number);
        }
        if (numbered && id->included) {
            const IdKey key {current->code, number};
            auto found = index.nodes.find(key);
            if (found == index.nodes.end())
                index.nodes.insert(key, current);
            else if (found->expired())
                *found = current;
        }
        pending += current->children;
        // What was walked is let go: a large tree is not held twice over.
        pending[next].reset();
    }
}

// Whether node is still the element of that identifier below root.
bool Holds(const NodePtr &node, const NodePtr &root, const QString &code, qint32 number)
{
    if (!node || node->code != code)
        return false;
    const Attribute *id = static_cast<const Node &>(*node).find(QStringLiteral("A"));
    qint32 own = 0;
    if (!id || !id->included || !ParseId(id->text, code, own) || own != number)
        return false;
    return TopOf(node) == root;
}

// The top of node's tree and the element below the top that node is in (null when node is
// the top); held keeps the top while it is looked at.
const Node *ClimbToTop(const Node *node, const Node **below, NodePtr &held)
{
    const Node *top = node;
    *below = nullptr;
    for (NodePtr up = top->parent.lock(); up; up = up->parent.lock()) {
        *below = top;
        held = up;
        top = up.get();
    }
    return top;
}

// The manager whose document top is the root of; null when it is no document's root.
std::shared_ptr<Manager> ManagerOfTop(const Node *top)
{
    std::shared_ptr<Manager> manager = top->manager.lock();
    if (!manager || (manager->root.get() != top && (manager->root || manager->ownerRoot.lock().get() != top)))
        return nullptr;
    return manager;
}

// The manager of the task data node belongs to, and the element of its root that node is
// in (null when node is the root); null when node belongs to none.
std::shared_ptr<Manager> ManagerOfNode(const Node *node, const Node **below)
{
    NodePtr held;
    return ManagerOfTop(ClimbToTop(node, below, held));
}

// The index of the task data node belongs to no longer tells where identifiers are.
void DropIndexOf(const Node *node)
{
    const Node *below = nullptr;
    const std::shared_ptr<Manager> manager = ManagerOfNode(node, &below);
    if (!manager)
        return;
    std::lock_guard<std::mutex> lock(IndexMutex);
    manager->ids.reset();
}

// The identifier of node may change: the index enters it again before its next lookup,
// or, where node cannot be found for that, is made again.
void ReindexLater(const Node *node)
{
    const Node *below = nullptr;
    const std::shared_ptr<Manager> manager = ManagerOfNode(node, &below);
    if (!manager)
        return;
    NodePtr own;
    if (const NodePtr parent = node->parent.lock()) {
        for (const NodePtr &child : qAsConst(parent->children)) {
            if (child.get() == node) {
                own = child;
                break;
            }
        }
    }
    std::lock_guard<std::mutex> lock(IndexMutex);
    if (!manager->ids)
        return;
    if (own)
        manager->ids->changed.push_back(own);
    else
        manager->ids.reset();
}

// The document of node changes at node: a save takes again what is below the root's
// element that node is in.
void NoteChange(const Node *node)
{
    const Node *below = nullptr;
    const std::shared_ptr<Manager> manager = ManagerOfNode(node, &below);
    if (!manager)
        return;
    manager->changes.fetch_add(1);
    if (!below)
        return;
    std::lock_guard<std::mutex> lock(manager->changedMutex);
    manager->changedElements.insert(below);
}

// The manager's index of the document below root, made when it has none; with the index's
// lock held.
void EnsureIndex(Manager &manager, const NodePtr &root)
{
    if (manager.ids && manager.ids->root == root.get()) {
        std::vector<std::weak_ptr<Node>> changed;
        changed.swap(manager.ids->changed);
        for (const std::weak_ptr<Node> &weak : changed) {
            const NodePtr node = weak.lock();
            if (node && TopOf(node) == root)
                IndexTree(*manager.ids, node);
        }
        return;
    }
    auto made = std::make_unique<IdIndex>();
    made->root = root.get();
    IndexTree(*made, root);
    manager.ids = std::move(made);
}

// A search of the tree by levels, for trees outside any task data.
NodePtr WalkFindById(const NodePtr &root, const QString &code, qint32 number)
{
    QVector<NodePtr> pending {root};
    for (int next = 0; next < pending.size(); ++next) {
        const NodePtr node = pending.at(next);
        if (node->code == code) {
            qint32 own = 0;
            const Attribute *id = static_cast<const Node &>(*node).find(QStringLiteral("A"));
            if (id && id->included && ParseId(id->text, code, own) && own == number)
                return node;
        }
        pending += node->children;
    }
    return nullptr;
}

// Below that many elements a document's memory is left to the allocator as it comes.
constexpr qint64 LargeDocumentNodes = 100000;

} // namespace

QString Interned(const QString &name)
{
    static std::mutex mutex;
    static QSet<QString> names;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = names.constFind(name);
    if (found != names.cend())
        return *found;
    // Codes and letters are few; any other name is kept as it is.
    if (names.size() >= 4096)
        return name;
    return *names.insert(name);
}

Manager::Manager() = default;

Manager::~Manager()
{
    const bool large = readNodes >= LargeDocumentNodes;
    root.reset();
#ifdef __GLIBC__
    // The allocator keeps what a freed document of millions of small blocks held unless
    // asked: a second import would otherwise add to the first.
    if (large)
        malloc_trim(0);
#else
    Q_UNUSED(large);
#endif
}

Attribute *Node::find(const QString &key)
{
    for (Attribute &attribute : attributes) {
        if (attribute.key == key)
            return &attribute;
    }
    return nullptr;
}

const Attribute *Node::find(const QString &key) const
{
    for (const Attribute &attribute : attributes) {
        if (attribute.key == key)
            return &attribute;
    }
    return nullptr;
}

Attribute &Node::ensure(const QString &key)
{
    // The identifier may change through what is handed out.
    if (key == QLatin1String("A"))
        ReindexLater(this);
    // As may anything else handed out.
    NoteChange(this);
    if (Attribute *attribute = find(key))
        return *attribute;
    attributes.append({Interned(key), QString(), false});
    return attributes.last();
}

std::shared_ptr<Node> Node::root()
{
    NodePtr current;
    for (NodePtr up = parent.lock(); up; up = up->parent.lock())
        current = up;
    return current;
}

namespace {

// Guards the nodes' tables of children by code, which a reader makes: the task data is
// read by more than one thread.
std::mutex ChildrenByCodeMutex;

} // namespace

QVector<NodePtr> Node::children_of(const QString &childCode) const
{
    std::shared_ptr<const QHash<QString, QVector<NodePtr>>> table;
    {
        std::lock_guard<std::mutex> lock(ChildrenByCodeMutex);
        if (!childrenByCode) {
            auto made = std::make_shared<QHash<QString, QVector<NodePtr>>>();
            for (const NodePtr &child : children)
                (*made)[child->code].append(child);
            childrenByCode = std::move(made);
        }
        table = childrenByCode;
    }
    return table->value(childCode);
}

void Node::children_changed()
{
    {
        std::lock_guard<std::mutex> lock(ChildrenByCodeMutex);
        childrenByCode.reset();
    }
    // An element that left may have been the one of its identifier.
    DropIndexOf(this);
    NoteChange(this);
}

void Node::child_appended(const NodePtr &child)
{
    NoteChange(this);
    std::lock_guard<std::mutex> lock(ChildrenByCodeMutex);
    if (!childrenByCode)
        return;
    // A table a reader still holds stays as it was.
    auto updated = std::make_shared<QHash<QString, QVector<NodePtr>>>(*childrenByCode);
    (*updated)[child->code].append(child);
    childrenByCode = std::move(updated);
}

NodePtr MakeNode(const QString &code)
{
    auto node = std::make_shared<Node>();
    node->code = Interned(code);
    return node;
}

void Adopt(const NodePtr &parent, const NodePtr &child)
{
    if (!parent || !child || parent == child)
        return;
    if (const NodePtr old = child->parent.lock()) {
        old->children.removeOne(child);
        old->children_changed();
    }
    child->parent = parent;
    parent->children.append(child);
    parent->child_appended(child);
    // The identifiers that joined are found from now on.
    const std::shared_ptr<Manager> manager = ManagerOfRoot(TopOf(parent));
    if (!manager)
        return;
    std::lock_guard<std::mutex> lock(IndexMutex);
    if (manager->ids && manager->ids->root == TopOf(parent).get())
        IndexTree(*manager->ids, child);
}

NodePtr FindById(const NodePtr &root, const QString &code, qint32 number)
{
    if (!root)
        return nullptr;
    const std::shared_ptr<Manager> manager = ManagerOfRoot(root);
    if (!manager)
        return WalkFindById(root, code, number);
    std::lock_guard<std::mutex> lock(IndexMutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EnsureIndex(*manager, root);
        const NodePtr found = manager->ids->nodes.value(IdKey {code, number}).lock();
        if (!found)
            return nullptr;
        if (Holds(found, root, code, number))
            return found;
        // Changed behind the index's back (an identifier cleared through a handle): it is
        // made again.
        manager->ids.reset();
    }
    return nullptr;
}

bool ParseId(const QString &text, const QString &code, qint32 &number)
{
    if (text.size() <= code.size() || !text.startsWith(code))
        return false;
    bool ok = false;
    const qint32 value = text.midRef(code.size()).toInt(&ok);
    if (ok)
        number = value;
    return ok;
}

qint32 FreeId(const NodePtr &root, const QString &code)
{
    qint32 highest = 0;
    if (!root)
        return 1;
    // A task data's own index knows its highest numbers: a new element of a set at the
    // import's bound is numbered without a walk of its two million elements.
    if (const std::shared_ptr<Manager> manager = ManagerOfRoot(root)) {
        std::lock_guard<std::mutex> lock(IndexMutex);
        EnsureIndex(*manager, root);
        return manager->ids->highest.value(code) + 1;
    }
    QVector<NodePtr> pending {root};
    for (int next = 0; next < pending.size(); ++next) {
        const NodePtr node = std::move(pending[next]);
        if (node->code == code) {
            qint32 number = 0;
            const Attribute *id = static_cast<const Node &>(*node).find(QStringLiteral("A"));
            if (id && ParseId(id->text, code, number))
                highest = std::max(highest, number);
        }
        pending += node->children;
    }
    return highest + 1;
}

void EnsureId(const NodePtr &root, const NodePtr &node)
{
    if (!node)
        return;
    const Attribute *id = node->find(QStringLiteral("A"));
    if (id && id->included)
        return;
    Attribute &attribute = node->ensure(QStringLiteral("A"));
    attribute.text = node->code + QString::number(FreeId(root, node->code));
    attribute.included = true;
}

} // namespace TC::Task_data::Elements::Client::Detail

namespace TC::Task_data::Attributes::Client {

QString DecimalText(double value, const Format &format)
{
    // No number at all: nothing task data takes.
    if (!std::isfinite(value))
        return QString();
    value = std::clamp(value, format.minimum, format.maximum);
    int places = format.decimals;
    if (places < 0) {
        // The 15 significant digits a double holds, in plain digits however small.
        const int magnitude = value == 0.0 ? 0 : int(std::floor(std::log10(std::abs(value))));
        places = std::clamp(14 - magnitude, 0, 340);
    }
    QString text = QString::number(value, 'f', places);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

Elements::Client::Element LinkedID::target() const
{
    using namespace Elements::Client::Detail;
    if (!m_Node)
        return Elements::Client::Element();
    qint32 number = 0;
    const bool linked = get(number);
    if (linked) {
        const NodePtr root = m_Node->root();
        if (const NodePtr found = FindById(root ? root : m_Node, m_Format.code, number))
            return Elements::Client::Element::from_node(found);
    }
    // An element linked to before both were part of one task data, as long as the link
    // still names it.
    const NodePtr kept = m_Node->linkTargets.value(m_Key);
    if (!kept)
        return Elements::Client::Element();
    const Attribute *id = kept->find(QStringLiteral("A"));
    const Attribute *own = m_Node->find(m_Key);
    if (!linked || (id && own && id->text == own->text))
        return Elements::Client::Element::from_node(kept);
    return Elements::Client::Element();
}

void LinkedID::set_target(const Elements::Client::Element &element)
{
    using namespace Elements::Client::Detail;
    if (!m_Node)
        return;
    const NodePtr target = element.node();
    m_Node->linkTargets.remove(m_Key);
    const Attribute *id = target ? target->find(QStringLiteral("A")) : nullptr;
    if (id && id->included) {
        Attribute &attribute = m_Node->ensure(m_Key);
        attribute.text = id->text;
        attribute.included = true;
    } else if (Attribute *attribute = m_Node->find(m_Key)) {
        attribute->included = false;
        NoteChange(m_Node.get());
    }
    if (target)
        m_Node->linkTargets.insert(m_Key, target);
}

} // namespace TC::Task_data::Attributes::Client

namespace TC::Task_data::Elements::Client {

using namespace Detail;

Element::Element(const QString &kind, const QString &designator) : m_Node(MakeNode(kind))
{
    if (!designator.isNull()) {
        Attribute &attribute = m_Node->ensure(DesignatorKey(kind));
        attribute.text = designator;
        attribute.included = true;
    }
}

QString Element::DesignatorKey(const QString &code)
{
    static const QHash<QString, QString> keys {
        {QStringLiteral("PFD"), QStringLiteral("C")}, {QStringLiteral("DET"), QStringLiteral("D")},
        {QStringLiteral("DPT"), QStringLiteral("D")}, {QStringLiteral("DPD"), QStringLiteral("E")},
        {QStringLiteral("DVP"), QStringLiteral("E")}, {QStringLiteral("VPN"), QStringLiteral("E")},
        {QStringLiteral("LSG"), QStringLiteral("B")}, {QStringLiteral("PNT"), QStringLiteral("B")},
    };
    return keys.value(code, QStringLiteral("B"));
}

QString Element::GetDesignator() const
{
    if (!m_Node)
        return QString();
    const Attribute *attribute = m_Node->find(DesignatorKey(m_Node->code));
    return attribute && attribute->included ? attribute->text : QString();
}

NodePtr Element::OfCode(const Element &element, const QString &code)
{
    return element.m_Node && element.m_Node->code == code ? element.m_Node : nullptr;
}

Element Element::get_parent() const
{
    return Element(m_Node ? m_Node->parent.lock() : nullptr);
}

Task_data Element::get_root() const
{
    if (!m_Node)
        return Task_data();
    const NodePtr root = m_Node->root();
    return Task_data(Element(root ? root : m_Node));
}

Element_man Element::get_element_man() const
{
    if (!m_Node)
        return Element_man();
    const NodePtr root = m_Node->root() ? m_Node->root() : m_Node;
    return Element_man(root->manager.lock());
}

QString Element::get_id_as_string() const
{
    if (!m_Node)
        return QString();
    const Attribute *id = m_Node->find(QStringLiteral("A"));
    qint32 number = 0;
    return id && id->included && ParseId(id->text, m_Node->code, number) ? id->text : QString();
}

bool Element::has_attribute(const QString &key) const
{
    const Attribute *attribute = m_Node ? m_Node->find(key) : nullptr;
    return attribute && attribute->included;
}

QString Element::get_attribute(const QString &key) const
{
    return has_attribute(key) ? m_Node->find(key)->text : QString();
}

void Element::set_attribute(const QString &key, const QString &text)
{
    if (!m_Node)
        return;
    Attribute &attribute = m_Node->ensure(key);
    attribute.text = text;
    attribute.included = true;
}

QStringList Element::attribute_keys() const
{
    QStringList keys;
    if (m_Node) {
        for (const Attribute &attribute : qAsConst(m_Node->attributes)) {
            if (attribute.included)
                keys.append(attribute.key);
        }
    }
    return keys;
}

int Element::num_children() const
{
    return m_Node ? m_Node->children.size() : 0;
}

Element Element::get_child(int index) const
{
    return Element(m_Node && index >= 0 && index < m_Node->children.size() ? m_Node->children.at(index) : nullptr);
}

int Element::num_children(const QString &code) const
{
    return m_Node ? m_Node->children_of(code).size() : 0;
}

Element Element::get_child(const QString &code, int index) const
{
    if (!m_Node || index < 0)
        return Element();
    return Element(m_Node->children_of(code).value(index));
}

Element Element::create_child(const QString &code, bool append)
{
    if (!m_Node)
        return Element();
    const NodePtr child = MakeNode(code);
    if (append)
        Adopt(m_Node, child);
    return Element(child);
}

void Element::remove_child(const Element &child)
{
    if (m_Node && child.m_Node && m_Node->children.removeOne(child.m_Node)) {
        m_Node->children_changed();
        child.m_Node->parent.reset();
    }
}

QString DDI_list::get_title(quint16 ddi) const
{
    // Each rate of ISO 11783-11 comes as setpoint, actual, default, minimum and maximum.
    static const char *const RateKinds[5] = {"Setpoint", "Actual", "Default", "Minimum", "Maximum"};
    static const QHash<quint16, QString> titles = [] {
        QHash<quint16, QString> table;
        const char *const rates[3] = {"Volume Per Area Application Rate", "Mass Per Area Application Rate",
                                      "Count Per Area Application Rate"};
        for (int rate = 0; rate < 3; ++rate) {
            for (int kind = 0; kind < 5; ++kind)
                table.insert(quint16(1 + 5 * rate + kind),
                             QStringLiteral("%1 %2").arg(QLatin1String(RateKinds[kind]), QLatin1String(rates[rate])));
        }
        for (int kind = 0; kind < 5; ++kind)
            table.insert(quint16(66 + kind), QStringLiteral("%1 Working Width").arg(QLatin1String(RateKinds[kind])));
        const char *const contents[3] = {"Volume", "Mass", "Count"};
        for (int content = 0; content < 3; ++content) {
            table.insert(quint16(71 + 3 * content), QStringLiteral("Setpoint %1 Content").arg(QLatin1String(contents[content])));
            table.insert(quint16(72 + 3 * content), QStringLiteral("Actual %1 Content").arg(QLatin1String(contents[content])));
            table.insert(quint16(73 + 3 * content), QStringLiteral("Maximum %1 Content").arg(QLatin1String(contents[content])));
            table.insert(quint16(80 + content), QStringLiteral("Total %1").arg(QLatin1String(contents[content])));
            table.insert(quint16(89 + content), QStringLiteral("Yield Total %1").arg(QLatin1String(contents[content])));
        }
        // The condensed work states, sixteen sections a DDI.
        for (int group = 0; group < 16; ++group) {
            const QString sections = QStringLiteral("(%1-%2)").arg(16 * group + 1).arg(16 * group + 16);
            table.insert(quint16(161 + group), QStringLiteral("Actual Condensed Work State ") + sections);
            table.insert(quint16(290 + group), QStringLiteral("Setpoint Condensed Work State ") + sections);
        }
        table.insert(116, QStringLiteral("Total Area"));
        table.insert(117, QStringLiteral("Effective Total Distance"));
        table.insert(118, QStringLiteral("Ineffective Total Distance"));
        table.insert(119, QStringLiteral("Effective Total Time"));
        table.insert(120, QStringLiteral("Ineffective Total Time"));
        table.insert(134, QStringLiteral("Device Element Offset X"));
        table.insert(135, QStringLiteral("Device Element Offset Y"));
        table.insert(136, QStringLiteral("Device Element Offset Z"));
        table.insert(141, QStringLiteral("Actual Work State"));
        table.insert(289, QStringLiteral("Setpoint Work State"));
        table.insert(0xDFFF, QStringLiteral("Request Default Process Data"));
        return table;
    }();
    return titles.value(ddi);
}

namespace {

const QString RootCode = QStringLiteral("ISO11783_TaskData");
const QString ExternalContentsCode = QStringLiteral("XFC");
const QString ExternalReferenceCode = QStringLiteral("XFR");
constexpr int MaximumDepth = 64;

// An external file's name: a plain name of letters and digits, never a path.
bool IsPlainFileName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return plain.match(name).hasMatch();
}

// What one read shares between the elements it makes: their codes and attribute letters,
// and the short texts that repeat (numbers, identifiers, DDIs), each held once.
struct SReading
{
    QHash<QString, QString> names;
    QHash<QString, QString> texts;
    qint64 nodes = 0;

    QString name(const QStringRef &read)
    {
        const QString text = read.toString();
        auto found = names.constFind(text);
        if (found == names.cend())
            found = names.insert(text, Interned(text));
        return *found;
    }
    QString text(const QStringRef &read)
    {
        // Coordinates and designators rarely repeat: only short texts are looked for.
        constexpr int SharedLength = 8;
        constexpr int SharedTexts = 1 << 16;
        QString text = read.toString();
        if (text.size() > SharedLength)
            return text;
        auto found = texts.constFind(text);
        if (found != texts.cend())
            return *found;
        if (texts.size() < SharedTexts)
            texts.insert(text, text);
        return text;
    }
};

// The element's attributes as read, then its children; false for anything but a
// well-formed element tree.
bool ReadElement(QXmlStreamReader &xml, const NodePtr &node, int depth, SReading &reading)
{
    ++reading.nodes;
    const QXmlStreamAttributes attributes = xml.attributes();
    node->attributes.reserve(attributes.size());
    for (const QXmlStreamAttribute &attribute : attributes)
        node->attributes.append({reading.name(attribute.name()), reading.text(attribute.value()), true});
    while (xml.readNextStartElement()) {
        if (depth >= MaximumDepth)
            return false;
        auto child = std::make_shared<Node>();
        child->code = reading.name(xml.name());
        if (!ReadElement(xml, child, depth + 1, reading))
            return false;
        child->parent = node;
        node->children.append(std::move(child));
    }
    // A vector grown by appending holds up to twice what it needs.
    node->children.squeeze();
    node->children_changed();
    return !xml.hasError();
}

NodePtr ParseDocument(QXmlStreamReader &xml, const QString &rootCode, qint64 *nodes = nullptr)
{
    if (!xml.readNextStartElement() || xml.name() != rootCode)
        return nullptr;
    NodePtr root = MakeNode(rootCode);
    SReading reading;
    if (!ReadElement(xml, root, 0, reading))
        return nullptr;
    // Nothing but comments and white space may follow the root.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() || (xml.isCharacters() && !xml.isWhitespace()))
            return nullptr;
    }
    if (nodes)
        *nodes += reading.nodes;
    return xml.hasError() ? nullptr : root;
}

// The file of that name in folder, its ".XML" extension in any letter case.
QString ExternalFilePath(const QString &folder, const QString &name)
{
    const QFileInfoList matches =
        QDir(folder).entryInfoList({name + QStringLiteral(".XML")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return matches.isEmpty() ? QString() : matches.first().absoluteFilePath();
}

// Puts the elements of the external files in place of their references.
bool MergeExternalFiles(const NodePtr &root, const QString &folder, qint64 &nodes)
{
    const bool referenced = std::any_of(root->children.cbegin(), root->children.cend(),
                                        [](const NodePtr &child) { return child->code == ExternalReferenceCode; });
    if (!referenced)
        return true;
    // Made anew in one pass: inserting into the middle of tens of thousands of elements,
    // file by file, would move them all each time.
    QVector<NodePtr> merged;
    merged.reserve(root->children.size());
    for (const NodePtr &reference : qAsConst(root->children)) {
        if (reference->code != ExternalReferenceCode) {
            merged.append(reference);
            continue;
        }
        const Attribute *name = static_cast<const Node &>(*reference).find(QStringLiteral("A"));
        if (!name || !IsPlainFileName(name->text))
            return false;
        // Bytes read from no folder have no external files beside them.
        const QString path = folder.isEmpty() ? QString() : ExternalFilePath(folder, name->text);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return false;
        QXmlStreamReader xml(&file);
        const NodePtr contents = ParseDocument(xml, ExternalContentsCode, &nodes);
        if (!contents)
            return false;
        for (const NodePtr &element : qAsConst(contents->children)) {
            // An external file holds elements, never references to further files.
            if (element->code == ExternalReferenceCode)
                return false;
            element->parent = root;
            merged.append(element);
        }
    }
    merged.squeeze();
    root->children = std::move(merged);
    root->children_changed();
    return true;
}

// The standard's order of attributes: the root's by name, every other element's by letter.
int RootAttributeRank(const QString &key)
{
    static const QStringList order {QStringLiteral("VersionMajor"),
                                    QStringLiteral("VersionMinor"),
                                    QStringLiteral("ManagementSoftwareManufacturer"),
                                    QStringLiteral("ManagementSoftwareVersion"),
                                    QStringLiteral("TaskControllerManufacturer"),
                                    QStringLiteral("TaskControllerVersion"),
                                    QStringLiteral("DataTransferOrigin"),
                                    QStringLiteral("lang")};
    const int rank = order.indexOf(key);
    return rank < 0 ? order.size() : rank;
}

// Elements left out of a written document, because the files they name are not carried.
using NodeSet = QSet<const Node *>;

// A device's localisation label as the standard takes it: its reserved last byte, written
// first, is 0xFF, and no other byte is (0xFF is an unset byte). A label with one unset
// tells no locale a farm office could read, and becomes one that tells English in
// metric units.
QString LocalisationLabel(const QString &text)
{
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    if (bytes.size() != 7 || !QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{14}$")).match(text).hasMatch()
        || bytes.mid(1).contains(char(0xFF)))
        return QStringLiteral("FF0000000F6E65");
    return bytes.at(0) == char(0xFF) ? text : QStringLiteral("FF") + text.mid(2);
}

// The most characters the standard takes in a text attribute of an element (names,
// addresses, unit designators), by element code and attribute letter.
int MaximumTextLength(const QString &code, const QString &key)
{
    static const QHash<QString, int> lengths = [] {
        QHash<QString, int> table;
        for (const char *name :
             {"BSN.B", "CCT.B", "CCG.B", "CCL.B", "CAN.C", "CTP.B", "CVT.B", "CPC.B", "CTR.B", "CTR.C", "CTR.D",
              "CTR.E", "CTR.G", "CTR.H", "CTR.I", "DVC.B", "DVC.C", "DVC.E", "DET.D", "DPD.E", "DPT.D", "DVP.E",
              "FRM.B", "FRM.C", "FRM.D", "FRM.F", "FRM.G", "FRM.H", "GGP.B", "GPN.B", "GPN.M", "LSG.B", "OTQ.B",
              "PFD.B", "PFD.C", "PNT.B", "PLN.B", "PDT.B", "PGP.B", "TSK.B", "TZN.B", "VPN.E", "WKR.B", "WKR.C",
              "WKR.D", "WKR.E", "WKR.G", "WKR.H", "WKR.I", "WKR.L"})
            table.insert(QLatin1String(name), 32);
        for (const char *name : {"CTR.F", "FRM.E", "WKR.F"})
            table.insert(QLatin1String(name), 10);
        for (const char *name : {"CTR.J", "CTR.K", "CTR.L", "WKR.J", "WKR.K"})
            table.insert(QLatin1String(name), 20);
        for (const char *name : {"CTR.M", "WKR.M"})
            table.insert(QLatin1String(name), 64);
        return table;
    }();
    return lengths.value(code + QLatin1Char('.') + key, 0);
}

// A point or position whose place is no number (a coordinate that does not read as one)
// is none.
bool Placed(const Node &node)
{
    QStringList keys;
    if (node.code == QLatin1String("PNT"))
        keys = QStringList {QStringLiteral("C"), QStringLiteral("D")};
    else if (node.code == QLatin1String("PTN"))
        keys = QStringList {QStringLiteral("A"), QStringLiteral("B")};
    return std::all_of(keys.cbegin(), keys.cend(), [&node](const QString &key) {
        const Attribute *attribute = node.find(key);
        bool number = false;
        const double value = attribute && attribute->included ? attribute->text.toDouble(&number) : 0.0;
        return !attribute || !attribute->included || (number && std::isfinite(value));
    });
}

void WriteElement(QXmlStreamWriter &xml, const NodePtr &node, bool isRoot, const NodeSet &leftOut, int &unplaced)
{
    // A stopped save writes no further; its file is never committed.
    if (stop_requested())
        return;
    xml.writeStartElement(node->code);
    QVector<Attribute> attributes;
    for (const Attribute &attribute : qAsConst(node->attributes)) {
        if (!attribute.included)
            continue;
        attributes.append(attribute);
        if (node->code == QLatin1String("DVC") && attribute.key == QLatin1String("G"))
            attributes.last().text = LocalisationLabel(attribute.text);
        // A longer name (typed in another program, or read from a boundary's table) is
        // written as far as the standard takes it.
        const int length = MaximumTextLength(node->code, attribute.key);
        if (length > 0 && attribute.text.size() > length) {
            attributes.last().text = Element::WrittenText(node->code, attribute.key, attribute.text);
            const Attribute *id = node->find(QStringLiteral("A"));
            qWarning("Task data: %s \"%s\" of %s is longer than the %d characters task data takes; it is written "
                     "as \"%s\"",
                     qPrintable(node->code + QLatin1Char('.') + attribute.key), qPrintable(attribute.text),
                     qPrintable(id ? id->text : node->code), length, qPrintable(attributes.last().text));
        }
    }
    std::stable_sort(attributes.begin(), attributes.end(), [isRoot](const Attribute &a, const Attribute &b) {
        if (isRoot)
            return RootAttributeRank(a.key) < RootAttributeRank(b.key);
        if (a.key.size() != b.key.size())
            return a.key.size() < b.key.size();
        return a.key < b.key;
    });
    for (const Attribute &attribute : qAsConst(attributes))
        xml.writeAttribute(attribute.key, attribute.text);
    for (const NodePtr &child : qAsConst(node->children)) {
        if (leftOut.contains(child.get()))
            continue;
        if (!Placed(*child))
            ++unplaced;
        else
            WriteElement(xml, child, false, leftOut, unplaced);
    }
    xml.writeEndElement();
}

// An attached file's name: a plain name with one extension ("LINKLIST.XML").
bool IsPlainFileNameWithExtension(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,32}(\\.[A-Za-z0-9]{1,8})?$"));
    return plain.match(name).hasMatch();
}

// The names of the files beside the main file that one element refers to: a time log's
// header and binary file, a grid's binary file, an external file's XML file, an attached
// file (the link list among them) as named. A name that is not a plain file name gives
// none, so that no file outside the folder is ever reached through one; the element then
// names a file that cannot be carried.
QStringList FilesOf(const Node &node, bool &named)
{
    named = false;
    QString key;
    QStringList extensions;
    // Copies take the standard's upper-case names, whatever case the files have here.
    if (node.code == QLatin1String("TLG")) {
        key = QStringLiteral("A");
        extensions = QStringList {QStringLiteral(".XML"), QStringLiteral(".BIN")};
    } else if (node.code == QLatin1String("GRD")) {
        key = QStringLiteral("G");
        extensions = QStringList {QStringLiteral(".BIN")};
    } else if (node.code == ExternalReferenceCode) {
        key = QStringLiteral("A");
        extensions = QStringList {QStringLiteral(".XML")};
    } else if (node.code == QLatin1String("AFE")) {
        key = QStringLiteral("A");
        extensions = QStringList {QString()};
    } else {
        return {};
    }
    const Attribute *name = node.find(key);
    if (!name || !name->included)
        return {};
    named = true;
    const bool plain = extensions.first().isEmpty() ? IsPlainFileNameWithExtension(name->text)
                                                    : IsPlainFileName(name->text);
    if (!plain)
        return {};
    QStringList files;
    for (const QString &extension : qAsConst(extensions))
        files.append(name->text + extension);
    return files;
}

// Copies the file, its name kept exactly (task controllers look for capitals), replacing what
// stands at target: through the platform's copy, which never writes through a link, leaves
// nothing cut off at the name, and in an export's private folder on a drive with room for
// one export takes the room of the earlier export's file of the same name.
bool CopyFile(const QString &source, const QString &target)
{
    return TFileSystemHelper::FileCopyBelow(QFileInfo(source).absolutePath(), source, QFileInfo(target).absolutePath(),
                                            target, -1, nullptr, nullptr, nullptr, true, false);
}

// A file of the set that a reader can take: an XML file (a time log's header, the link
// list) must parse whole, since a reader that meets one that does not rejects the set.
bool Readable(const QString &path)
{
    if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    bool rooted = false;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            rooted = true;
    }
    return rooted && !xml.hasError();
}

// The plain files of a folder by lower-case name, so that names are found in any letter
// case.
QHash<QString, QString> FilesByLowerName(const QString &folder)
{
    QHash<QString, QString> files;
    if (folder.isEmpty())
        return files;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        files.insert(entry.fileName().toLower(), entry.absoluteFilePath());
    return files;
}

// Takes the files the document refers to from its own folder into target, and gives the
// elements whose files are then not in target: a reader rejects a whole set for one file
// it names and lacks, so such an element is left out of the copy. Saving into the
// document's own folder carries everything and leaves nothing out. False when a file
// that is there could not be copied.
bool CopyReferencedFiles(const NodePtr &root, const QString &ownFolder, const QString &target, NodeSet &leftOut)
{
    const QString own = QFileInfo(ownFolder).canonicalFilePath();
    if (!own.isEmpty() && own == QFileInfo(target).canonicalFilePath())
        return true;
    const QHash<QString, QString> present = FilesByLowerName(own);
    const QHash<QString, QString> there = FilesByLowerName(target);
    QSet<QString> copied;
    QVector<NodePtr> pending {root};
    for (int next = 0; next < pending.size(); ++next) {
        if (stop_requested())
            return false;
        const NodePtr node = std::move(pending[next]);
        pending += node->children;
        bool named = false;
        const QStringList files = FilesOf(*node, named);
        if (!named)
            continue;
        // An element is carried with all its files or not at all: half a time log is none,
        // and neither is one whose header does not read.
        const bool carried = !files.isEmpty() && std::all_of(files.cbegin(), files.cend(), [&](const QString &name) {
            const QString key = name.toLower();
            return present.contains(key) ? Readable(present.value(key)) : there.contains(key);
        });
        if (!carried) {
            // Said, so that a farm office missing the file learns why.
            const QString why = files.isEmpty() ? QStringLiteral("names no plain file") : [&] {
                for (const QString &name : files) {
                    if (!present.contains(name.toLower()) && !there.contains(name.toLower()))
                        return QStringLiteral("lacks %1").arg(name);
                }
                return QStringLiteral("has a file that does not read whole");
            }();
            qWarning("Task data: %s %s; it is left out of the copy in %s", qPrintable(node->code), qPrintable(why),
                     qPrintable(target));
            leftOut.insert(node.get());
            continue;
        }
        for (const QString &name : files) {
            const QString key = name.toLower();
            const QString source = present.value(key);
            if (source.isEmpty() || copied.contains(key))
                continue;
            // An entry of the same name in another letter case is the same file to a
            // drive that ignores case, and a stale second one to any other.
            for (const QFileInfo &entry : QDir(target).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (entry.fileName().toLower() == key && entry.fileName() != name
                    && (!entry.isFile() || !QFile::remove(entry.absoluteFilePath())))
                    return false;
            }
            if (!CopyFile(source, target + QLatin1Char('/') + name))
                return false;
            copied.insert(key);
        }
    }
    return true;
}

} // namespace

namespace {

std::atomic<bool> StopRequested {false};
std::atomic<quint64> StopCount {0};

} // namespace

void set_stop_requested(bool stop)
{
    if (stop)
        ++StopCount;
    StopRequested.store(stop);
}

quint64 stop_count()
{
    return StopCount.load();
}

bool stop_requested()
{
    return StopRequested.load(std::memory_order_relaxed);
}

Element_man Element_man::create()
{
    auto manager = std::make_shared<Manager>();
    manager->root = MakeNode(RootCode);
    manager->root->manager = manager;
    return Element_man(manager);
}

void Element_man::destroy(Element_man &manager)
{
    manager.m_Manager.reset();
}

namespace {

// Makes the document read by xml the manager's; no document when it does not read.
bool Install(Manager &manager, QXmlStreamReader &xml, const QString &folder, const String_filter &filter)
{
    qint64 nodes = 0;
    const NodePtr root = ParseDocument(xml, RootCode, &nodes);
    if (!root || !MergeExternalFiles(root, folder, nodes))
        return false;
    for (int index = root->children.size() - 1; index >= 0; --index) {
        if (!filter.passes(root->children.at(index)->code))
            root->children.removeAt(index);
    }
    root->children_changed();
    {
        std::lock_guard<std::mutex> lock(IndexMutex);
        manager.ids.reset();
    }
    manager.root = root;
    manager.savePath = folder;
    manager.readNodes = nodes;
    return true;
}

} // namespace

bool Element_man::load_from_xml(const QByteArray &path, const String_filter &filter)
{
    if (!m_Manager)
        return false;
    m_Manager->root.reset();
    const QString file = QString::fromUtf8(path);
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // Read as it streams from the file: the whole file's bytes are never held beside its
    // elements.
    QXmlStreamReader xml(&input);
    const bool installed = Install(*m_Manager, xml, QFileInfo(file).absolutePath(), filter);
    if (installed)
        m_Manager->root->manager = m_Manager;
    return installed;
}

bool Element_man::load_from_xml_data(const QByteArray &bytes, const QString &folder, const String_filter &filter)
{
    if (!m_Manager)
        return false;
    m_Manager->root.reset();
    QXmlStreamReader xml(bytes);
    const bool installed = Install(*m_Manager, xml, folder, filter);
    if (installed)
        m_Manager->root->manager = m_Manager;
    return installed;
}

Task_data Element_man::get_client_root() const
{
    if (!m_Manager)
        return Task_data();
    return Task_data(Element::from_node(m_Manager->root ? m_Manager->root : m_Manager->ownerRoot.lock()));
}

bool Element_man::save_to_xml(const QByteArray &path, bool) const
{
    const NodePtr root = m_Manager ? (m_Manager->root ? m_Manager->root : m_Manager->ownerRoot.lock()) : nullptr;
    if (!root)
        return false;
    const QString file = QString::fromUtf8(path);
    // The main file comes last, so that one that is there has its time logs and grids.
    NodeSet leftOut;
    if (!CopyReferencedFiles(root, m_Manager->savePath, QFileInfo(file).absolutePath(), leftOut))
        return false;
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&output);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    int unplaced = 0;
    WriteElement(xml, root, true, leftOut, unplaced);
    xml.writeEndDocument();
    if (unplaced > 0)
        qWarning("Task data: %d points without a place that is a number are left out of %s", unplaced,
                 qPrintable(file));
    // The document's own files stay where the console records them, wherever a copy goes.
    return !xml.hasError() && !stop_requested() && output.commit();
}

namespace Detail {

QByteArray WrittenElements(const Node &root, int from, int to, int &unplaced, bool &whole)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    // Inside a root of their own the elements have the depth, and so the indentation,
    // they have in the document.
    const QByteArray code = root.code.toUtf8();
    xml.writeStartElement(root.code);
    const NodeSet none;
    for (int index = from; index < to; ++index) {
        const NodePtr &child = root.children.at(index);
        if (!Placed(*child))
            ++unplaced;
        else
            WriteElement(xml, child, false, none, unplaced);
    }
    xml.writeEndElement();
    buffer.close();
    whole = !xml.hasError() && !stop_requested();
    // The writer begins the root on a line of its own.
    const QByteArray start = "\n<" + code + '>';
    const QByteArray end = "\n</" + code + '>';
    // A root none of whose elements is written closes at once.
    if (!text.startsWith(start) || !text.endsWith(end))
        return QByteArray();
    return text.mid(start.size(), text.size() - start.size() - end.size());
}

void WrittenFrame(const Node &root, QByteArray &head, QByteArray &tail)
{
    // The document of a root with one element, cut around that element.
    const NodePtr frame = MakeNode(root.code);
    frame->attributes = root.attributes;
    frame->children.append(MakeNode(QStringLiteral("X")));
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    int unplaced = 0;
    WriteElement(xml, frame, true, NodeSet(), unplaced);
    xml.writeEndDocument();
    buffer.close();
    bool whole = false;
    const QByteArray element = WrittenElements(*frame, 0, 1, unplaced, whole);
    // An attribute's text holds no "<", so the element is found only where it stands.
    const int at = element.isEmpty() ? -1 : text.lastIndexOf(element);
    head = at < 0 ? QByteArray() : text.left(at);
    tail = at < 0 ? QByteArray() : text.mid(at + element.size());
}

bool SavesEverything(const QString &folder, const QString &path)
{
    const QString own = QFileInfo(folder).canonicalFilePath();
    return !own.isEmpty() && own == QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
}

} // namespace Detail

qint32 Element_man::get_free_uid(const QString &code, bool) const
{
    return m_Manager ? FreeId(get_client_root().node(), code) : 0;
}

quint64 Element_man::changes() const
{
    return m_Manager ? m_Manager->changes.load() : 0;
}

QSet<const Node *> Element_man::take_changed_elements() const
{
    QSet<const Node *> changed;
    if (!m_Manager)
        return changed;
    std::lock_guard<std::mutex> lock(m_Manager->changedMutex);
    changed.swap(m_Manager->changedElements);
    return changed;
}

QString Element_man::get_taskdata_save_path() const
{
    return m_Manager ? m_Manager->savePath : QString();
}

void Element_man::set_taskdata_save_path(const QString &folder)
{
    if (m_Manager)
        m_Manager->savePath = folder;
}

QSet<QString> Element::get_linked_element_ids(int depth) const
{
    QSet<QString> ids;
    const NodePtr root = m_Node ? m_Node->root() : NodePtr();
    QList<NodePtr> reached {m_Node};
    for (int step = 0; step < depth && root; ++step) {
        QList<NodePtr> next;
        for (const NodePtr &node : qAsConst(reached)) {
            for (const Attribute &attribute : qAsConst(node->attributes)) {
                // A link reads as another element's code followed by its number.
                if (!attribute.included || attribute.key == QLatin1String("A") || attribute.text.size() < 4)
                    continue;
                const QString code = attribute.text.left(3);
                qint32 number = 0;
                if (!ParseId(attribute.text, code, number))
                    continue;
                const NodePtr target = FindById(root, code, number);
                if (target && target != m_Node && !ids.contains(attribute.text)) {
                    ids.insert(attribute.text);
                    next.append(target);
                }
            }
        }
        reached = next;
    }
    return ids;
}

QString Element::WrittenText(const QString &code, const QString &key, const QString &text)
{
    const int length = MaximumTextLength(code, key);
    if (length <= 0 || text.size() <= length)
        return text;
    int cut = length;
    // A character is never cut in two.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

} // namespace TC::Task_data::Elements::Client
