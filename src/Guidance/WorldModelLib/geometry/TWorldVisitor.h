#ifndef TWORLDVISITOR_H
#define TWORLDVISITOR_H

// Receives the elements of a cell store one by one: points, runs or cells.
template <typename TElement>
class TWorldVisitor
{
public:
    virtual void Visit(const TElement *element) = 0;

protected:
    ~TWorldVisitor() = default;
};

#endif
