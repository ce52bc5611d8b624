#ifndef GUIDANCEIMAGES_H
#define GUIDANCEIMAGES_H

// Makes the guidance screens' pictures (":/Icons/Resources/..." of the dashboard
// blocks, ":/Images/Resources/..." of the buttons) available; safe to call often.
void RegisterGuidanceImages();

#endif
