#pragma once

#include "problems/frame/problemwindow.h"

#include <array>

namespace mech {

// The ten problem windows. Each shows its problem over the problem's row of
// TestState.VariantParams, so they are created after the variant is drawn.

class Tprobl1 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tprobl1(QWidget* parent = nullptr);
};

class Tprobl2 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tprobl2(QWidget* parent = nullptr);
};

class Tprobl3 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tprobl3(QWidget* parent = nullptr);
};

class Tprobl4 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tprobl4(QWidget* parent = nullptr);
};

class Tprobl5 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tprobl5(QWidget* parent = nullptr);
};

class Tprobl6 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tprobl6(QWidget* parent = nullptr);
};

class Tprobl7 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tprobl7(QWidget* parent = nullptr);
};

class Tpr8 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tpr8(QWidget* parent = nullptr);
};

class Tprobl9 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tprobl9(QWidget* parent = nullptr);
};

class Tpr10 : public ProblemWindow
{
    Q_OBJECT
public:
    explicit Tpr10(QWidget* parent = nullptr);
};

} // namespace mech
