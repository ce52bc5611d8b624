#ifndef TSCENE_H
#define TSCENE_H

#include "TFrustum.h"
#include "TRenderSurface.h"
#include "TView.h"
#include "TWorldPoint.h"

#include <cstdint>

class QColor;

// One map picture with its camera: the view that maps the field plane to pixels, the
// surface the layers draw into, the camera position, the smoothed heading, view mode,
// zoom and centre shift, and the visible area of the last frame. Used by one thread at
// a time; only the surface's front image is shared, under the surface's own mutex.
class TScene
{
public:
    // A single-buffered scene draws one frame, which is then read from its surface.
    TScene(int width, int height, bool doubleBuffered);
    virtual ~TScene() = default;

    TScene(const TScene &) = delete;
    TScene &operator=(const TScene &) = delete;

    TView *GetView() { return &m_View; }
    TRenderSurface *GetSurface() { return &m_Surface; }
    TFrustum *GetFrustum() { return &m_Frustum; }

    // 0 fixed top view (north up), 1 rotating top view (heading up), 2 perspective.
    void SetViewMode(int mode) { m_ViewMode = mode; }
    int GetViewMode() const { return m_ViewMode; }
    void SetZoom(float zoom) { m_Zoom = zoom; }
    float GetZoom() const { return m_Zoom; }
    // Shift of the view centre along the screen's x axis, pixels.
    void SetCentreOffset(int offset) { m_CentreOffset = offset; }
    void SetCameraPosition(const TWorldPoint &position) { m_CameraPosition = position; }
    TWorldPoint GetCameraPosition() const { return m_CameraPosition; }

    // The mean of the last ten directions of travel, as a unit vector and as an angle
    // from +y (south, 0) towards +x (east, pi/2): north is pi.
    TWorldPoint GetHeadingVector() const { return m_HeadingVector; }
    float GetHeading() const { return m_Heading; }
    void AddHeadingSample(const TWorldPoint &direction);

    void SetBackgroundColor(const QColor &colour);
    // Sets the view up for the camera and takes its visible area.
    void BeginFrame();
    // Fills the back image with the background colour.
    void ClearFrame();
    // The frame drawn becomes the front image.
    void EndFrame();

    // The heading the view turns to is the average of this many samples.
    static constexpr int HeadingSampleCount = 10;

private:
    TView m_View;
    TWorldPoint m_CameraPosition;
    TWorldPoint m_HeadingVector {0.0f, 1.0f};
    float m_Heading = 3.1415927f;
    TRenderSurface m_Surface;
    int m_ViewMode = 2;
    float m_Zoom = 2.0f;
    TFrustum m_Frustum;
    TWorldPoint m_HeadingSamples[HeadingSampleCount];
    std::uint32_t m_SampleCount = 0;
    int m_CentreOffset = 0;
};

#endif
