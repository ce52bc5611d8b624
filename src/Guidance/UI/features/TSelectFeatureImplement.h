#ifndef TSELECTFEATUREIMPLEMENT_H
#define TSELECTFEATUREIMPLEMENT_H

#include "TSelectFeature.h"

class TAppUserLevels;
// The implement feature screen: the feature rows of its area that this console and user
// level offer.
class TSelectFeatureImplement : public TSelectFeature
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 91;

    TSelectFeatureImplement(QWidget *parent, TAppUserLevels *userLevels);
    ~TSelectFeatureImplement() override = default;

    void Setup() override;

public slots:
    void RefreshProperties() override;

private:
    TAppUserLevels *const m_userLevels;
};

#endif
