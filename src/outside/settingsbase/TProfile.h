#ifndef TPROFILE_H
#define TPROFILE_H

#include "TBaseParamGetter.h"

#include <QHash>
#include <QString>

// A stored profile (an implement set up for a vehicle, for example): parameter values
// kept in a settings file on the internal drive. The values are read when the profile
// is taken; a value set through it is written to the file at once.
class TProfile : public TBaseParamGetter
{
public:
    // Settings file kinds.
    enum { ImplementProfile = 3 };

    // The profile of the kind named by the two names, owned by the caller. A profile that
    // was never stored answers no values; names that are empty or would leave the
    // profile folder give a profile that keeps nothing.
    static TBaseParamGetter *GetProfile(int kind, const QString &name1, const QString &name2);

    QVariant GetParam(EParamID id) const override;
    bool HasParam(EParamID id) const override;
    void SetParam(EParamID id, const QVariant &value) override;

    // Empty for a profile that keeps nothing.
    QString GetFileName() const { return m_FileName; }

private:
    explicit TProfile(const QString &fileName);

    QString m_FileName;
    QHash<int, QVariant> m_Values;
};

#endif
