#ifndef SABLE4TESTSUPPORT_H
#define SABLE4TESTSUPPORT_H

#include "TSable4Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// A fixture for the newer engine, in its own plane (y north, headings anticlockwise from
// east), and a few references to load into it.
namespace Sable4Test {

using namespace Sable4;

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Deg = Pi / 180.0;

struct SXY
{
    double x, y;
};

inline std::vector<SEnginePoint> Points(const std::vector<SXY> &xy)
{
    std::vector<SEnginePoint> points(xy.size());
    for (size_t i = 0; i < xy.size(); ++i) {
        points[i].x = xy[i].x;
        points[i].y = xy[i].y;
    }
    return points;
}

// Points every `step` metres along the x axis from x0.
inline std::vector<SXY> Straight(double x0, double length, double step)
{
    std::vector<SXY> xy;
    for (double x = x0; x <= x0 + length + 1e-9; x += step)
        xy.push_back({x, 0.0});
    return xy;
}

class TSable4EngineTest : public ::testing::Test
{
protected:
    int Reference(int type, const std::vector<SXY> &xy)
    {
        EXPECT_EQ(e->SetPatternType(type), 1);
        const std::vector<SEnginePoint> points = Points(xy);
        return e->SetReference(points.data(), int(points.size()) - 1);
    }

    // One position as the wrapper hands it on: uncommitted, monitor, committed.
    int Drive(double x, double y, bool engage, double &heading, double &crossTrack)
    {
        e->TrackPosition(x, y, 0, engage, heading, crossTrack);
        e->Monitor(engage);
        return e->TrackPosition(x, y, 1, engage, heading, crossTrack);
    }

    int Drive(double x, double y, bool engage = false)
    {
        double heading = 0.0, crossTrack = 0.0;
        return Drive(x, y, engage, heading, crossTrack);
    }

    const SSable4State &s() const { return e->State(); }

    std::unique_ptr<TSable4Engine> e = std::make_unique<TSable4Engine>();
    SEnginePoint out[3000];
};

// An open curve: 100 m east, a quarter circle of 50 m radius to the north, 100 m north.
inline std::vector<SXY> OpenCurve(double step = 5.0)
{
    std::vector<SXY> xy = Straight(0.0, 100.0 - step, step);
    for (int a = 0; a < 90; a += 5)
        xy.push_back({100.0 + 50.0 * std::sin(a * Deg), 50.0 - 50.0 * std::cos(a * Deg)});
    for (double y = 50.0; y <= 150.0 + 1e-9; y += step)
        xy.push_back({150.0, y});
    return xy;
}

// A U-turn of 20 m radius between two straights 40 m apart, east and back west.
inline std::vector<SXY> UTurn()
{
    std::vector<SXY> u = Straight(0.0, 95.0, 5.0);
    for (int a = 0; a <= 180; a += 10)
        u.push_back({100.0 + 20.0 * std::sin(a * Deg), 20.0 - 20.0 * std::cos(a * Deg)});
    for (double x = 95.0; x >= 0.0; x -= 5.0)
        u.push_back({x, 40.0});
    return u;
}

} // namespace Sable4Test

#endif
