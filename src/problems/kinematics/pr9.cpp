#include "pr9.h"

namespace mech {

std::unique_ptr<Problem> makePr9(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
