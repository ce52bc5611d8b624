#include "TTaskDataHelper.h"

#include "TaskDataAllocation.h"

#include "TDriveReader.h"
#include "TFileSystemHelper.h"
#include "TMediumSync.h"
#include "TSystemSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QSaveFile>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

using TC::Task_data::Elements::Client::Element_man;
using TC::Task_data::Elements::Client::String_filter;

namespace {

// A name taken from a file that could lead out of its folder.
bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The paths of the plain files of the folder named exactly fileName, letter case
// ignored, in name order. Names from the data are compared as they are, never as
// patterns. A link is never followed (a drive's link may name the console's secrets),
// nor is a pipe or device taken, whose reading may never end: the log says which entry
// was left out.
QStringList FindFiles(const QDir &folder, const QString &fileName)
{
    QStringList found;
    if (!IsPlainName(fileName))
        return found;
    const QFileInfoList entries
        = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        if (TFileSystemHelper::IsPlainFile(entry.absoluteFilePath()))
            found.append(entry.absoluteFilePath());
        else
            qWarning("Task data: %s is left out: %s", qPrintable(entry.absoluteFilePath()),
                     entry.isSymLink() ? "a link is not followed" : "not a plain file");
    }
    return found;
}

// As FindFiles, for the folder path on a drive: listed on the folder's descriptor, walked
// from the drive's root, never by its path.
QStringList FindFilesBelow(const QString &drive, const QString &folder, const QString &fileName)
{
    QStringList found;
    QStringList folders;
    QStringList files;
    QStringList others;
    if (!IsPlainName(fileName) || !TFileSystemHelper::ListBelow(drive, folder, folders, files, &others))
        return found;
    for (const QString &name : qAsConst(files)) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            found.append(folder + QLatin1Char('/') + name);
    }
    for (const QString &name : qAsConst(others)) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            qWarning("Task data: %s/%s is left out: a link or no plain file", qPrintable(folder), qPrintable(name));
    }
    return found;
}

// The document of the file; an empty one when it cannot be read or parsed, or is no
// plain file.
QDomDocument ReadDocument(const QString &path, bool *ok = nullptr)
{
    QDomDocument document;
    QFile file;
    const bool read = TFileSystemHelper::OpenPlainFile(file, path, QIODevice::ReadOnly) && document.setContent(&file);
    if (!read)
        document = QDomDocument();
    if (ok)
        *ok = read;
    return document;
}

// A document rewritten in place keeps every element's attributes in the order in which
// they were set, as they stand in the file: the console's document model keeps no order of
// its own, so each element carries, while in memory, the number of its order in a hidden
// attribute that copies of the element share and the writer leaves out.
const QString AttributeOrderKey = QStringLiteral("agterm-attribute-order");
constexpr int MaximumDepth = 64;

struct SOrderedDocument
{
    QDomDocument document;
    QVector<QStringList> orders;
    // The file began with an XML declaration, which the rewrite keeps.
    bool declared = false;
};

bool ReadOrderedNode(QXmlStreamReader &xml, QDomNode parent, SOrderedDocument &ordered, int depth)
{
    QDomDocument &document = ordered.document;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (depth >= MaximumDepth)
                return false;
            QDomElement element = document.createElement(xml.qualifiedName().toString());
            QStringList order;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                const QString name = attribute.qualifiedName().toString();
                if (name == AttributeOrderKey)
                    continue;
                element.setAttribute(name, attribute.value().toString());
                order.append(name);
            }
            element.setAttribute(AttributeOrderKey, ordered.orders.size());
            ordered.orders.append(order);
            parent.appendChild(element);
            if (!ReadOrderedNode(xml, element, ordered, depth + 1))
                return false;
            break;
        }
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::StartDocument:
            ordered.declared = !xml.documentVersion().isEmpty();
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                parent.appendChild(xml.isCDATA() ? QDomNode(document.createCDATASection(xml.text().toString()))
                                                 : QDomNode(document.createTextNode(xml.text().toString())));
            break;
        case QXmlStreamReader::Comment:
            parent.appendChild(document.createComment(xml.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            parent.appendChild(document.createProcessingInstruction(xml.processingInstructionTarget().toString(),
                                                                    xml.processingInstructionData().toString()));
            break;
        default:
            break;
        }
    }
    return !xml.hasError();
}

