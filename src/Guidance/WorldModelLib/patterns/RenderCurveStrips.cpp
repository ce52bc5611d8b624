/*
 * Fills one strip for each visible run in turn. A point that AddPoint refuses makes the strip go
 * to the sink and is offered again after Restart; a run without points sends nothing.
 */
#include "RenderCurveStrips.h"

#include "TCurve.h"
#include "TSegmentStrip.h"

void RenderCurveStrips(const TCurve &curve, const TFrustum &frustum, TDelegate<TSegmentStrip> &sink)
{
    TSegmentStrip strip;
    for (TWorldIntervalIterator runs = curve.BeginIntervals(frustum); runs.IsValid(); runs.Advance()) {
        strip.Clear();
        for (const auto *node = runs.GetInterval()->points.head; node != nullptr; node = node->next) {
            if (!strip.AddPoint(node->value)) {
                sink.Invoke(strip);
                strip.Restart();
                strip.AddPoint(node->value);
            }
        }
        if (strip.GetPointCount() > 0)
            sink.Invoke(strip);
    }
}
