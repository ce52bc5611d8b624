/*
 * Holds the one set of widget options shared by the whole process; a call to set them replaces all
 * five values together.
 */
#include "UICommonOptions.h"

namespace {
SUICommonOptions options;
}

void SetUICommonOptions(bool camerasAvailable, bool onScreenButtons, bool maximiseMiniviewSoundEffect,
                        bool clientFarmLayout, bool clientFarmHierarchy)
{
    options = {camerasAvailable, onScreenButtons, maximiseMiniviewSoundEffect, clientFarmLayout,
               clientFarmHierarchy};
}

const SUICommonOptions &GetUICommonOptions()
{
    return options;
}
