#ifndef BOUNDARYHELPERS_H
#define BOUNDARYHELPERS_H

#include "TFieldBoundarySet.h"
#include "TGeographicPoint.h"
#include "TWorldPoint.h"

#include <QFileInfo>
#include <QList>
#include <QString>

#include <vector>

// A field's boundaries as files: ESRI polygon shapefiles in geographic coordinates with
// an attribute table of "Type", "Name", "Headland" and "Treatment", and the older
// binary boundary files ("bdy") and zone shapefiles of a field's folders. Local points
// are metres east (x) and south (y) of the reference point. The functions keep no state.
namespace BoundaryHelpers {

// Writes every boundary of set as one closed polygon ring with its attributes (texts in
// UTF-8, headland and treatment as numbers), as ShapefileFiles::Save writes a shapefile.
bool SaveBoundaryToShapeFile(const TFieldBoundarySet &set, const QString &path);

// The boundaries of a shapefile with their attributes from its table, in the plane of
// reference. Columns missing from the table, and empty cells, load as an empty type and
// name, headland true and treatment 0; rings of fewer than three points are dropped,
// and a ring's closing point is not kept. Headland and treatment are read from numeric
// and character columns alike, texts in the code page the table names. A damaged file
// gives its whole records and is logged once; one that cannot be opened gives an empty
// set. A boundary without a readable row (a missing, cut or torn table, a treatment that
// is no whole number) is kept as an excluded area, and logged. After a save
// cut short while renaming, the table and index it left under their temporary names are
// read with the main file it had put in place.
TFieldBoundarySet LoadBoundaryShapeFile(const QString &path, const TGeographicPoint &reference);

// The outer rings (positive area) of any polygon or polyline shapefile in the plane of
// reference; holes are left out. recordIndexes, when given, receives each ring's record.
// A damaged file gives the rings of its whole records and is logged once.
std::vector<std::vector<TWorldPoint>> ReadShapeFileRings(const QString &path, const TGeographicPoint &reference,
                                                         std::vector<int> *recordIndexes);

// Fills set from the field folder: the first shapefile found in its boundaries folder
// (passing over the temporary main file of a save never put in place, beside the file it
// was to replace), or when there is none, its legacy boundary files and the outer rings
// of its zone shapefiles as excluded regions.
void LoadBoundariesFromShapeFiles(TFieldBoundarySet &set, const QString &fieldFolder,
                                  const TGeographicPoint &reference);

// Appends entry when it is a file, or every file below it, at any depth, when it is a
// folder; hidden entries are passed over.
void CollectFiles(const QFileInfo &entry, QList<QFileInfo> &files);

} // namespace BoundaryHelpers

#endif