// The file's document with its attribute orders; false when it cannot be read or parsed.
bool ReadOrderedDocument(const QString &path, SOrderedDocument &ordered)
{
    QFile file;
    if (!TFileSystemHelper::OpenPlainFile(file, path, QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    xml.setNamespaceProcessing(false);
    // A document made as empty, not a null one, so that nodes can be added to it.
    ordered.document = QDomDocument(QDomDocumentType());
    return ReadOrderedNode(xml, ordered.document, ordered, 0) && !xml.hasError()
        && !ordered.document.documentElement().isNull();
}

void WriteOrderedNode(QXmlStreamWriter &xml, const QDomNode &node, const SOrderedDocument &ordered)
{
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        xml.writeStartElement(element.tagName());
        bool known = false;
        const int number = element.attribute(AttributeOrderKey).toInt(&known);
        QStringList order = known && number >= 0 && number < ordered.orders.size() ? ordered.orders.at(number)
                                                                                   : QStringList();
        // Attributes set after the read follow in name order, so that output never varies.
        QStringList later;
        const QDomNamedNodeMap attributes = element.attributes();
        for (int index = 0; index < attributes.count(); ++index) {
            const QString name = attributes.item(index).nodeName();
            if (name != AttributeOrderKey && !order.contains(name))
                later.append(name);
        }
        later.sort();
        order.append(later);
        for (const QString &name : qAsConst(order)) {
            if (element.hasAttribute(name))
                xml.writeAttribute(name, element.attribute(name));
        }
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            WriteOrderedNode(xml, child, ordered);
        xml.writeEndElement();
    } else if (node.isCDATASection()) {
        xml.writeCDATA(node.nodeValue());
    } else if (node.isText()) {
        xml.writeCharacters(node.nodeValue());
    } else if (node.isComment()) {
        xml.writeComment(node.nodeValue());
    } else if (node.isProcessingInstruction()) {
        xml.writeProcessingInstruction(node.nodeName(), node.nodeValue());
    }
}

// Replaces the file's content by the document, indented by four spaces; a file that
// cannot be written is left as it was.
void WriteOrderedDocument(const QString &path, const SOrderedDocument &ordered)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    if (ordered.declared)
        xml.writeStartDocument();
    for (QDomNode child = ordered.document.firstChild(); !child.isNull(); child = child.nextSibling())
        WriteOrderedNode(xml, child, ordered);
    xml.writeEndDocument();
    if (xml.hasError())
        return;
    // Without a declaration the document starts at its root, and it ends with a line.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    QSaveFile output(path);
    if (output.open(QIODevice::WriteOnly) && output.write(bytes) == bytes.size() && output.commit())
        TMediumSync::SyncFile(path);
}

QList<QDomElement> ElementsNamed(const QDomNode &parent, const QString &name)
{
    QList<QDomElement> elements;
    const QDomNodeList nodes = parent.isDocument() ? parent.toDocument().elementsByTagName(name)
                                                   : parent.toElement().elementsByTagName(name);
    for (int index = 0; index < nodes.size(); ++index)
        elements.append(nodes.item(index).toElement());
    return elements;
}

// An unknown time is earlier than every known one; nothing is earlier than an
// unknown start.
bool IsEarlier(const QDateTime &time, const QDateTime &start)
{
    if (!start.isValid())
        return false;
    return !time.isValid() || time < start;
}

