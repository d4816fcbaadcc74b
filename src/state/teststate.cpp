#include "teststate.h"
