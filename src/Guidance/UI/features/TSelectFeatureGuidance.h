#ifndef TSELECTFEATUREGUIDANCE_H
#define TSELECTFEATUREGUIDANCE_H

#include "TSelectFeature.h"

// The guidance feature screen: the feature rows of its area that this console and user
// level offer.
class TSelectFeatureGuidance : public TSelectFeature
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 90;

    explicit TSelectFeatureGuidance(QWidget *parent);
    ~TSelectFeatureGuidance() override = default;

    void Setup() override;

public slots:
    void RefreshProperties() override;

};

#endif