// The start of the time log's first record when its header leaves the time to
// the records (an empty "A"); unknown otherwise.
QDateTime TimeLogStart(const QString &header, const QString &binary)
{
    const QDomElement root = ReadDocument(header).documentElement();
    if (root.isNull() || !root.hasAttribute(QStringLiteral("A")) || !root.attribute(QStringLiteral("A")).isEmpty())
        return QDateTime();
    QFile file;
    if (!TFileSystemHelper::OpenPlainFile(file, binary, QIODevice::ReadOnly))
        return QDateTime();
    const QByteArray first = file.read(6);
    if (first.size() < 6)
        return QDateTime();
    const quint32 milliseconds = qFromLittleEndian<quint32>(first.constData());
    const quint16 days = qFromLittleEndian<quint16>(first.constData() + 4);
    // A time of day past midnight names no time of that day: taken modulo the day it
    // would order the log among the allocations at a time it never started.
    constexpr quint32 MillisecondsPerDay = 24 * 60 * 60 * 1000;
    if (milliseconds >= MillisecondsPerDay)
        return QDateTime();
    return QDateTime(QDate(1980, 1, 1).addDays(days), QTime(0, 0).addMSecs(int(milliseconds)), Qt::LocalTime);
}

void InsertAllocationsInTask(QDomElement task, const QDir &folder)
{
    QMap<QPair<QString, QString>, QList<QDomElement>> groups;
    for (const QDomElement &allocation : ElementsNamed(task, QStringLiteral("PAN"))) {
        const QString product = allocation.attribute(QStringLiteral("A"));
        const QString element = allocation.attribute(QStringLiteral("E"));
        if (!product.isEmpty() && !element.isEmpty())
            groups[qMakePair(product, element)].append(allocation.cloneNode(true).toElement());
    }
    for (QList<QDomElement> &group : groups)
        std::stable_sort(group.begin(), group.end(), PanLessThanByAsp);

    for (const QDomElement &timeLog : ElementsNamed(task, QStringLiteral("TLG"))) {
        const QString name = timeLog.attribute(QStringLiteral("A"));
        if (!IsPlainName(name))
            continue;
        // Other writers name the files in either letter case.
        const QStringList headers = FindFiles(folder, name + QStringLiteral(".xml"));
        const QStringList binaries = FindFiles(folder, name + QStringLiteral(".bin"));
        if (headers.isEmpty() || binaries.isEmpty())
            continue;
        const QDateTime start = TimeLogStart(headers.first(), binaries.first());
        for (const QList<QDomElement> &group : qAsConst(groups)) {
            int index = group.size() - 1;
            while (index > 0 && !IsEarlier(AllocationStart(group[index]), start))
                --index;
            task.insertAfter(group[index].cloneNode(true), timeLog);
        }
    }
}

// An attribute given with an empty value is one each binary record carries.
bool InRecord(const QDomElement &element, const char *name)
{
    return element.hasAttribute(QLatin1String(name)) && element.attribute(QLatin1String(name)).isEmpty();
}

// The bytes of a time log's records before their values, as ISO 11783-10 lays them out by
// the header: the start (milliseconds and days), then the position's fields in the
// order of their letters; and the number of values the header declares.
struct SRecordLayout
{
    int fixedBytes = 0;
    int values = 0;
};

SRecordLayout LayoutOf(const QDomElement &time)
{
    SRecordLayout layout;
    if (InRecord(time, "A"))
        layout.fixedBytes += 6;
    const QDomElement position = time.firstChildElement(QStringLiteral("PTN"));
    static const std::pair<const char *, int> fields[] = {{"A", 4}, {"B", 4}, {"C", 4}, {"D", 1}, {"E", 2},
                                                          {"F", 2}, {"G", 1}, {"H", 4}, {"I", 2}};
    if (!position.isNull()) {
        for (const auto &field : fields)
            layout.fixedBytes += InRecord(position, field.first) ? field.second : 0;
    }
    layout.values = ElementsNamed(time, QStringLiteral("DLV")).size();
    return layout;
}

