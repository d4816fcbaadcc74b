#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 4.
std::unique_ptr<Problem> makePr4(const ParamRow& params);

} // namespace mech
