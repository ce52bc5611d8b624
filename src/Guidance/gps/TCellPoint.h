#ifndef TCELLPOINT_H
#define TCELLPOINT_H

// The integer address of one 100 m grid cell of the field plane. Cell (column, row)
// covers column·100 ≤ x < (column + 1)·100 and row·100 ≤ y < (row + 1)·100.
class TCellPoint
{
public:
    static constexpr float CellSize = 100.0f;

    TCellPoint() = default;
    TCellPoint(int column, int row) : column(column), row(row) {}
    TCellPoint(const TCellPoint &) = default;
    TCellPoint &operator=(const TCellPoint &) = default;
    virtual ~TCellPoint() = default;

    bool operator==(const TCellPoint &other) const { return column == other.column && row == other.row; }
    bool operator!=(const TCellPoint &other) const { return !(*this == other); }

    // Row-major: the cell store's map and every visible-cell list are sorted this way.
    bool operator<(const TCellPoint &other) const
    {
        return row < other.row || (row == other.row && column < other.column);
    }
    bool operator>(const TCellPoint &other) const { return other < *this; }
    bool operator<=(const TCellPoint &other) const { return !(other < *this); }
    bool operator>=(const TCellPoint &other) const { return !(*this < other); }

    TCellPoint &operator+=(const TCellPoint &other);
    TCellPoint &operator-=(const TCellPoint &other);
    TCellPoint operator+(const TCellPoint &other) const { return TCellPoint(*this) += other; }
    TCellPoint operator-(const TCellPoint &other) const { return TCellPoint(*this) -= other; }
    TCellPoint operator-() const { return TCellPoint(-column, -row); }

    // Scaling truncates each field toward zero.
    TCellPoint &operator*=(float factor);
    TCellPoint &operator/=(float divisor);
    TCellPoint operator*(float factor) const { return TCellPoint(*this) *= factor; }
    TCellPoint operator/(float divisor) const { return TCellPoint(*this) /= divisor; }

    // Edges in metres of column or row i.
    static float CellMin(int i) { return static_cast<float>(i) * CellSize; }
    static float CellMax(int i) { return static_cast<float>(i + 1) * CellSize; }

    int column = 0;
    int row = 0;
};

inline TCellPoint operator*(float factor, const TCellPoint &cell)
{
    return cell * factor;
}

#endif