// The bytes of the binary file's whole records: each is the fixed part, a count of values
// and that many values of one index byte and four value bytes; a value naming no value of
// the header ends what is whole as well.
qint64 WholeRecordBytes(const QByteArray &bytes, const SRecordLayout &layout, int &records)
{
    qint64 whole = 0;
    records = 0;
    while (whole < bytes.size()) {
        const qint64 count = whole + layout.fixedBytes;
        if (count >= bytes.size())
            break;
        const int values = quint8(bytes.at(int(count)));
        const qint64 end = count + 1 + qint64(values) * 5;
        if (end > bytes.size())
            break;
        bool named = true;
        for (int v = 0; v < values && named; ++v)
            named = quint8(bytes.at(int(count + 1 + v * 5))) < layout.values;
        if (!named)
            break;
        whole = end;
        ++records;
    }
    return whole;
}

// Removes the files of that name (every letter case) from the folder.
void RemoveFiles(const QDir &folder, const QString &fileName)
{
    for (const QString &path : FindFiles(folder, fileName))
        QFile::remove(path);
}

// Checks a time log's pair of files: records cut short at the end go, the whole records
// stay. A time log that lacks a file, or whose header does not read, cannot be read at
// all: its files go, and true tells that its element must go too.
bool CheckTimeLog(const QDir &folder, const QString &name, QStringList &damage, const QString &source)
{
    if (!IsPlainName(name))
        return false;
    const QString xml = name + QStringLiteral(".xml");
    const QString bin = name + QStringLiteral(".bin");
    const QString header = FindFiles(folder, xml).value(0);
    const QString binary = FindFiles(folder, bin).value(0);
    const auto leaveOut = [&](const QString &why) {
        RemoveFiles(folder, xml);
        RemoveFiles(folder, bin);
        damage.append(QStringLiteral("Time log %1 %2: it was left out").arg(name, why));
        return true;
    };
    // A set brings a time log's files only as a pair: what its own folder lacked tells.
    // A folder on the stick is listed through the walk from the stick's root.
    const QString stick = QDir::cleanPath(TSystemSettings::GetExternalDrivePath());
    const QString sourceFolder = QDir::cleanPath(source);
    const bool onStick = !source.isEmpty() && !stick.isEmpty() && sourceFolder.startsWith(stick + QLatin1Char('/'));
    const auto inSource = [&](const QString &fileName) {
        return onStick ? FindFilesBelow(stick, sourceFolder, fileName) : FindFiles(QDir(source), fileName);
    };
    const bool sourceHeader = !source.isEmpty() && !inSource(xml).isEmpty();
    const bool sourceBinary = !source.isEmpty() && !inSource(bin).isEmpty();
    if (header.isEmpty() && binary.isEmpty() && sourceBinary && !sourceHeader)
        return leaveOut(QStringLiteral("has no header %1").arg(xml.toUpper()));
    if (header.isEmpty() && binary.isEmpty() && sourceHeader && !sourceBinary)
        return leaveOut(QStringLiteral("has no records file %1").arg(bin.toUpper()));
    if (header.isEmpty() && binary.isEmpty())
        return leaveOut(QStringLiteral("has neither its header nor its records"));
    if (header.isEmpty())
        return leaveOut(QStringLiteral("has no header %1").arg(xml.toUpper()));
    if (binary.isEmpty())
        return leaveOut(QStringLiteral("has no records file %1").arg(bin.toUpper()));
    bool read = false;
    const QDomElement time = ReadDocument(header, &read).documentElement();
    if (!read || time.tagName() != QLatin1String("TIM"))
        return leaveOut(QStringLiteral("has a header %1 that does not read").arg(QFileInfo(header).fileName()));
    QFile file;
    if (!TFileSystemHelper::OpenPlainFile(file, binary, QIODevice::ReadWrite))
        return false;
    const QByteArray bytes = file.readAll();
    int records = 0;
    const qint64 whole = WholeRecordBytes(bytes, LayoutOf(time), records);
    if (whole == bytes.size())
        return false;
    // What follows the last whole record cannot be read as records: it goes, the whole
    // records stay.
    if (!file.resize(whole))
        return false;
    damage.append(QStringLiteral("Time log %1 is damaged after its record %2: %3 bytes were left out")
                      .arg(name)
                      .arg(records)
                      .arg(bytes.size() - whole));
    return false;
}

