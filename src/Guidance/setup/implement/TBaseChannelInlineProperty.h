#ifndef TBASECHANNELINLINEPROPERTY_H
#define TBASECHANNELINLINEPROPERTY_H

#include "TConfigManager.h"

#include <QObject>

// The content of a multi-channel implement page: a setting that exists once per
// channel (tank). A group tells the page which product its channels carry, where the
// links between channels are kept and which parameter holds the channel being edited.
class TBaseChannelInlineProperty : public QObject
{
    Q_OBJECT

public:
    // Product kinds: 1 liquid, 2 granular, 3 NH3, 0 any product.
    virtual int GetProductKind() const { return m_Answers.productKind; }
    virtual bool SupportsChannelLinks() const { return m_Answers.linkParameter != EParamID(0); }
    // The first of the ten parameters that keep the channels' links.
    virtual EParamID GetChannelLinkParameter() const { return m_Answers.linkParameter; }
    virtual bool CheckChannelLinksOnShow() const { return m_Answers.checkLinksOnShow; }
    virtual bool UsesActivePropertyPageParameter() const { return m_Answers.activeChannelParameter != EParamID(0); }
    virtual EParamID GetActivePropertyPageParameter() const { return m_Answers.activeChannelParameter; }

signals:
    void SignalRefreshProperty();

protected:
    struct SAnswers
    {
        int productKind = 0;
        EParamID linkParameter = EParamID(0);
        EParamID activeChannelParameter = EParamID(0);
        bool checkLinksOnShow = false;
    };

    explicit TBaseChannelInlineProperty(const SAnswers &answers) : m_Answers(answers) {}

private:
    const SAnswers m_Answers;
};

#endif
