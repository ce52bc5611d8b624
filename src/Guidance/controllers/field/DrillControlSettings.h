#ifndef DRILLCONTROLSETTINGS_H
#define DRILLCONTROLSETTINGS_H

// Brings a seeder profile made from the drill template into a consistent shape after
// loading: the blocked-head sensor inputs, the switch-box, fan and channel settings
// and the implement's drill-control boom. Writes configuration parameters only, each
// with notification. The caller decides that the loaded profile is such a seeder.
void ResetDrillControlSettings();

// The Vezirorev seeder's fan and switch-box settings, when the profile is of that maker
// (and, for the fans, has any): also applied when the implement setup wizard completes.
void ApplyVezirorevFanSetting();
void ApplyVezirorevSwitchBoxSetting();

#endif
