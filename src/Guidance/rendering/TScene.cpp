#include "TScene.h"

TScene::TScene(int width, int height) : m_Surface(width, height, true) {}
