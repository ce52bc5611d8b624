#ifndef TABLINESCREEN_H
#define TABLINESCREEN_H

// The window of an AB line's manual entry, registered under ScreenId.
class TABLineScreen
{
public:
    static constexpr int ScreenId = 22;

    // Fills the rows from the AB line the guidance uses now.
    virtual void LoadActiveABLine() = 0;

protected:
    ~TABLineScreen() = default;
};

#endif
