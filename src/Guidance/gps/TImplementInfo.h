#ifndef TIMPLEMENTINFO_H
#define TIMPLEMENTINFO_H

#include "TLocalParams.h"

#include <QList>
#include <QMetaType>
#include <QString>

class TBaseParamGetter;

// The description of an implement profile being created, chosen or loaded, passed by
// value through queued signals and wizard fields.
class TImplementInfo
{
public:
    // Profile kinds.
    static constexpr int ImplementKind = 5;
    static constexpr int SelfPropelledKind = 4; // brings its own vehicle profile

    TImplementInfo();
    TImplementInfo(const TImplementInfo &other);
    TImplementInfo &operator=(const TImplementInfo &other);
    virtual ~TImplementInfo();

    // Profile lists sort by name in the locale's collation.
    bool operator<(const TImplementInfo &other) const;
    // Two infos describe the same implement when they name the same profile file.
    bool operator==(const TImplementInfo &other) const;
    bool operator!=(const TImplementInfo &other) const;

    QString m_name;
    int m_kind = ImplementKind;
    QString m_implementProfilePath;
    QString m_vehicleProfilePath;
    QString m_templatePath;
    TLocalParams m_implementParams;
    TLocalParams m_vehicleParams;
};

Q_DECLARE_METATYPE(TImplementInfo)
Q_DECLARE_METATYPE(QList<TImplementInfo>)

// Writes the hitch and geometry defaults of an implement type (0 "Rigid", 1 "Double
// Pivot", 2 "Pivot", 3 "Front", 4 "SP Sprayer"); other types write nothing.
void ApplyImplementTypeDefaults(TBaseParamGetter &params, unsigned int implementType);

// Writes the defaults of an ISOBUS implement function; functions without defaults
// write nothing.
void ApplyISOFunctionDefaults(TBaseParamGetter &params, int isoFunction);

// Writes an ECU's ISO NAME and, for a NAME that is set, its mask.
void SetISONameParams(TBaseParamGetter &params, quint64 isoName, quint64 mask);

#endif
