/*
 * Makes errors depend on screen/main.h by returning Paint's result.
 */
#include "screen/main.h"

int PaintAgain() { return Paint(); }
