#include "pr3.h"

namespace mech {

std::unique_ptr<Problem> makePr3(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
