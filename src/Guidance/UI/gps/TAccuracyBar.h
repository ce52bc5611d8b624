#ifndef TACCURACYBAR_H
#define TACCURACYBAR_H

#include <QPixmap>
#include <QWidget>

class QPainter;

// A caption over a bar with a cursor that moves from the right end (the lower limit)
// to the left end (the upper limit) with the value, and the value written over the
// bar. The map shows it as the distance to the pivot while one is approached.
class TAccuracyBar : public QWidget
{
    Q_OBJECT

public:
    explicit TAccuracyBar(QWidget *parent);
    ~TAccuracyBar() override;

    void SetRange(float lower, float upper);
    // A value below 0, from 100000 up or not a number is kept as 100000.
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    // The left edge of the cursor picture for the value, at the lower limit's end of
    // the bar while the range is empty; the cursor is drawn only for a range whose
    // upper limit lies above its lower one.
    int GetCursorX() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void LoadImages();
    void PaintBar(QPainter &painter);

    QPixmap m_Bar;
    QPixmap m_Cursor;
    float m_Value = 0.0f;
    float m_Lower = 0.0f;
    float m_Upper = 0.0f;
};

#endif
