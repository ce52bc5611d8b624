#ifndef BOUNDARYTESTSUPPORT_H
#define BOUNDARYTESTSUPPORT_H

#include "LocalPlaneConversion.h"
#include "TGeographicPoint.h"
#include "TWorldPoint.h"

#include <QFile>

#include <gtest/gtest.h>
#include <QString>

#include <shapefil.h>

#include <algorithm>
#include <vector>

// Rings and shapefiles for the boundary tests; shapefiles are written straight through
// shapelib, independent of the console's own shapefile classes.
namespace BoundaryTestSupport {

using Ring = std::vector<TWorldPoint>;
// The parts of one record; a record without parts is a null shape.
using Record = std::vector<Ring>;

// Writes one record per entry, the local points converted to longitude (x) and latitude
// (y) against reference, in their given order. False when shapelib fails.
inline bool WriteShapefile(const QString &path, int shapeType, const std::vector<Record> &records,
                           const TGeographicPoint &reference)
{
    SHPHandle file = SHPCreate(QFile::encodeName(path).constData(), shapeType);
    if (!file)
        return false;
    bool written = true;
    for (const Record &record : records) {
        std::vector<int> starts;
        std::vector<double> x;
        std::vector<double> y;
        for (const Ring &ring : record) {
            starts.push_back(static_cast<int>(x.size()));
            for (const TWorldPoint &point : ring) {
                const TGeographicPoint geographic = LocalToGeo(point, reference);
                x.push_back(geographic.longitude);
                y.push_back(geographic.latitude);
            }
        }
        SHPObject *object =
            record.empty() ? SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr)
                           : SHPCreateObject(shapeType, -1, static_cast<int>(starts.size()), starts.data(), nullptr,
                                             static_cast<int>(x.size()), x.data(), y.data(), nullptr, nullptr);
        written = SHPWriteObject(file, -1, object) >= 0 && written;
        SHPDestroyObject(object);
    }
    SHPClose(file);
    return written;
}

// The axis-parallel rectangle from (x, y) of the given size, counter-clockwise with y
// read upwards (a positive area).
inline Ring Rectangle(float x, float y, float width, float height)
{
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

inline Ring Reversed(const Ring &ring)
{
    return Ring(ring.rbegin(), ring.rend());
}

inline void ExpectRingNear(const Ring &actual, const Ring &expected, float tolerance = 0.01f)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, tolerance) << "point " << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, tolerance) << "point " << k;
    }
}

// The same points in the same cyclic order, whichever point the ring starts from.
inline void ExpectSameRing(Ring actual, const Ring &expected, float tolerance = 0.01f)
{
    ASSERT_FALSE(expected.empty());
    const TWorldPoint &start = expected[0];
    std::rotate(actual.begin(),
                std::min_element(actual.begin(), actual.end(),
                                 [&start](const TWorldPoint &a, const TWorldPoint &b) {
                                     return a.DistanceTo(start) < b.DistanceTo(start);
                                 }),
                actual.end());
    ExpectRingNear(actual, expected, tolerance);
}

} // namespace BoundaryTestSupport

#endif
