/*
 * Holds the scene's view and surface for the concrete layers, with defaults that pick and
 * highlight nothing.
 */
#include "TLayer.h"

#include "TScene.h"

TLayer::TLayer(TScene *scene)
    : m_Scene(scene)
    , m_View(scene->GetView())
    , m_Surface(scene->GetSurface())
{
    qRegisterMetaType<TLayer::ELayerType>("TLayer::ELayerType");
}

void TLayer::SetScene(TScene *scene)
{
    m_Scene = scene;
    // Both are fetched again, or drawing would go on in the previous scene.
    m_View = scene->GetView();
    m_Surface = scene->GetSurface();
}

bool TLayer::Pick(int, int, float, TPickResult &)
{
    return false;
}

void TLayer::Highlight(const TPickResult &)
{
}

void TLayer::ClearHighlight()
{
}