// An attached file (the link list among them) that is not there, or an XML one that
// does not read whole, which a reader meets and rejects the whole set for: its file goes,
// and true tells that its element must go too.
bool CheckAttachedFile(const QDir &folder, const QString &name, QStringList &damage)
{
    if (!IsPlainName(name))
        return false;
    const QString path = FindFiles(folder, name).value(0);
    if (path.isEmpty()) {
        damage.append(QStringLiteral("Attached file %1 is missing: it was left out").arg(name));
        return true;
    }
    if (!name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return false;
    bool read = false;
    ReadDocument(path, &read);
    if (read)
        return false;
    QFile::remove(path);
    damage.append(QStringLiteral("Attached file %1 does not read whole: it was left out").arg(name));
    return true;
}

// The bytes a grid's description gives its file: one per cell for a grid of zone codes,
// four per cell and value of its treatment zone for a grid of values; 0 when the task does
// not tell.
qint64 GridBytes(const QDomElement &grid, const QDomElement &task)
{
    bool columnsRead = false;
    bool rowsRead = false;
    const qint64 columns = grid.attribute(QStringLiteral("E")).toLongLong(&columnsRead);
    const qint64 rows = grid.attribute(QStringLiteral("F")).toLongLong(&rowsRead);
    if (!columnsRead || !rowsRead || columns <= 0 || rows <= 0)
        return 0;
    const int type = grid.attribute(QStringLiteral("I"), QStringLiteral("1")).toInt();
    if (type == 1)
        return columns * rows;
    if (type != 2)
        return 0;
    const QString code = grid.attribute(QStringLiteral("J"));
    for (const QDomElement &zone : ElementsNamed(task, QStringLiteral("TZN"))) {
        if (zone.attribute(QStringLiteral("A")) == code)
            return columns * rows * 4 * ElementsNamed(zone, QStringLiteral("PDV")).size();
    }
    return 0;
}

// A grid without its file, or short of cells, which places every cell after the first
// missing one wrongly, is not taken: its file goes, and true tells that the task goes
// without its element.
bool CheckGrid(const QDir &folder, const QDomElement &grid, const QDomElement &task, QStringList &damage)
{
    const QString name = grid.attribute(QStringLiteral("G"));
    if (!IsPlainName(name))
        return false;
    const QString path = FindFiles(folder, name + QStringLiteral(".bin")).value(0);
    if (path.isEmpty()) {
        damage.append(QStringLiteral("Grid %1 has no file %2: it was left out").arg(name, name.toUpper() + ".BIN"));
        return true;
    }
    const qint64 expected = GridBytes(grid, task);
    if (expected == 0)
        return false;
    const qint64 size = QFileInfo(path).size();
    if (size >= expected)
        return false;
    if (!QFile::remove(path))
        return false;
    damage.append(QStringLiteral("Grid %1 holds %2 of the %3 bytes its description gives: it was left out")
                      .arg(name)
                      .arg(size)
                      .arg(expected));
    return true;
}

} // namespace

namespace {

// The external files that document, in folder, names (those whose names begin with prefix
// when one is given).
// The files named fileName in folder: below a drive's root (when given) listed through its
// walk, else by the folder's path.
QStringList FindFilesIn(const QString &root, const QDir &folder, const QString &fileName)
{
    return root.isEmpty() ? FindFiles(folder, fileName) : FindFilesBelow(root, folder.absolutePath(), fileName);
}

QStringList ExternalFilesOf(const QDomDocument &document, const QDir &folder, const QString &prefix,
                            const QString &root = QString())
{
    QStringList files;
    for (const QDomElement &reference : ElementsNamed(document, QStringLiteral("XFR"))) {
        const QString name = reference.attribute(QStringLiteral("A"));
        if (!prefix.isEmpty() && !name.startsWith(prefix, Qt::CaseSensitive))
            continue;
        const QStringList found = FindFilesIn(root, folder, name + QStringLiteral(".xml"));
        if (!found.isEmpty())
            files.append(found.first());
    }
    return files;
}

} // namespace

