#ifndef SHAPEFILECHECKS_H
#define SHAPEFILECHECKS_H

#include <QString>
#include <QStringList>

// What a GIS tool finds wrong with a shapefile the console wrote: each problem as a line
// of text, none for a sound file.
namespace ShapefileChecks {

// The shapefile whose main file is shpPath: of shapeType (3 polyline, 5 polygon), every
// polygon ring closed, a projection file of WGS 84 and a code-page file beside it, the
// columns named in numericColumns typed as numbers, no file writable by others than its
// owner; and, where GDAL's ogrinfo is installed, read by it without a warning.
QStringList Problems(const QString &shpPath, int shapeType, const QStringList &numericColumns);

// GDAL's ogrinfo is on the machine.
bool HasOgrInfo();

} // namespace ShapefileChecks

#endif
