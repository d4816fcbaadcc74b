#include "pr6.h"

namespace mech {

std::unique_ptr<Problem> makePr6(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
