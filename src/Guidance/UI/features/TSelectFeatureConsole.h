#ifndef TSELECTFEATURECONSOLE_H
#define TSELECTFEATURECONSOLE_H

#include "TSelectFeature.h"

class TAppUserLevels;
// The console feature screen: the feature rows of its area that this console and user
// level offer.
class TSelectFeatureConsole : public TSelectFeature
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 89;

    TSelectFeatureConsole(QWidget *parent, TAppUserLevels *userLevels);
    ~TSelectFeatureConsole() override = default;

    void Setup() override;

public slots:
    void RefreshProperties() override;

private:
    TAppUserLevels *const m_userLevels;
};

#endif
