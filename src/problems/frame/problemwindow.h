#pragma once

#include <QWidget>

namespace mech {

} // namespace mech