QStringList TTaskDataHelper::GetExternalFiles(const QString &path, const QString &prefix)
{
    const QFileInfo main(path);
    if (!main.isFile())
        return QStringList();
    return ExternalFilesOf(ReadDocument(path), main.absoluteDir(), prefix);
}

void TTaskDataHelper::InsertProductAllocationsAtTimeLogs(const QString &path)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    QStringList files = GetExternalFiles(path, QStringLiteral("TSK"));
    if (files.isEmpty())
        files.append(path);
    for (const QString &file : qAsConst(files)) {
        SOrderedDocument ordered;
        if (!ReadOrderedDocument(file, ordered))
            continue;
        for (const QDomElement &task : ElementsNamed(ordered.document, QStringLiteral("TSK")))
            InsertAllocationsInTask(task, folder);
        WriteOrderedDocument(file, ordered);
    }
}

bool TTaskDataHelper::HasTaskDataFolder(const QString &folder)
{
    return QDir(folder).exists(QStringLiteral("TASKDATA"));
}

QStringList TTaskDataHelper::ReadTaskDataFolder(const QString &path, const QString &root, QString *refusal)
{
    QStringList files;
    const QFileInfo main(path);
    // Neither the main file nor its folder is read through a link.
    if (!TFileSystemHelper::IsPlainFile(path) || QFileInfo(main.absolutePath()).isSymLink()) {
        qWarning("Task data: %s is not read: it is no plain file in a folder of its own", qPrintable(path));
        return files;
    }
    // Below a drive's folder each document is read through the walk from it, so that a
    // folder or file swapped for a link after the checks above is not read through, and
    // all of them together no more than a set's documents may hold.
    qint64 room = DriveDocumentBound;
    bool refused = false;
    if (refusal)
        refusal->clear();
    const auto read = [&](const QString &file) {
        if (root.isEmpty())
            return ReadDocument(file);
        QByteArray bytes;
        QDomDocument document;
        if (!TFileSystemHelper::ReadFileBelow(root, file, room, bytes, refusal)) {
            // The main file unread below the drive's folder is no set at all.
            refused = (refusal && !refusal->isEmpty()) || file == main.absoluteFilePath();
            return document;
        }
        room -= bytes.size();
        if (!document.setContent(bytes))
            document = QDomDocument();
        return document;
    };
    const QDir folder = main.absoluteDir();
    const QDomDocument mainDocument = read(main.absoluteFilePath());
    if (refused)
        return QStringList();
    files.append(main.absoluteFilePath());
    files.append(ExternalFilesOf(mainDocument, folder, QString(), root));

    const int scanned = files.size();
    for (int entry = 0; entry < scanned; ++entry) {
        const QString name = QFileInfo(files[entry]).fileName();
        const bool holdsTasks = name.startsWith(QStringLiteral("TASKDATA"), Qt::CaseInsensitive)
            || name.startsWith(QStringLiteral("TSK"), Qt::CaseInsensitive);
        const QDomDocument document = entry == 0 ? mainDocument : read(files[entry]);
        if (refused)
            return QStringList();
        for (const QDomElement &task : holdsTasks ? ElementsNamed(document, QStringLiteral("TSK")) : QList<QDomElement>()) {
            for (const QDomElement &timeLog : ElementsNamed(task, QStringLiteral("TLG"))) {
                const QString log = timeLog.attribute(QStringLiteral("A"));
                if (log.isEmpty())
                    continue;
                QStringList pair = FindFilesIn(root, folder, log + QStringLiteral(".xml"))
                    + FindFilesIn(root, folder, log + QStringLiteral(".bin"));
                if (pair.size() != 2)
                    continue;
                std::sort(pair.begin(), pair.end(), [](const QString &first, const QString &second) {
                    return QFileInfo(first).fileName() < QFileInfo(second).fileName();
                });
                files.append(pair);
            }
            for (const QDomElement &grid : ElementsNamed(task, QStringLiteral("GRD"))) {
                const QString name = grid.attribute(QStringLiteral("G"));
                if (name.isEmpty())
                    continue;
                const QStringList found = FindFilesIn(root, folder, name + QStringLiteral(".bin"));
                if (!found.isEmpty())
                    files.append(found.first());
            }
        }
        // Attached files (the link list among them) belong to the set as well, also when an
        // external file of their own names them: a reader rejects a set that names one it
        // lacks.
        for (const QDomElement &attached : ElementsNamed(document, QStringLiteral("AFE"))) {
            const QStringList found = FindFilesIn(root, folder, attached.attribute(QStringLiteral("A")));
            if (!found.isEmpty())
                files.append(found.first());
        }
    }
    return files;
}

