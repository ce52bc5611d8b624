#include "TTaskDataHelper.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

namespace {

// The plain file of the folder named fileName in any letter case; empty when there is none.
QString FindFile(const QDir &folder, const QString &fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return QString();
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return entry.absoluteFilePath();
    }
    return QString();
}

QDomElement ReadRoot(const QString &path)
{
    QDomDocument document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QDomElement();
    return document.documentElement();
}

QList<QDomElement> Children(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name))
        children.append(child);
    return children;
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
    layout.values = Children(time, QStringLiteral("DLV")).size();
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

void CheckTimeLog(const QDir &folder, const QString &name, QStringList &damage)
{
    const QString header = FindFile(folder, name + QStringLiteral(".xml"));
    const QString binary = FindFile(folder, name + QStringLiteral(".bin"));
    if (header.isEmpty() || binary.isEmpty())
        return;
    const QDomElement time = ReadRoot(header);
    if (time.isNull() || time.tagName() != QLatin1String("TIM"))
        return;
    QFile file(binary);
    if (!file.open(QIODevice::ReadWrite))
        return;
    const QByteArray bytes = file.readAll();
    int records = 0;
    const qint64 whole = WholeRecordBytes(bytes, LayoutOf(time), records);
    if (whole == bytes.size())
        return;
    // What follows the last whole record cannot be read as records: it goes, the whole
    // records stay.
    if (!file.resize(whole))
        return;
    damage.append(QStringLiteral("Time log %1 is damaged after its record %2: %3 bytes were left out")
                      .arg(name)
                      .arg(records)
                      .arg(bytes.size() - whole));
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
    for (const QDomElement &zone : Children(task, QStringLiteral("TZN"))) {
        if (zone.attribute(QStringLiteral("A")) == code)
            return columns * rows * 4 * Children(zone, QStringLiteral("PDV")).size();
    }
    return 0;
}

void CheckGrid(const QDir &folder, const QDomElement &grid, const QDomElement &task, QStringList &damage)
{
    const QString name = grid.attribute(QStringLiteral("G"));
    const QString path = FindFile(folder, name + QStringLiteral(".bin"));
    const qint64 expected = GridBytes(grid, task);
    if (path.isEmpty() || expected == 0)
        return;
    const qint64 size = QFileInfo(path).size();
    if (size >= expected)
        return;
    // A grid short of cells places every cell after the first missing one wrongly: it is
    // not taken, and the task goes without it.
    if (!QFile::remove(path))
        return;
    damage.append(QStringLiteral("Grid %1 holds %2 of the %3 bytes its description gives: it was left out")
                      .arg(name)
                      .arg(size)
                      .arg(expected));
}

} // namespace

QStringList TTaskDataHelper::TrimDamagedTaskDataFiles(const QString &path)
{
    QStringList damage;
    const QFileInfo main(path);
    if (!main.isFile())
        return damage;
    const QDir folder = main.absoluteDir();
    QStringList documents {main.absoluteFilePath()};
    documents.append(GetExternalFiles(path, QString()));
    for (const QString &document : qAsConst(documents)) {
        const QDomElement root = ReadRoot(document);
        for (const QDomElement &task : Children(root, QStringLiteral("TSK"))) {
            for (const QDomElement &timeLog : Children(task, QStringLiteral("TLG")))
                CheckTimeLog(folder, timeLog.attribute(QStringLiteral("A")), damage);
            for (const QDomElement &grid : Children(task, QStringLiteral("GRD")))
                CheckGrid(folder, grid, task, damage);
        }
    }
    return damage;
}
