#ifndef STEERINGSCREENCONSOLE_H
#define STEERINGSCREENCONSOLE_H

#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConsoleCharacteristics.h"
#include "TConfigManager.h"
#include "TFakeStevraLink.h"
#include "TGuidanceInfoProxy.h"
#include "TScreenNavigator.h"
#include "TStevraAPI.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TWindow.h"
#include "TestPaths.h"

#include <QApplication>
#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The steering screens on a main background, beside a central controller whose steering
// interface is the real steering link over the scripted controller library; the
// console's own configuration, trouble codes and user log.
class SteeringScreenConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ConfigManager = &m_Config;
        TroubleCodeManager = &m_Codes;
        UserLogAccessorPtr = &m_Log;
        m_PreviousHeight = SCREEN_HEIGHT;
        m_Controller = std::make_unique<TVerdaController>();
        TStevraAPI::LibraryFileName = QString::fromUtf8(TestSupport::TestPath("FakeStevraComplete"));
        m_Link = std::make_unique<TStevraAPI>(5);
        m_Fake = Fake();
        ASSERT_NE(m_Fake, nullptr);
        m_Fake->calls.clear();
        m_Controller->m_steeringAPI = m_Link.get();
        TGuidanceInfoProxy().SetEngageAllowed(true);
        m_Background.resize(800, 480);
        m_Background.show();
    }

    void TearDown() override
    {
        TScreenNavigator::RemoveAllScreens();
        // Shared dialogs (the engage restrictions') outlive a test: none stays up.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TWindow *>(widget))
                widget->hide();
        }
        if (m_Controller) {
            m_Controller->m_steeringLinked = false;
            TGuidanceInfoProxy().SetSteeringEngageInputs(false, false);
            m_Controller->m_steeringAPI = nullptr;
        }
        m_Link.reset();
        m_Controller.reset();
        TGuidanceInfoProxy().SetEngageAllowed(true);
        TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");
        SCREEN_HEIGHT = m_PreviousHeight;
        SetAppFeatures(nullptr);
        m_Features.reset();
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        UserLogAccessorPtr = nullptr;
        TroubleCodeManager = nullptr;
        ConfigManager = nullptr;
    }

    // The console's feature set with the one feature available, or none.
    void SetFeatureAvailable(int feature, bool available)
    {
        QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Features/Available"), available ? QStringList {QString::number(feature)}
                                                                      : QStringList());
        file.sync();
        SetAppFeatures(nullptr);
        m_Brand = std::make_unique<TBrandSpecifics>(0, TBrandSpecifics::BrandGeneric, 0);
        m_Features = std::make_unique<TAppFeatures>(&m_Console, m_Brand.get(), nullptr);
        SetAppFeatures(m_Features.get());
    }

    // The guidance engage state 1 to 3 from the engage inputs, 4 from the link.
    void SetEngageState(int state)
    {
        m_Controller->m_steeringLinked = true;
        m_Link->SetSteeringEnabled(true);
        m_Fake->answers[QStringLiteral("ReportsOwnEngageState")] = state == 4;
        TGuidanceInfoProxy().SetSteeringEngageInputs(state & 1, state & 2);
        ASSERT_EQ(TGuidanceInfoProxy().GetSteeringEngageState(), state);
    }

    // The console without a steering controller.
    void DropSteeringInterface() { m_Controller->m_steeringAPI = nullptr; }

    static TFakeStevraLink *Fake()
    {
        using TInstance = TFakeStevraLink *(*)();
        const auto instance = reinterpret_cast<TInstance>(QLibrary::resolve(TestSupport::TestPath("FakeStevraComplete"), "FakeStevraLinkInstance"));
        return instance ? instance() : nullptr;
    }

    // A steering-controller trouble code (component 2), registered and active.
    void Activate(int code, int severity = 0, int option = 0, const QString &text = QString())
    {
        m_Codes.RegisterTroubleCode(EDiagnosticComponent(2), code, EDTCSeverity(severity), QStringLiteral("Steering"),
                                    text.isEmpty() ? QStringLiteral("Code %1").arg(code) : text, option, 0);
        m_Codes.ActivateTroubleCode(EDiagnosticComponent(2), code);
    }

    // One tick of a window's own timer, as the event loop would deliver it.
    static void Tick(QTimer *timer, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }

    // The messages of the dialogs that are up (shown, whether or not their window is).
    template <typename TDialog>
    static QStringList VisibleMessages()
    {
        QStringList messages;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *dialog = qobject_cast<TDialog *>(widget); dialog && !dialog->isHidden())
                messages << dialog->GetMessage();
        }
        return messages;
    }

    QTemporaryDir m_Drive;
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TBrandSpecifics> m_Brand;
    std::unique_ptr<TAppFeatures> m_Features;
    TConfigManager m_Config;
    TTroubleCodeManager m_Codes;
    TUserLogAccessor m_Log;
    std::unique_ptr<TVerdaController> m_Controller;
    std::unique_ptr<TStevraAPI> m_Link;
    TFakeStevraLink *m_Fake = nullptr;
    QWidget m_Background;
    int m_PreviousHeight = 0;
};

#endif
