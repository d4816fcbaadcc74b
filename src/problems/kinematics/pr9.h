#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 9.
std::unique_ptr<Problem> makePr9(const ParamRow& params);

} // namespace mech
