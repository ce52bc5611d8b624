#ifndef TFACTORYVEHICLEINFO_H
#define TFACTORYVEHICLEINFO_H

#include <QMetaType>
#include <QString>

class QFileInfo;
class TBaseParamGetter;

// One factory vehicle template that the brand installs, as a list of choices carries
// it: the text shown ("make: model"), the make, the vehicle type its profile holds
// (parameter 12917) and the profile file's path.
class TFactoryVehicleInfo
{
public:
    TFactoryVehicleInfo();
    TFactoryVehicleInfo(const TFactoryVehicleInfo &other);
    TFactoryVehicleInfo &operator=(const TFactoryVehicleInfo &other);
    virtual ~TFactoryVehicleInfo();

    // Lists sort by the shown text in the locale's order; a template is the same one
    // when its profile file is.
    bool operator<(const TFactoryVehicleInfo &other) const;
    bool operator==(const TFactoryVehicleInfo &other) const;
    bool operator!=(const TFactoryVehicleInfo &other) const;

    QString m_Name;
    QString m_Make;
    int m_VehicleType;
    QString m_ProfilePath;
};

Q_DECLARE_METATYPE(TFactoryVehicleInfo)

// Whether a file of that name lies in the folder of start (start itself when it names
// a file) or in the nearest of its parent folders; resultPath is the last place looked
// at, the file's path when it was found.
bool FindFileInDirectory(const QFileInfo &start, QString &resultPath, const QString &fileName);

// The vehicle geometry an implement type demands: for a self-propelled sprayer (type 4)
// parameter 12923 is 0.
void ApplyImplementTypeOverrides(TBaseParamGetter &params, int type);

#endif