const qint64 TTaskDataHelper::DriveDocumentBound = 64 * 1024 * 1024;

namespace {

// Whether folder below drive holds an entry of that name (in any letter case) that is no
// plain file (a link, a pipe, a device): the document names it, so the set is refused by
// its name rather than read without it. The reason goes to refusal.
bool RefuseNonPlainEntry(const QString &drive, const QDir &folder, const QString &name, QString *refusal)
{
    // Listed on the folder's walked descriptor, never by its path.
    QStringList folders;
    QStringList files;
    QStringList others;
    TFileSystemHelper::ListBelow(drive, folder.absolutePath(), folders, files, &others);
    for (const QString &entry : folders + files + others) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        qint64 size = 0;
        QString reason;
        const int fd = TDriveReader::OpenBelow(drive, folder.absolutePath() + QLatin1Char('/') + entry, -1, size, reason);
        if (fd >= 0)
            ::close(fd);
        if (!reason.isEmpty()) {
            if (refusal)
                *refusal = reason;
            return true;
        }
    }
    return false;
}

} // namespace

bool TTaskDataHelper::LoadDriveTaskData(Element_man &manager, const QString &drive, const QString &path,
                                        const String_filter &filter, const QString &staging, QString *refusal)
{
    // What the operator and the log are told when the console's own drive cannot take the
    // copies: never an empty reason, which would read as a set that is no task data.
    const auto noCopy = [&path, refusal](const QString &name) {
        const QString reason = QCoreApplication::translate("TTaskDataHelper",
                                                           "'%1' cannot be copied to the console's drive: %2")
                                   .arg(name, qt_error_string(errno));
        qWarning("Task data: %s is not read: %s", qPrintable(path), qPrintable(reason));
        if (refusal)
            *refusal = reason;
        return false;
    };
    if (staging.isEmpty())
        return noCopy(QFileInfo(path).fileName());
    QByteArray bytes;
    QString reason;
    const bool read = TDriveReader::ReadAllBelow(drive, path, DriveDocumentBound, bytes, reason);
    if (refusal)
        *refusal = reason;
    if (!read)
        return false;
    // The files the document names are looked for in its folder by name alone, and staged
    // through the same walk: neither the stack's reader nor its writer opens one on the
    // drive.
    QDomDocument document;
    if (!document.setContent(bytes))
        return false;
    const QDir folder = QFileInfo(path).absoluteDir();
    qint64 room = DriveDocumentBound - bytes.size();
    const auto stage = [&](const QString &name) {
        const QStringList found = FindFilesBelow(drive, folder.absolutePath(), name);
        if (found.isEmpty())
            return !RefuseNonPlainEntry(drive, folder, name, refusal);
        const QString copy = staging + QLatin1Char('/') + QFileInfo(found.first()).fileName();
        QString why;
        if (!TFileSystemHelper::FileCopyBelow(drive, found.first(), staging, copy, room, &why)) {
            if (why.isEmpty())
                return noCopy(QFileInfo(found.first()).fileName());
            if (refusal)
                *refusal = why;
            return false;
        }
        // Staged under the name as it stands on the drive: the reader looks for it so.
        const QString taken = TFileSystemHelper::FileCopyLowerCaseDestFilename(copy);
        if (taken != copy && !QFile::rename(taken, copy))
            return noCopy(QFileInfo(found.first()).fileName());
        room = qMax<qint64>(room - QFileInfo(copy).size(), 0);
        return true;
    };
    for (const QDomElement &reference : ElementsNamed(document, QStringLiteral("XFR"))) {
        if (!stage(reference.attribute(QStringLiteral("A")) + QStringLiteral(".xml")))
            return false;
    }
    for (const QDomElement &attached : ElementsNamed(document, QStringLiteral("AFE"))) {
        if (!stage(attached.attribute(QStringLiteral("A"))))
            return false;
    }
    return manager.load_from_xml_data(bytes, staging, filter) && manager.get_client_root().valid();
}

