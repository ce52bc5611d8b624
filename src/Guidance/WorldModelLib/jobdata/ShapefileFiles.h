#ifndef SHAPEFILEFILES_H
#define SHAPEFILEFILES_H

#include "EsriShapeFile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The one way the console writes a shapefile, whatever it holds (boundaries, coverage,
// value maps, task-data fields and lines), so that each reads clean in GIS tools: rings
// closed, a projection file of WGS 84 longitude and latitude, the table in UTF-8 with a
// code-page file naming it, dated with the console's clock. The files of one save are
// written under temporary names, put on the medium, readable by all and writable by
// their owner only, and then renamed into place one by one.
namespace ShapefileFiles {

// The shape types of the main file's header and records that the console writes.
constexpr std::int32_t PolylineShapeType = 3;
constexpr std::int32_t PolygonShapeType = 5;

// The extensions of one shapefile's files, main file first.
QStringList Extensions();

// The base of the files of one shapefile: its folder and its name up to the last full
// stop.
QString BaseOf(const QString &path);

// Appends a record numbered after the last, with one shape of one part holding points:
// a ring, closed by its first point repeated at its end when it is not, when ring is
// true; a line as it is otherwise.
void AddRecord(EsriShapeFile &shapes, std::vector<tagEsriPoint> points, bool ring);

// A text as a character cell of length bytes holds it in UTF-8, cut before the first
// character that does not fit whole.
QByteArray TextCell(const QString &text, int length);
// The text of a character cell of table, in the code page the table names: UTF-8 when
// it says so, Latin-1 otherwise (the console's older tables, and the library default).
QString CellText(const EsriDbfFile &table, const QByteArray &cell);

// Writes shapes beside path (the main file's path): main file, table, index, projection
// and code page. Temporaries of a save that was never put in place are removed; those of
// one cut short while it was are put in place first. A value too wide for its column is
// left out of its cell and logged, never the whole save failed. True only when every
// file was written and renamed.
bool Save(EsriShapeFile &shapes, const QString &path);

// The projection and code-page files of a shapefile whose other files the caller writes
// itself, at base; the table is marked as of that code page. True when both were written.
bool WriteProjectionAndCodePage(EsriShapeFile &shapes, const QString &base);

// The file of one kind to read with the main file at base: a save cut short while its
// files were being put in place has already put its main file there, and left the rest
// of its files under their temporary names.
QString FileToRead(const QString &base, const QString &extension);
// A temporary main file left beside the one it was to replace.
bool IsLeftOverTemporary(const QFileInfo &file);

} // namespace ShapefileFiles

#endif
