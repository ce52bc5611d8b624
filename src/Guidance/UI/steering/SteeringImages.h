#ifndef STEERINGIMAGES_H
#define STEERINGIMAGES_H

// Makes the steering screens' pictures (":/Images/Resources/...": the status bars and
// the alarm bullets; ":/Icons/Resources/...": the mounting bias wizard's pass diagram
// and step icons) available; safe to call often.
void RegisterSteeringImages();

#endif
