#ifndef TKEYBOARD_H
#define TKEYBOARD_H

#include "Keyboard_layouts_api.h"

#include <memory>

// The on-screen keyboard's layouts: a primary one and an optional secondary one the
// operator can switch to.
class TKeyboard
{
public:
    // A layout by number; NoLayout as the secondary layout offers no switch.
    using LayoutType = int;
    static constexpr LayoutType NoLayout = -1;

    void SetLayout(LayoutType primary, LayoutType secondary);
    LayoutType GetPrimaryLayout() const { return m_Primary; }
    LayoutType GetSecondaryLayout() const { return m_Secondary; }

private:
    LayoutType m_Primary = 0;
    LayoutType m_Secondary = NoLayout;

public:
    // An editor's own character set and key check, in force instead of the layouts until
    // cancelled; the keyboard does not own the check.
    void SetExternalLayout(std::shared_ptr<const Keyboard_layouts_api::Charset> charset,
                           Keyboard_layouts_api::KeyCheck *check)
    {
        m_ExternalCharset = std::move(charset);
        m_ExternalCheck = check;
        m_External = true;
    }
    void CancelExternalLayout()
    {
        m_ExternalCharset.reset();
        m_ExternalCheck = nullptr;
        m_External = false;
    }
    bool HasExternalLayout() const { return m_External; }
    std::shared_ptr<const Keyboard_layouts_api::Charset> GetExternalCharset() const { return m_ExternalCharset; }
    Keyboard_layouts_api::KeyCheck *GetExternalKeyCheck() const { return m_ExternalCheck; }

public:
    // Free text for a machine (a receiver command, say) is typed on the English layout,
    // whatever the operator's language; false puts the operator's layouts back.
    void SetEnglishLayout(bool english) { m_English = english; }
    bool IsEnglishLayout() const { return m_English; }

private:
    bool m_English = false;
    std::shared_ptr<const Keyboard_layouts_api::Charset> m_ExternalCharset;
    Keyboard_layouts_api::KeyCheck *m_ExternalCheck = nullptr;
    bool m_External = false;
};

#endif
