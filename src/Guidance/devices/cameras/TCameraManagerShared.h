#ifndef TCAMERAMANAGERSHARED_H
#define TCAMERAMANAGERSHARED_H

#include "EFeature.h"
#include "TConfigManager.h"

#include <QString>
#include <QVariant>

// What the camera manager's files share: its parameters and how it reads them.
namespace CameraManagerShared {

constexpr EFeature CamerasFeature = EFeature(26);
constexpr int CameraSettingsProfile = 6;
const QString FunctionGroup = QStringLiteral("CAMERA");

// The parameters of the cameras: two global ones, the rest in each pair's settings file.
enum ECameraParam : int
{
    ThumbnailFrameRateParam = 14421,
    DefaultColourParam = 14422,
    CameraNumberParam = 14425,
    CameraNameParam = 14426,
    AutoBrightnessParam = 14427,
    BrightnessParam = 14428,
    ContrastParam = 14429,
    AutoGainParam = 14430,
    GainParam = 14431,
    GreyscaleParam = 14432,
    MaxFrameRateParam = 14433,
    HueParam = 14435,
    SaturationParam = 14436,
    AutoWhiteBalanceParam = 14437,
    RedWhiteBalanceParam = 14438,
    BlueWhiteBalanceParam = 14439,
    GammaParam = 14440,
    ColourParam = 14441,
    BoxVersionParam = 14442,
};

inline QVariant Param(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

inline void SetParam(int id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(id), value, true);
}

inline void BindSettingsFile(const QString &file)
{
    if (ConfigManager)
        ConfigManager->SetProfilePath(CameraSettingsProfile, file);
}

} // namespace CameraManagerShared

#endif
