#ifndef SELECTFEATURECONSOLE_H
#define SELECTFEATURECONSOLE_H

#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "TAppUserLevels.h"
#include "TMessageDialog.h"
#include "TRestartWarningMessage.h"
#include "TSelectFeature.h"

#include <QMap>
#include <QPushButton>
#include <QSettings>

#include <memory>
#include <set>

// A console for the feature screens: the central controller over a feature set of the
// test's own (with Features.ini's parents), the user levels, and a page built and set up
// as the application builds it.
class SelectFeatureConsole : public ControllerConsole
{
protected:
    void TearDown() override
    {
        m_Page.reset();
        SetAppFeatures(nullptr);
        m_Levels.reset();
        m_OtherFeatures.reset();
        ControllerConsole::TearDown();
    }

    // Builds the console anew; parents maps a feature to the features it needs.
    void Console(const std::set<int> &available, const std::set<int> &enabled = {},
                 const QMap<int, QString> &parents = {}, int brand = 0)
    {
        m_Page.reset();
        // Building again frees the feature set the application still points at.
        SetAppFeatures(nullptr);
        m_Levels.reset();
        {
            QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
            file.remove(QStringLiteral("Parents"));
            for (auto parent = parents.begin(); parent != parents.end(); ++parent)
                file.setValue(QStringLiteral("Parents/%1").arg(parent.key()), parent.value());
        }
        Build(available, enabled);
        // The application's feature set of another brand, read from the same file.
        m_OtherFeatures.reset();
        if (brand != 0) {
            m_OtherBrand = std::make_unique<TBrandSpecifics>(0, brand, 0);
            m_OtherFeatures = std::make_unique<TAppFeatures>(&m_Console, m_OtherBrand.get(), nullptr);
        }
        SetAppFeatures(m_OtherFeatures ? m_OtherFeatures.get() : m_Features.get());
        m_Levels = std::make_unique<TAppUserLevels>(m_Features.get());
    }

    template <typename TPage, typename... TArgs>
    TPage &Make(TArgs... args)
    {
        m_Page.reset();
        auto page = std::make_unique<TPage>(nullptr, args...);
        TPage &made = *page;
        m_Page = std::move(page);
        made.Setup();
        // Shown as the setup window shows it: its own notices appear with it.
        made.show();
        return made;
    }

    TSelectFeature &Page() { return *m_Page; }
    TEditProperty &Row(int row) { return Page().Row(row); }

    // The operator touches the row and leaves its editor with the value.
    void Edit(int row, double value)
    {
        Page().OnEditOption(row);
        Page().SetEditedValue(value);
        Page().OnFinishedEditing();
    }

    // The answer to the restart warning, which must be up.
    void Answer(TMessageDialog::EMessageDialogButton button)
    {
        TRestartWarningMessage *warning = Page().GetRestartWarning();
        ASSERT_TRUE(warning && warning->isVisible());
        warning->GetAnswerButton(button)->click();
    }

    bool Enabled(int feature) { return IsFeatureEnabled(EFeature(feature)); }

    std::unique_ptr<TBrandSpecifics> m_OtherBrand;
    std::unique_ptr<TAppFeatures> m_OtherFeatures;
    std::unique_ptr<TAppUserLevels> m_Levels;
    std::unique_ptr<TSelectFeature> m_Page;
};

#endif
