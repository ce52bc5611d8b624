#ifndef UICOMMONOPTIONS_H
#define UICOMMONOPTIONS_H

// Console-wide choices that change how the UI base library's widgets behave, handed
// over once by the application before the first window exists.
struct SUICommonOptions
{
    bool camerasAvailable = false;
    bool onScreenButtons = false;
    bool maximiseMiniviewSoundEffect = false;
    bool clientFarmLayout = false;
    bool clientFarmHierarchy = false;
};

void SetUICommonOptions(bool camerasAvailable, bool onScreenButtons, bool maximiseMiniviewSoundEffect,
                        bool clientFarmLayout, bool clientFarmHierarchy);
const SUICommonOptions &GetUICommonOptions();

#endif
