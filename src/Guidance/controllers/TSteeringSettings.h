#ifndef TSTEERINGSETTINGS_H
#define TSTEERINGSETTINGS_H

// The auto-steering settings that travel with the vehicle and implement state.
class TSteeringSettings
{
public:
    TSteeringSettings() = default;
};

#endif
