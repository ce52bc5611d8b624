#include "TFrustum.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A 2 km map view around centre turned by angle (radians), corners in the view's order:
// top-left, top-right, bottom-left, bottom-right.
TQuad RotatedView(const TWorldPoint &centre, float size, double angle)
{
    const float c = float(std::cos(angle)), s = float(std::sin(angle));
    const auto corner = [&](float right, float down) {
        return TWorldPoint(centre.x + right * c - down * s, centre.y + right * s + down * c);
    };
    const float h = size / 2;
    return TQuad(corner(-h, -h), corner(h, -h), corner(-h, h), corner(h, h));
}

// One redraw's rebuild of the visible cells; the frustum is reused as the map view does,
// so the steady state allocates nothing.
void BM_FrustumUpdateRotated2km(benchmark::State &state)
{
    TFrustum frustum;
    const TQuad views[] = {RotatedView(TWorldPoint(5230.0f, -812.0f), 2000.0f, 0.35),
                           RotatedView(TWorldPoint(5240.0f, -820.0f), 2000.0f, 0.36)};
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frustum.Update(views[i]));
        i ^= 1;
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = double(frustum.End().Index());
}
BENCHMARK(BM_FrustumUpdateRotated2km);

} // namespace
