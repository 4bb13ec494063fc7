/*
 * Makes netlib depend on screen/model.h by passing on Cell's result.
 */
#include "netlib/window.h"

#include "screen/model.h"

int Window() { return Cell(); }
