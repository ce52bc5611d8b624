#ifndef TKEYBOARD_H
#define TKEYBOARD_H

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
};

#endif
