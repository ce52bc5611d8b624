#ifndef TVERDAEVENTMANAGERFIXTURE_H
#define TVERDAEVENTMANAGERFIXTURE_H

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TMessageDialog.h"
#include "TScreenNavigator.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TVerdaEventManager.h"

#include <QApplication>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A feature set that offers the features a test names.
class EventFeatures : public TAppFeatures
{
public:
    bool IsAvailable(EFeature feature) const override { return m_Available.contains(int(feature)); }
    bool IsEnabled(EFeature feature) const override { return m_Enabled.contains(int(feature)); }

    QSet<int> m_Available {0};
    QSet<int> m_Enabled;
};

// The event manager over a bare central controller with its alarm manager, a
// configuration store, a user log and a trouble-code collector.
class EventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TroubleCodeManager = &m_Codes;
        m_Controller = std::make_unique<TVerdaController>();
        // An alarm is raised only while its enable switch is on.
        for (int id : {13018, 13027, 13015, 13033, 13036, 13039, 13045, 13048, 13419, 13051, 13042, 13054, 13057,
                       13700, 13012, 13389, 13392, 13395, 13398, 13069, 13072})
            SetParam(id, true);
    }

    void TearDown() override
    {
        m_Manager.reset();
        TScreenNavigator::RemoveAllScreens();
        m_Controller.reset();
        TroubleCodeManager = nullptr;
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    TVerdaEventManager &Manager()
    {
        if (!m_Manager)
            m_Manager = std::make_unique<TVerdaEventManager>(&m_Features);
        return *m_Manager;
    }

    TAlarmManager *Alarms() const { return m_Controller->m_alarmManager; }

    // The alarm the manager registered under that id; null when none is.
    TAlarm *AlarmById(int id) const
    {
        for (TAlarm *alarm : Alarms()->findChildren<TAlarm *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (alarm->GetParamID() == id)
                return alarm;
        }
        return nullptr;
    }

    bool IsRaised(int id) const
    {
        TAlarm *alarm = AlarmById(id);
        return alarm && alarm->IsAlarmTriggered();
    }

    // The visible message dialog of that title; null when none is shown.
    static TMessageDialog *ShownDialog(const QString &title)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TMessageDialog *>(widget);
            if (dialog && dialog->isVisible() && dialog->GetTitle() == title)
                return dialog;
        }
        return nullptr;
    }

    static void HideAllDialogs()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TMessageDialog *>(widget))
                widget->hide();
        }
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TTroubleCodeManager m_Codes;
    EventFeatures m_Features;
    std::unique_ptr<TVerdaController> m_Controller;
    std::unique_ptr<TVerdaEventManager> m_Manager;
};

#endif
