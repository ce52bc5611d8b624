#include "ShapefileFiles.h"

#include "WorldModelNumbers.h"

#include "EsriPolyLineShape.h"
#include "EsriPolygonShape.h"
#include "EsriRecord.h"
#include "TLocalTime.h"
#include "TMediumSync.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace ShapefileFiles {

namespace {

// The projection file: the WGS 84 longitude and latitude the points are given in, in
// ESRI's words, so that GIS tools place the file unasked.
const QString ProjectionExtension = QStringLiteral(".prj");
const char Wgs84Projection[] = "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
                               "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
// The code-page file: the table's texts are UTF-8.
const QString CodePageExtension = QStringLiteral(".cpg");
const char TableCodePage[] = "UTF-8";
// A save writes its files under these names first; the suffix follows the base name.
const QString TemporarySuffix = QStringLiteral("_temp");
// Saved files may be read by all and changed by their owner only.
constexpr QFileDevice::Permissions SavedFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The files of one save under their temporary names, in the order they are renamed into
// place: the main file first, so that the temporary main file stands for a save not yet
// begun to be put in place, and its absence beside other temporaries for one under way.
QStringList TemporaryFiles(const QString &base)
{
    QStringList files;
    const QString temporary = base + TemporarySuffix;
    for (const QString &extension : {TSystemSettings::ShpExtension, TSystemSettings::DbfExtension,
                                     TSystemSettings::ShxExtension, ProjectionExtension, CodePageExtension})
        files.append(temporary + extension);
    return files;
}

QString FinalName(const QString &base, const QString &temporaryFile)
{
    return base + temporaryFile.mid(temporaryFile.lastIndexOf(QLatin1Char('.')));
}

bool SyncFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && TMediumSync::Sync(file.handle());
}

// Renames the temporary files that exist into place, each replacing its final file in one
// step and on the medium before the next; false at the first that fails, which leaves it
// and those after it.
bool PutInPlace(const QString &base, const QStringList &temporaries)
{
    const QString folder = QFileInfo(base).path();
    for (const QString &temporary : temporaries) {
        if (!QFileInfo(temporary).isFile())
            continue;
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(FinalName(base, temporary)).constData()) != 0 ||
            !TMediumSync::SyncFolder(folder))
            return false;
    }
    return true;
}

// Removes temporaries of a save that was never put in place: the main file last, so that
// a cut in between leaves it, which keeps the others from passing for a save under way.
void RemoveTemporaries(const QStringList &temporaries)
{
    for (int i = temporaries.size() - 1; i >= 0; --i) {
        if (QFileInfo(temporaries[i]).isFile())
            QFile::remove(temporaries[i]);
    }
}

bool SaveIsUnderWay(const QStringList &temporaries)
{
    return !QFileInfo(temporaries.front()).isFile() &&
           std::any_of(temporaries.begin() + 1, temporaries.end(),
                       [](const QString &file) { return QFileInfo(file).isFile(); });
}

bool WriteText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() && file.flush();
}

// Gives the written temporaries their rights and the console's time, and puts them on the
// medium, before any of them is put in place.
bool Seal(const QString &folder, const QStringList &temporaries)
{
    for (const QString &temporary : temporaries) {
        if (!QFile::setPermissions(temporary, SavedFilePermissions))
            return false;
        TLocalTime::setFileTime(temporary);
        if (!SyncFile(temporary))
            return false;
    }
    return TMediumSync::SyncFolder(folder);
}

bool IsSamePlace(const tagEsriPoint &a, const tagEsriPoint &b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

QStringList Extensions()
{
    return {TSystemSettings::ShpExtension, TSystemSettings::ShxExtension, TSystemSettings::DbfExtension,
            ProjectionExtension, CodePageExtension};
}

QString BaseOf(const QString &path)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName();
}

