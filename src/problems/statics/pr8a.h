#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 8.
std::unique_ptr<Problem> makePr8(const ParamRow& params);

} // namespace mech
