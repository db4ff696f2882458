#include "haldrune/gui/TopControls.h"
