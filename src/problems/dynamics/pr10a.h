#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 10.
std::unique_ptr<Problem> makePr10(const ParamRow& params);

} // namespace mech
