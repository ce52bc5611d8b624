#ifndef TPOLYGONSHAPEFILE_H
#define TPOLYGONSHAPEFILE_H

#include "EsriShapeFile.h"

#include <QString>

#include <vector>

struct TGeographicPoint;
class TWorldPoint;

// A polygon shapefile with one floating-point attribute (20 wide, 1 decimal) per
// polygon, as the console exports its coverage and value maps for office software:
// built in memory, then written as main file, index and table at once.
class TPolygonShapefile
{
public:
    // The attribute's name is cut to the table's 10 characters.
    explicit TPolygonShapefile(const QString &attributeName);

    // One polygon of one ring; its corners, in the plane of reference, are stored as
    // geographic points (x longitude, y latitude).
    void AddPolygon(const std::vector<TWorldPoint> &corners, const TGeographicPoint &reference, double value);

    // Writes the three files; the table is dated with the console's date. False when one
    // could not be written.
    bool Write(const QString &shpPath, const QString &shxPath, const QString &dbfPath);

private:
    EsriShapeFile m_File;
    int m_Count = 0;
};

#endif
