#include "pr4.h"

namespace mech {

std::unique_ptr<Problem> makePr4(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
