#ifndef TSELECTFEATUREKINLETS_H
#define TSELECTFEATUREKINLETS_H

#include "TSelectFeature.h"

// The Kinlet feature screen: the feature rows of its area that this console and user
// level offer.
class TSelectFeatureKinlets : public TSelectFeature
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 92;

    explicit TSelectFeatureKinlets(QWidget *parent);
    ~TSelectFeatureKinlets() override = default;

    void Setup() override;

public slots:
    void RefreshProperties() override;

};

#endif
