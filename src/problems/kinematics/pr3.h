#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 3.
std::unique_ptr<Problem> makePr3(const ParamRow& params);

} // namespace mech
