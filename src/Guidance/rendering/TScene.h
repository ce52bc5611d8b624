#ifndef TSCENE_H
#define TSCENE_H

#include "TRenderSurface.h"
#include "TView.h"

// One map picture: the camera that maps the field plane to pixels and the surface the
// picture is drawn on, of the same size.
class TScene
{
public:
    TScene(int width, int height);
    virtual ~TScene() = default;

    TScene(const TScene &) = delete;
    TScene &operator=(const TScene &) = delete;

    TView *GetView() { return &m_View; }
    TRenderSurface *GetSurface() { return &m_Surface; }

private:
    TView m_View;
    TRenderSurface m_Surface;
};

#endif
