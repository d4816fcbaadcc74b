#include "problemwindow.h"
