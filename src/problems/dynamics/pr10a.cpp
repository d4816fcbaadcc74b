#include "pr10a.h"

namespace mech {

std::unique_ptr<Problem> makePr10(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
