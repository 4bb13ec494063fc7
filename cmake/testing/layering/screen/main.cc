/*
 * Goes from screen through netlib and back to screen's Cell, giving 62.
 */
#include "screen/main.h"

#include "netlib/window.h"

int Paint() { return Window(); }