bool TTaskDataHelper::ImportCodingData(const QString &drive, const QString &path, QString *refusal)
{
    // On the console's own drive, which the set goes to: the temporary folder may be a
    // small RAM disk.
    const QString internalDrive = TSystemSettings::GetInternalDrivePath();
    const TFileSystemHelper::TStaging staging(internalDrive, internalDrive);
    Element_man manager = Element_man::create();
    String_filter filter;
    filter.set_as_whitelist(false);
    filter.add(QStringLiteral("TSK"));
    if (!LoadDriveTaskData(manager, drive, path, filter, staging.Path(), refusal)) {
        Element_man::destroy(manager);
        return false;
    }
    const QString internal = TSystemSettings::GetInternalDrivePath() + QLatin1Char('/') + TSystemSettings::TaskDataDir
        + QStringLiteral("/TASKDATA") + TSystemSettings::XMLExtension;
    manager.save_to_xml(internal.toUtf8(), false);
    Element_man::destroy(manager);
    return true;
}

QStringList TTaskDataHelper::TrimDamagedTaskDataFiles(const QString &path, const QString &source)
{
    QStringList damage;
    const QFileInfo main(path);
    if (!main.isFile())
        return damage;
    const QDir folder = main.absoluteDir();
    QStringList documents {main.absoluteFilePath()};
    documents.append(GetExternalFiles(path, QString()));
    for (const QString &document : qAsConst(documents)) {
        SOrderedDocument ordered;
        if (!ReadOrderedDocument(document, ordered))
            continue;
        // A file whose elements all read is left byte for byte as it came.
        QList<QDomElement> leftOut;
        for (const QDomElement &task : ElementsNamed(ordered.document, QStringLiteral("TSK"))) {
            for (const QDomElement &timeLog : ElementsNamed(task, QStringLiteral("TLG"))) {
                if (CheckTimeLog(folder, timeLog.attribute(QStringLiteral("A")), damage, source))
                    leftOut.append(timeLog);
            }
            for (const QDomElement &grid : ElementsNamed(task, QStringLiteral("GRD"))) {
                if (CheckGrid(folder, grid, task, damage))
                    leftOut.append(grid);
            }
        }
        for (const QDomElement &attached : ElementsNamed(ordered.document, QStringLiteral("AFE"))) {
            if (CheckAttachedFile(folder, attached.attribute(QStringLiteral("A")), damage))
                leftOut.append(attached);
        }
        for (QDomElement &element : leftOut)
            element.parentNode().removeChild(element);
        if (!leftOut.isEmpty())
            WriteOrderedDocument(document, ordered);
    }
    return damage;
}
