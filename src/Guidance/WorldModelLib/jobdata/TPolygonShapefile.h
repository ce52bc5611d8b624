#ifndef TPOLYGONSHAPEFILE_H
#define TPOLYGONSHAPEFILE_H

#include "EsriShapeFile.h"

#include <QString>

#include <vector>

struct TGeographicPoint;
class TWorldPoint;

// A polygon shapefile with one floating-point attribute (20 wide, 1 decimal) per
// polygon, as the console exports its coverage and value maps for office software:
// built in memory, then written with its table, index, projection and code page at once.
class TPolygonShapefile
{
public:
    // The attribute's name is cut to the table's 10 characters.
    explicit TPolygonShapefile(const QString &attributeName);

    // One polygon of one ring; its corners, in the plane of reference, are stored as
    // geographic points (x longitude, y latitude).
    void AddPolygon(const std::vector<TWorldPoint> &corners, const TGeographicPoint &reference, double value);

    // Writes the files beside the main file's path, ShapefileFiles::Extensions() all of
    // them, as ShapefileFiles::Save does. False when one could not be written.
    bool Write(const QString &shpPath);

private:
    EsriShapeFile m_File;
};

#endif
