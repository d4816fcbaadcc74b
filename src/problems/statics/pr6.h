#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 6.
std::unique_ptr<Problem> makePr6(const ParamRow& params);

} // namespace mech
