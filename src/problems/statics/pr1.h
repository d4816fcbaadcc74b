#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 1.
std::unique_ptr<Problem> makePr1(const ParamRow& params);

} // namespace mech