void AddRecord(EsriShapeFile &shapes, std::vector<tagEsriPoint> points, bool ring)
{
    const int index = shapes.GetNumberOfRecords();
    auto *record = new EsriRecord;
    record->SetRecordNumber(index + 1);
    EsriPolygonShape *shape = ring ? new EsriPolygonShape : new EsriPolyLineShape;
    shape->SetPolygon(tagEsriPolygon());
    record->AddShape(shape);
    shapes.AddRecord(record);
    // A shapefile's ring repeats its first point at its end.
    if (ring && points.size() > 1 && !IsSamePlace(points.front(), points.back()))
        points.push_back(points.front());
    for (size_t k = 0; k < points.size(); ++k)
        shapes.AddPoint(points[k], {index, 0, 0, static_cast<int>(k)}, false);
}

QByteArray TextCell(const QString &text, int length)
{
    QByteArray cell;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character.
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, width).toUtf8();
        if (cell.size() + character.size() > length)
            break;
        cell += character;
        i += width - 1;
    }
    return cell;
}

QString CellText(const EsriDbfFile &table, const QByteArray &cell)
{
    return table.IsUtf8() ? QString::fromUtf8(cell) : QString::fromLatin1(cell);
}

bool Save(EsriShapeFile &shapes, const QString &path)
{
    shapes.UpdateShapeFile();
    shapes.ForceFill();
    const QString folder = QFileInfo(path).path();
    QDir().mkpath(folder);
    const QString base = BaseOf(path);
    const QStringList temporaries = TemporaryFiles(base);

    // The files of a save cut short while they were put in place go there first: new
    // temporaries beside them would make them pass for a save never put in place.
    if (SaveIsUnderWay(temporaries) && !PutInPlace(base, temporaries))
        return false;
    RemoveTemporaries(temporaries);

    // Each file only after the one before it: the final files are replaced only once all
    // of them are complete and on the medium.
    EsriDbfFile *table = shapes.GetDbfFile();
    // The main file and its index from one writing: a drive with room for the shapefile
    // once has room for its save.
    bool saved = shapes.EmitWithIndex(temporaries[0], temporaries[2]);
    if (saved) {
        const QDate today = TLocalTime::currentDate();
        shapes.BuildDbfHeader(today.day(), today.month(), today.year());
        table->SetCodePage(TableCodePage);
        saved = table->Write(temporaries[1]);
    }
    saved = saved && WriteText(temporaries[3], Wgs84Projection) &&
            WriteText(temporaries[4], TableCodePage) && Seal(folder, temporaries);
    if (!saved) {
        RemoveTemporaries(temporaries);
        return false;
    }

    // Renamed one by one, the files never lie half written under their final names; a cut
    // between two renames leaves the rest for the readers and the next save to find.
    if (!PutInPlace(base, temporaries))
        return false;
    if (table->GetRefusedValues() > 0 && UserLogAccessorPtr)
        UserLogAccessorPtr->Log(FileLogKind, FileLogFlag, FileLogLevel,
                                QStringLiteral("%1 values too large for their columns saved as empty cells")
                                    .arg(table->GetRefusedValues()),
                                path);
    return true;
}

bool WriteProjectionAndCodePage(EsriShapeFile &shapes, const QString &base)
{
    shapes.GetDbfFile()->SetCodePage(TableCodePage);
    for (const auto &file : {std::make_pair(ProjectionExtension, QByteArray(Wgs84Projection)),
                             std::make_pair(CodePageExtension, QByteArray(TableCodePage))}) {
        const QString path = base + file.first;
        if (!WriteText(path, file.second) || !QFile::setPermissions(path, SavedFilePermissions))
            return false;
        TLocalTime::setFileTime(path);
    }
    return true;
}

QString FileToRead(const QString &base, const QString &extension)
{
    const QStringList temporaries = TemporaryFiles(base);
    const QString temporary = base + TemporarySuffix + extension;
    return SaveIsUnderWay(temporaries) && QFileInfo(temporary).isFile() ? temporary : base + extension;
}

bool IsLeftOverTemporary(const QFileInfo &file)
{
    const QString name = file.completeBaseName();
    return name.endsWith(TemporarySuffix) &&
           QFileInfo::exists(file.path() + QLatin1Char('/') + name.left(name.size() - TemporarySuffix.size()) +
                             TSystemSettings::ShpExtension);
}

} // namespace ShapefileFiles
