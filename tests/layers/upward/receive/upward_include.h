#pragma once
// A receive header that reaches up to the terminal: the layer check must refuse it.
#include "terminal/main_terminal.h"
